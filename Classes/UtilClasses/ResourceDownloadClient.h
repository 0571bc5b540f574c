#ifndef __RESOURCE_DOWNLOAD_CLIENT_H__
#define __RESOURCE_DOWNLOAD_CLIENT_H__

// The resource pipeline's client. Here: which queued archives a run takes (DownloadType) and
// the resource manifest "version.json" (AES-encrypted JSON: every key but "story" and
// "otherstory" is a resource type listing its archives), from which the download queue is
// rebuilt with the archives newer than what is installed.
//
// The manifest update runs on the main thread. A manifest that cannot be fetched, decrypted or
// read leaves the manifest in place, the queue and the stored hash as they were, and ends in
// the retry dialog, which fetches it again; the caller's callback waits until an update
// succeeds.

#include <functional>
#include <string>

#include "TNXHttpClientApi.h"
#include "engine/Ref.h"
#include "engine/Value.h"

class DownloadClient;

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
    static constexpr const char* RETRY_MESSAGE = "下載檔案失敗";

    // ---- Resource manifest ----
    static std::string getLatestHash();
    // Fetches the manifest at url, rebuilds the queue from it, stores url and hash, then calls
    // back with 2. An empty url fetches nothing and calls back with 1 (nothing changed).
    static void createDownloadQueFromUrl(std::string url, std::string hash,
                                         TNXHttpClientApi::tnxHttpClientApiCallback callback);
    // The connection-error dialog with the one button "重試" and the message "下載檔案失敗",
    // shown now, on the main thread.
    static void showRetryDialog(const std::function<void()>& retry);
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
    // The manifest file as read (a relative name goes through the search paths); false when it
    // is missing, undecryptable or not a JSON object.
    static bool _readVersionFile(const std::string& name, engine::ValueMap& manifest);
    // The downloaded manifest put in place of the old one and turned into the queue; false,
    // changing nothing, when it cannot be read.
    static bool _installVersionFile(const std::string& url, const std::string& hash);
    // The retry dialog, posted to the main thread, for the download of the client.
    static void _retryLater(DownloadClient* client);
};

#endif
