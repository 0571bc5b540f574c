#pragma once

// A sprite whose picture comes from a URL: fetched with the engine's HTTP client, shown scaled
// to the requested size, and kept in the platform cache directory, where a copy stays fresh for
// ten minutes by the wall clock. While a download runs the sprite shows a loading spinner; a
// failed download keeps it. The sprite keeps itself alive while its request is pending.
// Main thread only.

#include <string>

#include "BaseClasses/BaseSprite.h"
#include "engine/HttpClient.h"

class ASyncSprite : public BaseSprite {
public:
    static constexpr int CACHE_SECONDS = 600;
    static constexpr const char* LOADING_BACKGROUND = "common/loading/icon/common_loading_icon_background.png";
    static constexpr const char* LOADING_ICON_FORMAT = "common/loading/icon/common_loading_icon_%d.png";
    static constexpr int LOADING_BACKGROUND_TAG = 101;
    static constexpr int LOADING_ICON_TAG = 102;

    static ASyncSprite* create(const std::string& url, const engine::Size& size, bool useCache);

    virtual bool initWithUrl(const std::string& url, const engine::Size& size, bool useCache);

    // Shows the fresh cache file of the URL, or the spinner while the picture downloads.
    void loadImage(const std::string& url, const engine::Size& size);
    void getImage(const std::string& url);
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void removeTempSprite();

    const std::string& getImageUrl() const { return _imageUrl; }
    bool isUseCache() const { return _useCache; }

    // Whether the file exists and was changed no more than CACHE_SECONDS before now.
    static bool isFreshCacheFile(const std::string& path, long long now);

protected:
    // Scales the picture to the size; a sprite without a picture keeps its scale.
    void _scaleTo(const engine::Size& size);
    void _showSpinner(const engine::Size& size);

    bool _useCache = true;
    std::string _imageUrl;
    engine::Size _imageSize;
};
