#pragma once

// The resource pipeline's client: which queued archives a run takes (DownloadType), the
// resource manifest "version.json" (AES-encrypted JSON: every key but "story" and "otherstory"
// is a resource type listing its archives), from which the download queue is rebuilt with the
// archives newer than what is installed, the resource runs that fetch and unpack the queued
// archives, and the chapter runs that fetch a story chapter's newer archives on demand.
//
// The manifest update starts on the main thread and calls back there; the manifest is read,
// decrypted and turned into the queue on the HTTP worker. A manifest that cannot be fetched,
// decrypted or read leaves the manifest in place, the queue and the stored hash as they were,
// and ends in the retry dialog, which fetches it again; the caller's callback waits until an
// update succeeds.
//
// A run (download, downloadChapter) is strictly sequential: one archive in transfer or being
// unpacked at a time, each unpacked into the folder of its resource type (the writable path +
// type + "/") or of its chapter ("story/<id>" there). The queue in the database is a resource
// run's state: an archive leaves it, with its type's time recorded in the same transaction,
// only once it is unpacked. A chapter's time is written only when a run has unpacked all of its
// archives. Failures restart the run (three times in all), then end in the retry dialog, which
// asks the server to renew the manifest, or with isRetry false end the run without a callback.
//
// Threads: a run holds one reference to the client until it ends (with or without its
// callback). With thread type 1 a successful archive's unpacking, the database writes, the
// count reports, the next transfer and the finish callback run on the HTTP worker; failures and
// dialogs come on the main thread. The sound master's reload and chapter removal always run on
// the main thread. Transfer progress (didDownloadProgressDetail) always comes from the HTTP
// worker; the delegate must accept calls from any thread.

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "QVHttpClient.h"
#include "QVHttpRequest.h"
#include "ResourceDownloadClientDelegate.h"
#include "TNXHttpClientApi.h"
#include "engine/Ref.h"
#include "engine/Value.h"

class DownloadClient;

class ResourceDownloadClient : public engine::Ref, public QVHttpClientDelegate {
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

    // The manifest list a chapter run reads: 0 "story", any other value "otherstory".
    enum StoryType : int {
        MAIN_STORY = 0,
        OTHER_STORY = 1,
    };
    using didFinishDownloadCallback = std::function<void()>;

    static constexpr const char* KEY_CHAPTER_ID = "chapter_id";
    static constexpr const char* KEY_CHAPTER_LIST = "chapter_list";
    static constexpr const char* STORY_FOLDER = "story";
    static constexpr const char* SOUND_TYPE = "sound";
    // Archives are downloaded into this folder of the writable path, never beside the
    // databases; one that fails to download or to unpack is deleted.
    static constexpr const char* STAGING_FOLDER = "temp_download";

    // Whether a manifest key may name a resource type: a plain folder name that is none of the
    // client's own names at the top of the writable folder (the databases with their journals,
    // the manifest with its staging and temporary files, the chapters' and the sound player's
    // folders, the staging folder, the cookie and cache files).
    static bool isResourceTypeName(const std::string& name);
    // The staging folder, made when missing (a file in its place is removed); "" when it
    // cannot be made.
    static std::string getStagingFolder();

    static ResourceDownloadClient* create();
    bool init();
    ~ResourceDownloadClient() override;

    // ---- Resource manifest ----
    static std::string getLatestHash();
    // Fetches the manifest at url, rebuilds the queue from it, stores url and hash, then calls
    // back with 2. An empty url fetches nothing and calls back with 1 (nothing changed).
    static void createDownloadQueFromUrl(const std::string& url, const std::string& hash,
                                         TNXHttpClientApi::tnxHttpClientApiCallback callback);
    // The connection-error dialog with the one button "重試" and the message "下載檔案失敗",
    // shown now, on the main thread.
    static void showRetryDialog(const std::function<void()>& retry);
    // The decrypted manifest; empty when it is missing, undecryptable or not a JSON object.
    static engine::ValueMap getVersionFileMap();
    // Queue rows (and creation times) of every resource type's archives newer than its
    // installed time. Keys that are no resource type name are skipped with a log line.
    static void addDownloadQueByInfo(const engine::ValueMap* manifest);
    // The entries whose "zip_created_at" is larger than since, in their order.
    static engine::ValueVector getDownloadResourceInfoList(int since, const engine::ValueVector& entries);
    // The queue and the creation times rebuilt from the manifest and the url and hash stored,
    // in one transaction: an interrupted rebuild leaves the previous queue and hash.
    static bool replaceDownloadQue(const engine::ValueMap& manifest, const std::string& url, const std::string& hash);

    // ---- Resource runs ----
    // Whether the selection of the type is not empty.
    static bool isExistsDownloadQue(DownloadType downloadType);
    // The sum of the queued sizes of the selection, 0 when empty.
    static int getDownloadSize(DownloadType downloadType);

    // Starts a resource run of the selection and returns at once; the callback comes at most
    // once, when the run has finished. Ignored, with an error logged, while a run is in flight.
    void download(const didFinishDownloadCallback& callback, QVHttpRequest::ThreadType threadType,
                  DownloadType downloadType);
    // Asks the server ("top" with the resource set's directory) so that a changed manifest is
    // fetched: the callback sees 2 when it was, 1 when not, 3 on failure. Main thread.
    void recreateDownloadQue(const TNXHttpClientApi::tnxHttpClientApiCallback& callback);
    // The resource run lets the archive in hand finish and be recorded, then starts no further
    // archive and ends without its callback. Chapter runs go on.
    void stop();

