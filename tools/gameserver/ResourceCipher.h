#pragma once
// The encryption of the game's resource files (the manifest "version.json"), as the server
// side makes them: AES-CBC with PKCS#7 padding over the whole file. The double holds no key of
// its own; its caller passes the resource key and IV.

#include <string>

namespace gameserver {

// key: 16, 24 or 32 bytes; iv: 16 bytes. Empty when OpenSSL refuses them.
std::string encryptResource(const std::string& plain, const std::string& key, const std::string& iv);

} // namespace gameserver
