#pragma once
// Input made into what the game reads on its encrypted paths, so that the fuzzed bytes reach the
// parser behind the decryption.

#include <string>

namespace bnefuzz {

// plain encrypted with the game's resource key and IV, as the game encrypts.
std::string encryptedResource(const std::string& plain);

} // namespace bnefuzz
