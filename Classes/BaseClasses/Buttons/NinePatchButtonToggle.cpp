/*
 * Swaps a nine-patch button between two pictures while its size and stretch borders stay. init
 * chooses the picture for the starting status; setStatus records a change and lets updateStatus
 * load the other file and recolour the label.
 */
#include "NinePatchButtonToggle.h"

#include "engine/Label.h"

NinePatchButtonToggle* NinePatchButtonToggle::create(const std::string& offPath, const std::string& onPath,
                                                     const std::string& disabledPath, bool status, int priority,
                                                     SEButtonTypeManager::SEButtonType seButtonType) {
    return engine::createAutoreleasedBy<NinePatchButtonToggle>([&](NinePatchButtonToggle* toggle) {
        return toggle->init(offPath, onPath, disabledPath, status, priority, seButtonType);
    });
}

NinePatchButtonToggle::NinePatchButtonToggle() = default;
NinePatchButtonToggle::~NinePatchButtonToggle() = default;

bool NinePatchButtonToggle::init(const std::string& offPath, const std::string& onPath, const std::string& disabledPath,
                                 bool status, int priority, SEButtonTypeManager::SEButtonType seButtonType) {
    _offFileName = offPath;
    _onFileName = onPath;
    _status = status;
    return initWithDisabledSprite(status ? onPath : offPath, disabledPath, priority, seButtonType);
}

void NinePatchButtonToggle::setStatus(bool status) {
    // Setting the same status again loads nothing.
    if (status == _status) return;
    _status = status;
    updateStatus();
}

void NinePatchButtonToggle::updateStatus() {
    const std::string& file = _status ? _onFileName : _offFileName;
    const engine::Color4B color = _status ? engine::Color4B::BLACK : engine::Color4B::WHITE;
    // The borders of the current picture are passed on to the next one, so both pictures should
    // have their corners in the same places.
    const engine::Rect insets = getCapInsets();
    changeTextureWithFile(file, insets.origin.x, insets.origin.y, insets.size.width, insets.size.height);
    // A button without a label changes its picture only.
    if (engine::Label* label = getLabel()) label->setTextColor(color);
}
