#pragma once

// The platform facade: device identity, paths and files, AES entry points, time, and the
// Android log. Static functions only.

#include <map>
#include <string>
#include <vector>

#include "engine/Color.h"

class CommonUtility {
public:
    // Texts of getDateFromTimestamp, in the device's local time.
    enum DateFormat : int {
        DATE_DOT = 0,            // "2024.3.9"
        DATE_SLASH = 1,          // "2024/3/9"
        MONTH_DAY = 2,           // "3/9"
        MONTH_DAY_TIME = 3,      // "3/9 7:05"
        MONTH_DAY_WEEK_TIME = 4, // "3/9(土) 7:05"
        DATE_TIME = 5,           // "2024/3/9 7:05"
        DIGITS = 6,              // "202403090705"
        SECONDS_AGO = 7,         // against the base time
        MINUTES_AGO = 8,
        HOURS_AGO = 9,
    };

    // ---- Paths and files ----
    // The engine's writable folder, ending in "/".
    static std::string getWritablePath();
    // Whether a file "gui" is found on the search paths.
    static bool isDownloadGUI();
    // Writes directory + fileName (plainly joined: directory ends in "/") through a temporary
    // file renamed over the target, so a failed write leaves the old file; false on failure.
    static bool writeFileInDirectory(const std::vector<char>* bytes, const std::string& fileName,
                                     const std::string& directory);
    static bool writeFileInDirectory(const char* bytes, int length, const std::string& fileName,
                                     const std::string& directory);
    // One folder, 0700; true when it was made or a folder is already there.
    static bool createDirectory(const char* path);
    // Removes everything inside the folder, never following a symbolic link and never changing
    // the working directory; the folder itself stays. False only when it cannot be opened.
    static bool deleteFileInDirectory(std::string directory);
    static bool deleteFile(const std::string& path);
    // The part after the last "/", the whole text when there is none.
    static std::string getFileNameFromPath(const std::string& path);
    // Copies the bytes into a new malloc'd buffer (released by the caller with free); the hook
    // through which JSON files are read.
    static bool decode(const unsigned char* bytes, unsigned size, unsigned char** out, unsigned* outSize);

    // ---- AES and random text ----
    // AES-CBC under a key of 16, 24 or 32 bytes (used byte for byte); the IV is iv's first 16
    // bytes when it has 16 characters before any zero byte, else 16 zero bytes. Each returns -1
    // and leaves out null on failure, and may be called from any thread.

    // PKCS#7-padded cipher; returns its length. out: new[] buffer of that length (delete[]).
    static int encryptByAES(const std::string& key, const std::string& iv, int length, const char* data, char*& out);
    // length: a positive multiple of 16. Returns the plain length (see qvcrypt::aescrypt). out:
    // malloc'd buffer of length + 1 bytes (free): every decrypted byte, then a zero byte.
    static int decryptByAES(const std::string& key, const std::string& iv, int length, const char* data, char*& out);
    // Returns the cipher length; out: malloc'd zero-terminated Base64 text of the cipher (free).
    static int encryptToBase64ByAES(const std::string& key, const std::string& iv, int length, const char* data,
                                    char*& out);
    // data: zero-terminated padded Base64 text (the int is not read); then as decryptByAES.
    static int decryptFromBase64ByAES(const std::string& key, const std::string& iv, int length, const char* data,
                                      char*& out);
    // n characters of [a-zA-Z0-9] from OpenSSL's generator (empty for n <= 0, or should the
    // generator fail).
    static std::string getRandomString(int n);

    // ---- Device and application facts ----
    // Asked of the platform once (with the debug user's override, see UtilityAndroid) and kept
    // until setUUID or resetCacheUUID. Any thread.
    static std::string getUUID();
    static void setUUID(const std::string& uuid);
    static void resetCacheUUID();
    static std::string getFixedUUID();
    // The platform identifier, never overridden.
    static std::string getRerarDID();
    static std::string getAdvertisingID();
    static std::string getAppVersion();
    // "Google".
    static std::string getPlatform();
    static std::string getDeviceName();
    static std::string getOSVersion();
    // The server bases, asked of the Java side at every call.
    static std::string getApiUrl();
    static std::string getWebUrl();
    // The platform's cache folder, ending in "/".
    static std::string getCachePath();
    // Whether the free storage is at least the given number of bytes.
    static bool isAvailableSize(int bytes);

    // ---- Text, colour and time ----
    // The pieces between separators, empty ones dropped; after limit pieces (-1: no limit) the
    // rest is the last piece. An empty separator gives the text as one piece.
    static std::vector<std::string> split(const std::string& text, const std::string& separator, int limit);
    // Every occurrence replaced; replacements are not scanned again. An empty search text
    // changes nothing.
    static std::string getReplaceString(const std::string& text, const std::string& search,
                                        const std::string& replacement);
    // As the Java side encodes it.
    static std::string encode(const std::string& text);
    // "RRGGBB" with alpha 255; "" gives text colour 5.
    static engine::Color4B getColor4B(const std::string& text);

    // start <= value and (end == 0 or value <= end): end 0 is open-ended.
    static bool isAvailable(int value, int start, int end);
    // The same local calendar day.
    static bool isSameDay(long time1, long time2);
    // The ago formats need a base time: without one they log "targetTime err" and give "".
    static std::string getDateFromTimestamp(long time, DateFormat format, long baseTime);
    // "%d小時%d分", "%d分" or "%d秒".
    static std::string convertTimeFromInt(int seconds);
    // Seconds since 1970.
    static int getClientTime();

    // ---- Platform actions and the log ----
    static void openURLWithBrowser(const std::string& url);
    // The platform clipboard.
    static void copyToClipboard(const std::string& text);
    static void showAppListView();
    static void setCookie(const std::map<std::string, std::string>& cookies, const std::string& domain,
                          const std::string& path);
    static void hideNavigationBar();
    static void finishPrologue();
    // The Android log, priority debug, tag "NativeEngine".
    static void log(const char* text);
    // The colour is not used.
    static void logColor(int red, int green, int blue, const char* text);

    // ---- Cache clearing ----
    // Everything in the writable folder goes (links are removed, never followed), then both
    // local databases are made again, empty. The settings store lives elsewhere and stays.
    static void clearCache();
    // Only the local API database is made again.
    static void clearApiCache();
};
