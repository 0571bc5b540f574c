#ifndef __RESOURCE_DOWNLOAD_CLIENT_H__
#define __RESOURCE_DOWNLOAD_CLIENT_H__

// The resource pipeline's client. Here: which queued archives a run takes (DownloadType) and
// the resource manifest "version.json" (AES-encrypted JSON: every key but "story" and
// "otherstory" is a resource type listing its archives), from which the download queue is
// rebuilt with the archives newer than what is installed.

#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"

class ResourceDownloadClient : public engine::Ref {
public:
    // Selects rows of the download queue. Any other value, negative ones included, selects
    // nothing and is logged as an error.
    enum DownloadType : int {
        ALL = 0,
        // The rows whose type is listed in "json/download/download_1.json" (before the tutorial
        // is finished).
        LISTED_TYPES = 1,
        NOTHING = 2,
        // All rows (after the tutorial, and the restart after the retry dialog).
        ALL_AFTER_TUTORIAL = 3,
    };

    static constexpr const char* VERSION_FILE_NAME = "version.json";
    // A new manifest is downloaded under this name and takes the place of the old one only once
    // it has been read.
    static constexpr const char* VERSION_DOWNLOAD_FILE_NAME = "version.json.download";
    static constexpr const char* KEY_STORY = "story";
    static constexpr const char* KEY_OTHER_STORY = "otherstory";
    static constexpr const char* KEY_ZIP_CREATED_AT = "zip_created_at";
    static constexpr const char* KEY_ZIP_URL = "zip_url";
    static constexpr const char* KEY_ZIP_HASH = "zip_hash";
    static constexpr const char* KEY_ZIP_SIZE = "zip_size";

    // ---- Resource manifest ----
    static std::string getLatestHash();
    // The decrypted manifest; empty when it is missing, undecryptable or not a JSON object.
    static engine::ValueMap getVersionFileMap();
    // Queue rows (and creation times) of every resource type's archives newer than its
    // installed time. Keys that are not a plain folder name are skipped.
    static void addDownloadQueByInfo(const engine::ValueMap* manifest);
    // The entries whose "zip_created_at" is larger than since, in their order.
    static engine::ValueVector getDownloadResourceInfoList(int since, const engine::ValueVector& entries);
    // The queue and the creation times rebuilt from the manifest and the url and hash stored,
    // in one transaction: an interrupted rebuild leaves the previous queue and hash.
    static bool replaceDownloadQue(const engine::ValueMap& manifest, const std::string& url,
                                   const std::string& hash);

private:
    // The manifest as read; false when it is missing, undecryptable or not a JSON object.
    static bool _readVersionFile(engine::ValueMap& manifest);
};

#endif