    // Forwards to the delegate and starts the next transfer's byte count.
    virtual void didDownloadProgress(int count, int total);
    // The HTTP worker's report of the running transfer: the delegate sees the bytes of the
    // whole run, each transfer's total counted once.
    void didDownloadProgressDetail(double done, double total) override;
    virtual bool getIsRetry() const { return _isRetry; }
    virtual void setIsRetry(bool isRetry) { _isRetry = isRetry; }
    virtual ResourceDownloadClientDelegate* getDelegate() const { return _delegate.load(); }
    // Not owned. Set before download to receive the run's progress.
    virtual void setDelegate(ResourceDownloadClientDelegate* delegate) { _delegate.store(delegate); }

    // Steps of a resource run, called only by the run itself.
    void retryDownload(const didFinishDownloadCallback& callback, QVHttpRequest::ThreadType threadType,
                       DownloadType downloadType);
    void processDownload(const didFinishDownloadCallback& callback, QVHttpRequest::ThreadType threadType,
                         DownloadType downloadType);
    void downloadQue();
    void didDownload(DownloadClient* client, RequestError* error);
    void retryProcess();
    void didFinishDownload();
    void didFinishAllDownload();

    // ---- Chapter downloads ----
    // Starts a chapter run for the chapters, in their order, and returns at once; the callback
    // comes at most once, when the run has finished. Ignored while a run is in flight.
    void downloadChapter(StoryType storyType, std::vector<int> chapterIds, const didFinishDownloadCallback& callback,
                         QVHttpRequest::ThreadType threadType);
    // Deletes the chapter's folder and, when that worked, its time. Called from another thread
    // (the Java side's), it runs on the main thread in a coming frame, where chapter runs unpack.
    static void removeChapterData(int chapterId);

    // Steps of a chapter run, called only by the run itself.
    void retryChapterDownload(StoryType storyType, std::vector<int> chapterIds,
                              const didFinishDownloadCallback& callback, QVHttpRequest::ThreadType threadType);
    void processChapterDownload(StoryType storyType, std::vector<int> chapterIds,
                                const didFinishDownloadCallback& callback, QVHttpRequest::ThreadType threadType);
    void downloadChapterQue();
    void didDownloadChapter(DownloadClient* client, RequestError* error);
    void retryChapterProcess();
    void didFinishChapterDownload();
    void didFinishAllChapterDownload();

private:
    // ---- Runs ----
    // retryCount 0, the HTTP client's delegate when there is a delegate, then the run.
    void _restartDownload(const didFinishDownloadCallback& callback, QVHttpRequest::ThreadType threadType,
                          DownloadType downloadType);
    void _registerProgress();
    void _unregisterProgress();
    // The unpacked archive recorded: out of the queue and its time as its type's, together.
    void _didUnpack(const std::string& url, const std::string& type);
    // The run's end: the callback when asked (a copy: it may start another run), then the
    // run's reference given up.
    void _endRun(bool callBack);
    // The retry dialog on the main thread: shown now there, posted from elsewhere.
    static void _showRetryDialogOnMainThread(std::function<void()> retry);

    // The manifest file as read (a relative name goes through the search paths); false when it
    // is missing, undecryptable or not a JSON object.
    static bool _readVersionFile(const std::string& name, engine::ValueMap& manifest);
    // The downloaded manifest put in place of the old one and turned into the queue; false,
    // changing nothing, when it cannot be read.
    static bool _installVersionFile(const std::string& url, const std::string& hash);
    // The manifest's download on the client (which holds one reference until the update has
    // called back), read on the HTTP worker.
    static void _fetchVersionFile(DownloadClient* client, const std::string& url, const std::string& hash,
                                  TNXHttpClientApi::tnxHttpClientApiCallback callback);
    // The retry dialog, posted to the main thread, for the manifest's download on the client.
    static void _retryLater(DownloadClient* client, const std::string& hash,
                            const TNXHttpClientApi::tnxHttpClientApiCallback& callback);
    // The folder, made when missing; a file or link in its place (left by an earlier version)
    // is removed first. False when it cannot be made.
    static bool _makeFolder(const std::string& path);
    // A client for one archive of a run, writing into the staging folder; null when there is
    // none.
    static DownloadClient* _archiveClient();

    bool _isRetry = true;
    // Read on the HTTP worker during transfers.
    std::atomic<ResourceDownloadClientDelegate*> _delegate{nullptr};
    int _finishedCount = 0;
    int _totalCount = 0;
    // Written by the transfer's progress on the worker, read and reset between transfers. The
    // HTTP client reports every GET to its delegate, so these may be read while a restart on
    // the main thread resets them.
    std::atomic<long long> _finishedBytes{0};
    std::atomic<long long> _transferBytes{0}; // received so far of the running transfer
    std::atomic<int> _totalBytes{0};
    std::vector<int> _chapterIds;
    StoryType _storyType = MAIN_STORY;
    DownloadType _downloadType = ALL;
    int _retryCount = 0;
    QVHttpRequest::ThreadType _threadType = QVHttpRequest::ThreadType::MAIN;
    std::map<long, int> _chapterTimes;
    didFinishDownloadCallback _finishCallback;
    TNXHttpClientApi* _apiClient = nullptr; // one reference
    engine::ValueVector _chapterQueue;
    std::atomic<bool> _fileComplete{false};
    std::atomic<bool> _stopped{false};
    // A run is in flight (it holds the reference taken at its start).
    std::atomic<bool> _running{false};
    // This client is the HTTP client's progress delegate.
    bool _progressRegistered = false;
};
