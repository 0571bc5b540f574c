#include "ChangeUserCell.h"

#if defined(BNE_DEBUG_TOOLS)

#include "UtilClasses/FontUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"

ChangeUserCell* ChangeUserCell::create() {
    auto* cell = new ChangeUserCell();
    if (cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

bool ChangeUserCell::init() {
    if (!TableViewCell::init()) return false;
    auto* band = engine::LayerColor::create(engine::Color4B(204, 255, 204, 255), WIDTH, HEIGHT);
    band->setCascadeOpacityEnabled(true);
    addChild(band);
    setContentSize(engine::Size(WIDTH, band->getContentSize().height));

    _nameLabel = engine::Label::createWithTTF(FontUtils::getConfig(36), "名前", engine::TextHAlignment::CENTER);
    if (!_nameLabel) return false;
    _nameLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _nameLabel->setPosition(WIDTH / 2, HEIGHT / 2);
    _nameLabel->setColor(engine::Color3B::BLACK);
    band->addChild(_nameLabel);
    return true;
}

void ChangeUserCell::setName(const std::string& name) {
    if (_nameLabel) _nameLabel->setString(name);
}

#endif
