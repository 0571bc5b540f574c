#include "PurchaseButtonWithNumber.h"

#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/UIGenerator.h"

namespace {

const char* const kLayout = "layout/shop/avatar/purchase_button_with_price.json";

} // namespace

PurchaseButtonWithNumber* PurchaseButtonWithNumber::create(PurchaseButtonWithNumberType type, int price) {
    return engine::createAutoreleasedBy<PurchaseButtonWithNumber>(
        [&](PurchaseButtonWithNumber* button) { return button->init(type, price); });
}

bool PurchaseButtonWithNumber::init(PurchaseButtonWithNumberType type, int price) {
    if (!Node::init()) return false;
    engine::ValueVector placeholders;
    switch (type) {
    case GEM:
        placeholders.emplace_back("用魔寶石購買");
        placeholders.emplace_back("story/avatarCheck/point.png");
        break;
    case COIN:
        placeholders.emplace_back("用磷購買");
        placeholders.emplace_back("story/avatarCheck/coin.png");
        break;
    }
    placeholders.emplace_back(price);
    engine::ValueMap arguments;
    arguments["placeholders"] = std::move(placeholders);
    _layout = UIGenerator::create(kLayout, arguments, false);
    if (!_layout) return false;
    addChild(_layout);
    _button = dynamic_cast<NinePatchTouchableSprite*>(_layout->getChildByTag(BUTTON_TAG));
    return true;
}
