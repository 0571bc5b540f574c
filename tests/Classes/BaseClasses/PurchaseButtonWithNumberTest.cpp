// The price button fills the sample pack's layout with the currency's caption and icon and the
// price.

#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/PurchaseButtonWithNumber.h"
#include "BaseClasses/UIGenerator.h"
#include "EngineTest.h"
#include "PackFixtures.h"
#include "UiFixtures.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace {

// Writes the layouts and pictures a button needs before any button is created, because create()
// builds its layout straight away.
class PurchaseButtonWithNumberTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::startUiScene(_package);
        bnetest::writeArchiveFiles(_writable, "layout", "layout/shop/");
        bnetest::writeArchiveFiles(_writable, "common", "common/button/");
        bnetest::writePicture(_package, "story/avatarCheck/point.png", 40, 40);
        bnetest::writePicture(_package, "story/avatarCheck/coin.png", 40, 40);
    }
    static std::string textOf(const engine::Node* layout, int tag) {
        // The cast gives null for a node that is not a label as well as for a missing one, so both
        // read as "(none)".
        auto* label = dynamic_cast<const engine::Label*>(layout->getChildByTag(tag));
        return label ? label->getString() : "(none)";
    }
    static std::string pictureOf(const engine::Node* layout, int tag) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(layout->getChildByTag(tag));
        // A sprite without a texture also reads as "(none)", so the null check has to come before
        // the cache key is read.
        return sprite && sprite->getTexture() ? sprite->getTexture()->getCacheKey() : "(none)";
    }
};

} // namespace

TEST_F(PurchaseButtonWithNumberTest, TheCurrencyGivesTheCaptionAndIcon) {
    struct Case {
        int type;
        const char *caption, *icon, *price;
    };
    const Case cases[] = {
        {2, "用磷購買", "story/avatarCheck/coin.png", "300"},
        {1, "用魔寶石購買", "story/avatarCheck/point.png", "300"},
        // Any other type passes the price alone, as the first placeholder.
        {0, "300", "(none)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto* button = PurchaseButtonWithNumber::create(
            static_cast<PurchaseButtonWithNumber::PurchaseButtonWithNumberType>(c.type), 300);
        ASSERT_NE(button, nullptr);
        UIGenerator* layout = button->getLayout();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->getParent(), button);
        EXPECT_EQ(textOf(layout, 1001), c.caption);
        // The key is searched for the path rather than compared, so a longer key that contains it
        // passes. For type 0 the expected "(none)" matches the helper's own fallback text.
        EXPECT_NE(pictureOf(layout, 1002).find(c.icon), std::string::npos) << pictureOf(layout, 1002);
        // An empty price skips the check: type 0 has shown its 300 under tag 1001 already.
        if (*c.price) {
            EXPECT_EQ(textOf(layout, 1003), c.price);
        }
        ASSERT_NE(button->getButton(), nullptr);
        EXPECT_EQ(button->getButton(), layout->getChildByTag(1000));
    }
}

TEST_F(PurchaseButtonWithNumberTest, WithoutANinePatchButtonThereIsNone) {
    // Replaces the layout before create() reads it. Tag 1000 still exists but is a plain node, so
    // the button itself is created while getButton() gives null.
    bnetest::writeFile(_writable + "layout/shop/avatar/purchase_button_with_price.json",
                       R"({"parts": [{"type": "node", "tag": 1000, "width": 10, "height": 10}]})");
    auto* button = PurchaseButtonWithNumber::create(PurchaseButtonWithNumber::COIN, 1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getButton(), nullptr);
}
