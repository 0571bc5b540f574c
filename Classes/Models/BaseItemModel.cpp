#include "BaseItemModel.h"

// ---- Thumbnail ----

#include "BaseClasses/BaseSprite.h"
#include "engine/RenderTexture.h"

namespace {

// The pictures drawn into a render texture of the size, read back as one sprite. The sprites are
// drawn flipped vertically because the render texture keeps its content upside down.
BaseSprite* composeThumbnail(const engine::Size& size, std::initializer_list<BaseSprite*> sprites) {
    auto* target = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    // A picture that did not load has no size: the thumbnail is then empty as well.
    if (!target) return BaseSprite::create("", true, engine::PixelFormat::AUTO);
    target->begin();
    for (BaseSprite* sprite : sprites) sprite->visit();
    target->end();
    return BaseSprite::createWithTexture(target->getSprite()->getTexture());
}

} // namespace

BaseSprite* BaseItemModel::createThumbnailImage(const std::string& thumbnailImagePath,
                                                const std::string& frameImagePath) {
    if (thumbnailImagePath.empty() && frameImagePath.empty())
        return BaseSprite::create("", true, engine::PixelFormat::AUTO);
    if (frameImagePath.empty()) {
        BaseSprite* item = BaseSprite::create(thumbnailImagePath, false, engine::PixelFormat::AUTO);
        if (!item) return nullptr;
        item->setScaleY(-1.0f);
        engine::Size size = item->getContentSize();
        item->setPosition(size.width / 2, size.height / 2);
        return composeThumbnail(size, {item});
    }
    BaseSprite* frame = BaseSprite::create(frameImagePath, false, engine::PixelFormat::AUTO);
    BaseSprite* item = BaseSprite::create(thumbnailImagePath, false, engine::PixelFormat::AUTO);
    if (!frame || !item) return nullptr;
    engine::Size size = frame->getContentSize();
    frame->setScaleY(-1.0f);
    frame->setPosition(size.width / 2, size.height / 2);
    item->setPosition(size.width / 2, size.height / 2);
    item->setScaleY(-1.0f);
    return composeThumbnail(size, {frame, item});
}

BaseSprite* BaseItemModel::getThumbnailImage() const {
    return createThumbnailImage(getThumbnailImagePath(), getFrameImagePath());
}
