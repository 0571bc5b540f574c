#pragma once

// Fetches one URL with an HTTP GET and stores the body as one file in the writable folder (or
// the directory given), named by createFileName or else by the URL's last part (query
// included). The file is written under a temporary name and renamed when complete. A name taken
// from the URL must be a plain name; in the writable folder itself it must also be none of the
// system's own files there (the two databases and their journals, the manifest, the folders of
// resource types and chapters); anything else fails the download.
//
// Threads: start runs on its caller's thread (the main thread, or the HTTP worker from a
// thread-type-1 success callback). A success is reported on the thread the thread type chose;
// a failure (any status but 200, a refused name, a failed write) always in a later frame on the
// main thread, with a RequestError whose response code is the status (-1 when no file could be
// made). The client keeps itself alive from start until its completion has run.

#include <functional>
#include <string>
#include <vector>

#include "QVHttpRequest.h"
#include "engine/Ref.h"

class RequestError;
class TNXHttpClient;

class DownloadClient : public engine::Ref {
public:
    using downloadClientCallback = std::function<void(DownloadClient* client, RequestError* error)>;

    static DownloadClient* create();
    bool init();
    ~DownloadClient() override;

    virtual std::string getUrl() const { return _url; }
    virtual void setUrl(std::string url) { _url = std::move(url); }
    virtual std::string getCreateFileName() const { return _createFileName; }
    virtual void setCreateFileName(std::string name) { _createFileName = std::move(name); }
    // The folder the file goes to, ending in "/" and made beforehand; the writable path when
    // empty.
    std::string getDirectory() const { return _directory; }
    void setDirectory(std::string directory) { _directory = std::move(directory); }
    virtual downloadClientCallback getCallback() const { return _callback; }
    virtual void setCallback(downloadClientCallback callback) { _callback = std::move(callback); }
    virtual int getCustomValue() const { return _customValue; }
    virtual void setCustomValue(int value) { _customValue = value; }
    virtual TNXHttpClient* getHttpClient() const { return _httpClient; }
    // Retains the new client and releases the old one.
    virtual void setHttpClient(TNXHttpClient* client);

    // Returns at once.
    void start(const char* url, const downloadClientCallback& callback, QVHttpRequest::ThreadType threadType);
    // The stored URL again, with the stored callback, answered on the main thread.
    void retry();

    // The transfer's completion.
    void callback(const std::string& url, long code, std::vector<char>* body);
    // False when the name is refused or the file could not be written.
    bool createFile(const std::string& fileName, std::vector<char>* body);
    void didSuccessDownload(long code, const std::string& url);
    void didFailDownload(long code);

    // Whether a name taken from a URL may become a file of the writable folder.
    static bool isAllowedFileName(const std::string& fileName);

private:
    std::string _url;
    std::string _createFileName;
    std::string _directory;
    downloadClientCallback _callback;
    int _customValue = -1;
    TNXHttpClient* _httpClient = nullptr; // one reference
};
