#pragma once

// An item record: count, id, name and the paths of its thumbnail and frame images.

#include <string>

#include "engine/Ref.h"

class BaseSprite;

class BaseItemModel : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(BaseItemModel);

    virtual bool init() { return true; }
    virtual int getCount() const { return _count; }
    virtual void setCount(int count) { _count = count; }
    virtual int getItemId() const { return _itemId; }
    virtual std::string getName() const { return _name; }
    virtual std::string getThumbnailImagePath() const { return _thumbnailImagePath; }
    virtual std::string getFrameImagePath() const { return _frameImagePath; }

    // ---- Thumbnail ----
    // One sprite showing the item picture centred on the frame picture (unscaled), or the item
    // picture alone without a frame, or nothing without either; a picture that cannot be loaded
    // draws as nothing, and the thumbnail of a picture of no size is empty. Main thread.
    static BaseSprite* createThumbnailImage(const std::string& thumbnailImagePath, const std::string& frameImagePath);
    BaseSprite* getThumbnailImage() const;

private:
    int _count = 0;
    int _itemId = 0;
    std::string _name;
    std::string _thumbnailImagePath;
    std::string _frameImagePath;
};
