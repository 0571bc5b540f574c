#pragma once

// A URL picture shown as a touchable, masked avatar thumbnail: a TouchableSprite loaded from the
// URL, clipped by a nine-patch mask of the thumbnail's size. Main thread only.

#include <string>

#include "BaseClasses/Buttons/TouchableSprite.h"
#include "engine/Node.h"

class ThumbnailSprite : public engine::Node {
public:
    static constexpr const char* DEFAULT_MASK = "common/common_avatar_icon_mask.png";
    static constexpr float MASK_ALPHA_THRESHOLD = 0.01f;

    // An empty mask path takes DEFAULT_MASK.
    static ThumbnailSprite* createWithUrl(const std::string& url, const engine::Size& size, bool useCache,
                                          const std::string& maskPath);

    ~ThumbnailSprite() override;
    bool initWithUrl(const std::string& url, const engine::Size& size, bool useCache, const std::string& maskPath);

    void loadImage(const std::string& url, const engine::Size& size);
    void setTouchEndCallback(const TouchableSprite::Callback& callback);
    void setTouchEnable(bool enable);
    void setSwallow(bool swallow);

    TouchableSprite* getSprite() const { return _sprite; }
    // Retains the new sprite and releases the old one.
    void setSprite(TouchableSprite* sprite);

private:
    TouchableSprite* _sprite = nullptr;
};
