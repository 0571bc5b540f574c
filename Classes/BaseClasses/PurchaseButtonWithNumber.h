#pragma once

// The buy button of the avatar shop: the layout "layout/shop/avatar/purchase_button_with_price.json"
// with a caption, a currency icon and the price as its placeholders, in gems or coins. The
// button of the layout (tag 1000) is a nine-patch button; the screen binds its tap. Main thread.

#include "engine/Node.h"

class NinePatchTouchableSprite;
class UIGenerator;

class PurchaseButtonWithNumber : public engine::Node {
public:
    enum PurchaseButtonWithNumberType : int {
        GEM = 1,
        COIN = 2,
    };

    static constexpr int BUTTON_TAG = 1000;

    static PurchaseButtonWithNumber* create(PurchaseButtonWithNumberType type, int price);

    using engine::Node::init;
    // Any other type passes the price alone.
    bool init(PurchaseButtonWithNumberType type, int price);

    UIGenerator* getLayout() const { return _layout; }
    // Null when the layout's part 1000 is no nine-patch button.
    NinePatchTouchableSprite* getButton() const { return _button; }

private:
    UIGenerator* _layout = nullptr; // child
    NinePatchTouchableSprite* _button = nullptr;
};
