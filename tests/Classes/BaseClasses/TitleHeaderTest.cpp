// The header bar at the design size of 750 x 1334: where its parts sit, its size, and what the
// back button does with and without a delegate.

#include <gtest/gtest.h>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/TitleHeader.h"
#include "BaseClasses/TitleHeaderDelegate.h"
#include "EngineTest.h"
#include "UiFixtures.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using engine::InputInjector;
using engine::Size;
using engine::Vec2;

namespace {

// Counts its callbacks, so a test can tell one tap from two. The header gets a plain pointer to
// it, so the object has to stay alive for as long as taps can reach the header.
class Screen : public TitleHeaderDelegate {
public:
    void touchedOnBackButtonForTitleHeader() override { ++backs; }
    int backs = 0;
};

class TitleHeaderTest : public bnetest::EngineTest {
protected:
    // The base set-up runs first, then the scene, then the pictures. The pictures must be on disk
    // before placed() runs, because the header takes its measures from the template when it is
    // created.
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        // Narrower than the screen, so the bar's x shows it follows the template.
        bnetest::writePicture(_package, "common/header/header_template.png", 640, 160);
        bnetest::writePicture(_package, "common/header/title_bar.png", 400, 60);
    }
    // The header goes to the origin of the scene, so the positions of its parts can be compared
    // with screen points directly.
    TitleHeader* placed(const std::string& title, TitleHeaderDelegate* delegate) {
        TitleHeader* header = TitleHeader::create(title, delegate);
        header->setPosition(0, 0);
        scene->addChild(header);
        return header;
    }
    // Serves both as the expected position of the back button and as the point to tap, which holds
    // only while the header sits at (0, 0).
    static constexpr Vec2 kBack{90, 1239};
    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(TitleHeaderTest, ThePartsSitAtTheTopOfTheVisibleArea) {
    TitleHeader* header = placed("COLLECTION TOP", nullptr);
    // The header has one child that carries the five parts. They are read by index below, so the
    // order in which the header adds them matters here.
    ASSERT_EQ(header->getChildrenCount(), 1u);
    engine::Node* node = header->getChildren()[0];
    ASSERT_EQ(node->getChildrenCount(), 5u);
    const auto& parts = node->getChildren();

    // The black strip over the top 100 points, inset included.
    engine::Node* strip = parts[0];
    // The strip starts at 1334 - 100 = 1234 and takes the full screen width, not the 640 of the
    // template.
    EXPECT_EQ(strip->getBoundingBox(), engine::Rect(0, 1234, 750, 100));
    EXPECT_EQ(strip->getColor(), engine::Color3B::BLACK);
    // The template, then the bar centred over it.
    EXPECT_EQ(parts[1]->getPosition(), Vec2(320, 1224));
    // With a middle anchor, x = 320 is half of the template's 640, so the template starts at the
    // left edge. Centring on the screen would give 375.
    EXPECT_EQ(parts[1]->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(parts[2]->getPosition(), Vec2(320, 1239));
    EXPECT_EQ(parts[2]->getContentSize(), Size(400, 60));

    engine::Label* title = header->getTitleLabel();
    EXPECT_EQ(parts[3], title);
    EXPECT_EQ(title->getString(), "COLLECTION TOP");
    EXPECT_EQ(title->getPosition(), Vec2(320, 1239));
    EXPECT_EQ(title->getTextColor(), engine::Color4B::WHITE);
    EXPECT_EQ(title->getTTFConfig().fontSize, 30);
    EXPECT_EQ(title->getHorizontalAlignment(), engine::TextHAlignment::CENTER);

    TNXButton* back = header->getBackButton();
    EXPECT_EQ(parts[4], back);
    EXPECT_EQ(back->getPosition(), kBack);
    EXPECT_EQ(back->getNormalImagePath(), "common/header/back_button.png");
    EXPECT_EQ(back->getSEButtonType(), SEButtonTypeManager::Cancel);

    // The reported size is the template's, while the header's own content size stays zero. Layout
    // code that needs the height of the bar has to ask getTitleHeaderSize().
    EXPECT_EQ(header->getTitleHeaderSize(), Size(640, 160));
    EXPECT_EQ(header->getContentSize(), Size(0, 0));
}

TEST_F(TitleHeaderTest, TheBackButtonTellsTheDelegate) {
    Screen screen;
    TitleHeader* header = placed("t", &screen);
    InputInjector::tap(kBack);
    EXPECT_EQ(screen.backs, 1);

    header->hideBackButton();
    EXPECT_FALSE(header->getBackButton()->isVisible());
    InputInjector::tap(kBack);
    // The count is still 1: a hidden button takes no taps.
    EXPECT_EQ(screen.backs, 1);
    header->showBackButton();
    InputInjector::tap(kBack);
    EXPECT_EQ(screen.backs, 2);

    // Hiding the whole bar hides the inner node and turns the button's touches off as well.
    header->hideTitleHeader();
    EXPECT_FALSE(header->getChildren()[0]->isVisible());
    EXPECT_FALSE(header->getBackButton()->isTouchEnable());
    InputInjector::tap(kBack);
    EXPECT_EQ(screen.backs, 2);
    // A back button hidden by itself stays hidden when the bar comes back, with its touches on.
    header->hideBackButton();
    header->showTitleHeader();
    EXPECT_TRUE(header->getChildren()[0]->isVisible());
    EXPECT_FALSE(header->getBackButton()->isVisible());
    EXPECT_TRUE(header->getBackButton()->isTouchEnable());
}

TEST_F(TitleHeaderTest, WithoutADelegateATapDoesNothingElse) {
    TitleHeader* header = placed("t", nullptr);
    InputInjector::tap(kBack);
    Screen screen;
    header->setDelegate(&screen);
    InputInjector::tap(kBack);
    // The count is 1, not 2: the tap made while the delegate was null is dropped, not kept for the
    // delegate set later.
    EXPECT_EQ(screen.backs, 1);
}

TEST_F(TitleHeaderTest, TheTitleChangesInPlace) {
    TitleHeader* header = placed("", nullptr);
    EXPECT_EQ(header->getTitleLabel()->getString(), "");
    header->setTitle("用語集");
    EXPECT_EQ(header->getTitleLabel()->getString(), "用語集");
    // The label was created even for the empty title, and it keeps its centre when the text grows.
    EXPECT_EQ(header->getTitleLabel()->getPosition(), Vec2(320, 1239));
}

TEST_F(TitleHeaderTest, AMissingPictureShowsNothingInItsPlace) {
    // The file must go before placed() is called, since the template is read during creation.
    std::remove((_package + "common/header/header_template.png").c_str());
    TitleHeader* header = placed("t", nullptr);
    EXPECT_EQ(header->getTitleHeaderSize(), Size(0, 0));
    // The template part is still there at index 1 with no size, so the indexes of the other parts
    // don't shift.
    EXPECT_EQ(header->getChildren()[0]->getChildren()[1]->getContentSize(), Size(0, 0));
    // The bar and the title then centre on the left edge.
    EXPECT_EQ(header->getTitleLabel()->getPosition(), Vec2(0, 1239));
    // The back button keeps its place, as neither its x nor its y depends on the template's size.
    EXPECT_EQ(header->getBackButton()->getPosition(), kBack);
}
