#include "SideFrame.h"

#include "UtilClasses/Print.h"

SideFrame* SideFrame::create(const std::string& path, int priority) {
    return engine::createAutoreleasedBy<SideFrame>(
        [&](SideFrame* frame) { return frame->TouchableSprite::init(path, "", priority); });
}

void SideFrame::decrementFrameRefCount() {
    if (_frameRefCount <= 0) Print::error("%s / _frameRefCount should be a positive integer", __PRETTY_FUNCTION__);
    --_frameRefCount;
}
