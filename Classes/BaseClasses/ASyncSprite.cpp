/*
 * Builds a sprite from a URL by one of two paths. loadImage shows a fresh cache file at once;
 * otherwise it puts up the spinner and getImage sends a request. onHttpRequestCompleted then
 * decodes the body, writes the cache file, takes the spinner down and initialises the same sprite
 * again with the new texture. The size asked for travels from loadImage to the completion in
 * _imageSize, so it has to be set before the request goes out.
 */
#include "ASyncSprite.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <new>

#include "UtilClasses/ASyncTextureLoader.h"
#include "UtilClasses/BaseImage.h"
#include "UtilClasses/CommonUtility.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"

namespace {

constexpr int kLoadingFrames = 8;
constexpr float kLoadingFrameDelay = 0.1f;
constexpr float kLoadingIconScale = 0.4f;
// The spinner's background picture is drawn 64 points square.
constexpr float kLoadingBackgroundSide = 64;
constexpr int kTimeoutSeconds = 5;

} // namespace

ASyncSprite* ASyncSprite::create(const std::string& url, const engine::Size& size, bool useCache) {
    auto* sprite = new (std::nothrow) ASyncSprite();
    if (sprite && sprite->initWithUrl(url, size, useCache)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

bool ASyncSprite::initWithUrl(const std::string& url, const engine::Size& size, bool useCache) {
    if (!BaseSprite::init("", false, PixelFormat::AUTO)) return false;
    // Set before loadImage, which reads it to decide whether to look for a cache file.
    _useCache = useCache;
    loadImage(url, size);
    return true;
}

// The limit itself still counts as fresh: a file changed at 1000 is fresh at 1600, since 1000 +
// 600 >= 1600, and stale at 1601. An empty path, a failed stat and anything but a regular file,
// such as a directory, give false.
bool ASyncSprite::isFreshCacheFile(const std::string& path, long long now) {
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           static_cast<long long>(status.st_ctime) + CACHE_SECONDS >= now;
}

void ASyncSprite::_scaleTo(const engine::Size& size) {
    const engine::Size& content = getContentSize();
    // An empty sprite (a picture that did not decode) would get an infinite scale.
    if (content.width <= 0 || content.height <= 0) return;
    // Width and height are scaled separately, so the picture fills the size without keeping its
    // proportions: 400 x 400 shown at 200 x 100 gets the scales 0.5 and 0.25.
    setScale(size.width / content.width, size.height / content.height);
}

void ASyncSprite::loadImage(const std::string& url, const engine::Size& size) {
    _imageUrl = url;
    removeTempSprite();
    if (_useCache) {
        // Empty for a URL that is no http or https URL or makes no plain file name.
        const std::string cacheFile = ASyncTextureLoader::getCacheFilePath(url);
        if (!cacheFile.empty() && isFreshCacheFile(cacheFile, CommonUtility::getClientTime())) {
            const engine::Vec2 anchor = getAnchorPoint();
            setTexture(cacheFile);
            setAnchorPoint(anchor);
            _scaleTo(size);
            return;
        }
    }
    // Initialising a sprite again resets its anchor point, so the caller's anchor is saved first
    // and put back afterwards.
    const engine::Vec2 anchor = getAnchorPoint();
    engine::Sprite::initWithFile(LOADING_BACKGROUND);
    setAnchorPoint(anchor);
    // The sprite already has its requested size while the download runs. The scale goes back to 1
    // because an earlier picture may have left another one, which would stretch the spinner as
    // well.
    setContentSize(size);
    setScale(1);
    // Without the background picture there is no spinner and no request either.
    if (!getTextureFromFile(LOADING_BACKGROUND, PixelFormat::AUTO)) return;
    _showSpinner(size);
    _imageSize = size;
    getImage(url);
}

void ASyncSprite::_showSpinner(const engine::Size& size) {
    engine::Sprite* background =
        engine::Sprite::createWithTexture(getTextureFromFile(LOADING_BACKGROUND, PixelFormat::AUTO));
    // For a size of 128 x 128 the scale is 128 / 64 = 2. The icon is a child of the background and
    // inherits this, so it is drawn at 0.4 * 2 = 0.8 of its own size.
    background->setScale(size.width / kLoadingBackgroundSide, size.height / kLoadingBackgroundSide);
    background->setAnchorPoint(engine::Vec2::ZERO);
    background->setPosition(engine::Vec2::ZERO);
    addChild(background, LOADING_BACKGROUND_TAG, LOADING_BACKGROUND_TAG);

    engine::Sprite* icon = engine::Sprite::create();
    // The position is in the background's own unscaled coordinates, so the icon stays in the
    // middle whatever the scale.
    icon->setPosition(background->getContentSize().width / 2, background->getContentSize().height / 2);
    icon->setScale(kLoadingIconScale);
    engine::Animation* animation = engine::Animation::create();
    // Frame files are numbered from 1. Eight frames of 0.1 s make one turn of 0.8 s, repeated
    // until the icon is removed.
    for (int i = 1; i <= kLoadingFrames; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, LOADING_ICON_FORMAT, i);
        animation->addSpriteFrameWithFile(name);
    }
    animation->setDelayPerUnit(kLoadingFrameDelay);
    animation->setRestoreOriginalFrame(true);
    icon->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    background->addChild(icon, LOADING_ICON_TAG, LOADING_ICON_TAG);
}

void ASyncSprite::getImage(const std::string& url) {
    // Released by the completion.
    retain();
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    // The callback holds a bare pointer to the sprite, valid through the retain above. The release
    // comes last because it may destroy the sprite.
    request->setResponseCallback([this](engine::HttpClient* client, engine::HttpResponse* response) {
        onHttpRequestCompleted(client, response);
        release();
    });
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->send(request);
    client->setTimeoutForConnect(kTimeoutSeconds);
    client->setTimeoutForRead(kTimeoutSeconds);
    request->release();
}

void ASyncSprite::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    // Each early return up to the decoding leaves the spinner in place.
    if (!response || !response->isSucceed()) return;
    std::vector<char>* body = response->getResponseData();
    auto* image = new (std::nothrow) BaseImage();
    if (!image) return;
    // The decoder takes its length as an int, so the size is compared with INT_MAX before the
    // cast.
    if (body->size() > INT_MAX || !image->initWithImageData(reinterpret_cast<const unsigned char*>(body->data()),
                                                            static_cast<int>(body->size()))) {
        image->release();
        return;
    }
    // Only a body that decoded gets this far, so an undecodable answer is never written to the
    // cache. The file holds the bytes as received.
    if (_useCache) {
        // The download's own URL names the file, whatever the sprite shows meanwhile.
        const std::string cacheFile = ASyncTextureLoader::getCacheFilePath(response->getHttpRequest()->getUrl());
        if (!cacheFile.empty() &&
            engine::FileUtils::getInstance()->writeDataToFile(body->data(), body->size(), cacheFile))
            // The texture made from the old file must not stand for the new one.
            engine::Director::getInstance()->getTextureCache()->removeTextureForKey(cacheFile);
    }
    removeTempSprite();
    auto* texture = new (std::nothrow) engine::Texture2D();
    const bool made = texture && texture->initWithImage(image);
    image->release();
    if (made) {
        const engine::Vec2 anchor = getAnchorPoint();
        initWithTexture(texture);
        setAnchorPoint(anchor);
        _scaleTo(_imageSize);
        // The parent may have been faded since the request was sent, so the new picture takes the
        // parent's present opacity.
        if (getParent()) setOpacity(getParent()->getOpacity());
    }
    if (texture) texture->release();
}

// The icon hangs under the background and goes with it. Calling this with no spinner up changes
// nothing.
void ASyncSprite::removeTempSprite() {
    removeChildByTag(LOADING_BACKGROUND_TAG);
    removeChildByTag(LOADING_ICON_TAG);
}
