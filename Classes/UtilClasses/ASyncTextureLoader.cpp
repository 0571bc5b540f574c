/*
 * Delivers a picture to the delegate by one of two paths. loadImage answers at once, before it
 * returns, when a fresh cache file exists; otherwise requestDownloadImage starts a download and
 * onHttpRequestCompleted decodes the body, stores it and posts the texture step to the main
 * thread. Because of the immediate answer the delegate must be set before loadImage is called.
 * Each download takes one reference on the loader and gives it back on whichever path ends it.
 */
#include "ASyncTextureLoader.h"

#include <sys/stat.h>

#include <climits>

#include "BaseImage.h"
#include "CommonUtility.h"
#include "Print.h"
#include "StrUtils.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/MainThread.h"
#include "engine/TextureCache.h"

namespace {

// The usual length limit, in bytes, of a single file name on Android file systems.
constexpr size_t kMaxFileName = 255;

// Without a slash, and being neither "." nor "..", the name joined to the directory stays a direct
// child of it.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxFileName && name.find('/') == std::string::npos && name != "." &&
           name != "..";
}

// The key of a downloaded picture: its cache file, or the URL when it has none.
std::string textureKey(const std::string& url) {
    std::string cacheFile = ASyncTextureLoader::getCacheFilePath(url);
    return cacheFile.empty() ? url : cacheFile;
}

} // namespace

ASyncTextureLoader* ASyncTextureLoader::create() { return engine::createAutoreleased<ASyncTextureLoader>(); }

bool ASyncTextureLoader::init() { return true; }

std::string ASyncTextureLoader::getCacheFilePath(const std::string& url) {
    if (!engine::HttpClient::isFetchableUrl(url)) return {};
    std::string directory = CommonUtility::getCachePath();
    // Without an answer from the platform the directory is "/": no cache then, never the root.
    if (directory.size() < 2 || directory[0] != '/' || directory.back() != '/') return {};
    // Encoding turns the slashes of the URL into %2F, so the whole URL becomes one file name. It
    // also lengthens it: an encoded URL of 300 characters fails the check and that picture is not
    // cached on disk.
    std::string name = StrUtils::urlEncode(url);
    return isPlainFileName(name) ? directory + name : std::string();
}

void ASyncTextureLoader::loadImage(const std::string& url, bool useCache) {
    if (url.empty()) Print::error("%s / You should set image url!", __PRETTY_FUNCTION__);
    _url = url;
    _useCache = useCache;
    if (useCache) {
        std::string cacheFile = getCacheFilePath(url);
        struct stat status {};
        const long long now = CommonUtility::getClientTime();
        // Age counts from the file's last status change: with st_ctime 1000 the file serves while
        // now is below 1600, and at 1600 the picture is downloaded again. The empty path is ruled
        // out first, and status is read only after stat has filled it.
        if (!cacheFile.empty() && engine::FileUtils::getInstance()->isFileExist(cacheFile) &&
            ::stat(cacheFile.c_str(), &status) == 0 && now < static_cast<long long>(status.st_ctime) + CACHE_SECONDS) {
            engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
            // Dropping the entry under this key first makes addImage take the file as it is now,
            // not a texture kept from an earlier load.
            cache->removeTextureForKey(cacheFile);
            engine::Texture2D* texture = cache->addImage(cacheFile);
            if (_delegate) _delegate->onFinishLoadImage(url, texture);
            return;
        }
    }
    requestDownloadImage(url);
}

void ASyncTextureLoader::requestDownloadImage(const std::string& url) {
    if (_loading) Print::error("%s / Dont load many images on same time!", __PRETTY_FUNCTION__);
    // Keeps the loader alive while the callback below holds a bare this; every way out of the
    // completion balances it with one autorelease.
    retain();
    _loading = true;
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setResponseCallback([this](engine::HttpClient* client, engine::HttpResponse* response) {
        onHttpRequestCompleted(client, response);
    });
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

// Every path reports to the delegate once and then gives up the download's reference; a new early
// return must do both.
void ASyncTextureLoader::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    _loading = false;
    // Each download answers for its own URL, even when a later loadImage changed the loader's.
    std::string url = response ? response->getHttpRequest()->getUrl() : _url;
    if (!response) {
        Print::log("%s / No Response.", __PRETTY_FUNCTION__);
        if (_delegate) _delegate->onFinishLoadImage(url, nullptr);
        autorelease();
        return;
    }
    if (!response->isSucceed()) {
        Print::log("%s / Http request failed.", __PRETTY_FUNCTION__);
        if (_delegate) _delegate->onFinishLoadImage(url, nullptr);
        autorelease();
        return;
    }
    std::vector<char>* body = response->getResponseData();
    auto* image = new BaseImage();
    // The size test must stay first, since the decoder takes an int and a larger body would not
    // survive the cast.
    if (body->size() > INT_MAX || !image->initWithImageData(reinterpret_cast<const unsigned char*>(body->data()),
                                                            static_cast<int>(body->size()))) {
        image->release();
        if (_delegate) _delegate->onFinishLoadImage(url, nullptr);
        autorelease();
        return;
    }
    // Reached only after the body decoded as a picture, so other replies are not written to the
    // cache. A failed write is just logged and the texture is still delivered.
    if (_useCache) {
        std::string cacheFile = getCacheFilePath(url);
        if (cacheFile.empty() ||
            !engine::FileUtils::getInstance()->writeDataToFile(body->data(), body->size(), cacheFile))
            Print::log("%s / failed to open distination file(%s)", __PRETTY_FUNCTION__, cacheFile.c_str());
    }
    // The closure takes over the image's reference and relies on the download's reference to keep
    // this alive until it runs, so both are given up inside it.
    engine::postToMainThread([this, image, url] {
        std::string key = textureKey(url);
        engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
        cache->removeTextureForKey(key);
        engine::Texture2D* texture = cache->addImage(image, key);
        image->release();
        if (_delegate) _delegate->onFinishLoadImage(url, texture);
        autorelease();
    });
}
