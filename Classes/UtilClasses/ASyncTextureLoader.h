#pragma once

// Loads one picture from a URL with the engine's HTTP client (http and https only, peers
// verified, the client's size limit), keeps a copy in the platform cache directory that stays
// fresh for CACHE_SECONDS by the wall clock (CommonUtility::getClientTime), and hands the texture (or null) to its
// delegate on the main thread. The texture is cached under the cache file's path. A loader keeps itself alive while a
// download runs; the delegate is not retained. Main thread only.

#include <string>

#include "engine/HttpClient.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

class ASyncTextureLoaderDelegate {
public:
    virtual ~ASyncTextureLoaderDelegate() = default;
    virtual void onFinishLoadImage(const std::string& url, engine::Texture2D* texture) {
        (void)url;
        (void)texture;
    }
};

class ASyncTextureLoader : public engine::Ref {
public:
    static constexpr int CACHE_SECONDS = 600;

    static ASyncTextureLoader* create();
    virtual bool init();

    void setDelegate(ASyncTextureLoaderDelegate* delegate) { _delegate = delegate; }
    void loadImage(const std::string& url, bool useCache);
    void requestDownloadImage(const std::string& url);
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    bool isLoading() const { return _loading; }

    // The cache directory (CommonUtility::getCachePath) and the percent-encoded URL; "" when
    // there is no cache directory, the URL is no http or https URL, or the encoded URL is no
    // plain file name.
    static std::string getCacheFilePath(const std::string& url);

private:
    bool _useCache = true;
    bool _loading = false;
    std::string _url;
    ASyncTextureLoaderDelegate* _delegate = nullptr;
};
