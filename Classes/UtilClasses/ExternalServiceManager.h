#pragma once

// The step between the platform facade's AES entry points and qvcrypt: one aescrypt per call,
// the key's own length as the key length, a failure logged. Callable from any thread.

#include <string>

class ExternalServiceManager {
public:
    static int getEncryptByAES(const std::string& key, const std::string& iv, int length, const char* data, char*& out);
    static int getDecryptByAES(const std::string& key, const std::string& iv, int length, const char* data, char*& out);
    static int getEncryptToBase64ByAES(const std::string& key, const std::string& iv, int length, const char* data,
                                       char*& out);
    static int getDecryptFromBase64ByAES(const std::string& key, const std::string& iv, int length, const char* data,
                                         char*& out);
    // malloc'd zero-terminated text of n random characters; null when the generator fails.
    static char* createRandomString(int n);
};
