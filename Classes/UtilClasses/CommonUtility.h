#ifndef __COMMON_UTILITY_H__
#define __COMMON_UTILITY_H__

// The platform facade: device identity, paths and files, AES entry points, time, and the
// Android log. Static functions only.

#include <string>

class CommonUtility {
public:
    // ---- Paths and files ----
    // The engine's writable folder, ending in "/".
    static std::string getWritablePath();
    // Copies the bytes into a new malloc'd buffer (released by the caller with free); the hook
    // through which JSON files are read.
    static bool decode(const unsigned char* bytes, unsigned size, unsigned char** out, unsigned* outSize);

    // ---- AES and random text ----

    // ---- Device and application facts ----

    // ---- Text, colour and time ----

    // ---- Platform actions and the log ----
};

#endif
