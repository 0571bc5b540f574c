// The collection top: the page its argument asks for, the switches between its pages with the
// buttons of hidden pages off, the layout of plates and grids by the screen height, and where
// each button leads.

#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/TitleHeader.h"
#include "CalendarFixtures.h"
#include "CollectionFixtures.h"
#include "EngineTest.h"
#include "Layers/LayerCollectionTop.h"
#include "SheetFixtures.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::test::runFrames;
using Category = LayerCollectionTop::CategoryTypeTag;

namespace {

// Type of the screen under test; a page switch keeps it, while a category button replaces it by
// another type.
constexpr int kTop = 336;
// The plates 300 x 500, the category buttons 300 x 200; a frame is found by its file name.
const bnetest::SheetFrames kSheet{LayerCollectionTop::BUTTON_SHEET,
                                  {{"collection_character_plate.png", 300, 500},
                                   {"collection_world_plate.png", 300, 500},
                                   {"collection_saved_stories_btn.png", 300, 200},
                                   {"collection_still_btn.png", 300, 200},
                                   {"collection_partner_cards_btn.png", 300, 200},
                                   {"collection_letter_btn.png", 300, 200},
                                   {"collection_story_list_btn.png", 300, 200},
                                   {"collection_map_btn.png", 300, 200},
                                   {"collection_relations_btn.png", 300, 200},
                                   {"collection_glossary_btn.png", 300, 200}}};
// 1314 - header - menu.
constexpr float kArea = 1314 - bnetest::kCollectionHeaderHeight - 110;

// Fixture that opens the collection top and reads its pages through the scroll view and container
// tags, so the tests depend on those tags and on the order in which the buttons are built.
class LayerCollectionTopTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::startUiScene(_package);
        bnetest::writeCollectionHeader(_package);
        bnetest::writeSpriteSheet(_package, kSheet);
    }

    // Can be called repeatedly in one test; _scene then refers to the latest scene, and pointers
    // taken from an earlier screen should not be used any more.
    LayerCollectionTop* open(const ValueMap& args = {}) {
        _scene = bnetest::runCollectionScene(kTop, args);
        return _scene ? dynamic_cast<LayerCollectionTop*>(_scene->getCurrentMainLayer()) : nullptr;
    }
    // Null when the page has no child with the tag or that child is not a scroll view. The helpers
    // below use the result unchecked, so a page must have its view.
    static engine::ScrollView* viewOf(engine::Node* page) {
        return dynamic_cast<engine::ScrollView*>(page->getChildByTag(LayerCollectionTop::TAG_SCROLL_VIEW));
    }
    // A wrong tag is recorded as a failure, but the container is returned all the same and the
    // caller can go on.
    static engine::Node* containerOf(engine::Node* page) {
        engine::Node* container = viewOf(page)->getContainer();
        EXPECT_EQ(container->getTag(), LayerCollectionTop::TAG_CONTAINER);
        return container;
    }
    // The buttons of the page in the order built.
    static std::vector<TNXButton*> buttonsOf(engine::Node* page) {
        // Children of other types are skipped, so an index into the result counts buttons only.
        std::vector<TNXButton*> buttons;
        for (engine::Node* child : containerOf(page)->getChildren())
            if (auto* button = dynamic_cast<TNXButton*>(child)) buttons.push_back(button);
        return buttons;
    }
    // "shown|hidden" of each page, the enabled buttons of each, the title and the back button.
    static std::string state(LayerCollectionTop* screen) {
        // One string for the whole screen, so a single comparison also catches a button left on in
        // a hidden page or a title that did not follow. "hidden(0) shown(5) hidden(0) COLLECTION
        // back" reads as top, character and world-view page, then title and back button.
        std::string text;
        for (Category c : {Category::TOP, Category::CHARACTER, Category::WORLD_VIEW}) {
            engine::Node* page = screen->getPageNode(c);
            text += page->isVisible() ? "shown" : "hidden";
            int enabled = 0;
            // isTouchEnable adds 1 for each button that is on, so a hidden page is expected to
            // count 0.
            for (TNXButton* button : buttonsOf(page)) enabled += button->isTouchEnable();
            text += "(" + std::to_string(enabled) + ") ";
        }
        TitleHeader* header = screen->getTitleHeader();
        text += header->getTitleLabel()->getString();
        text += header->getBackButton()->isVisible() ? " back" : " noback";
        return text;
    }
    static bool atTop(engine::Node* page) {
        // The minimum offset is view height less content height, where the content's top meets the
        // view's top. For content that just fills the view it is 0, and this holds without any
        // scrolling.
        engine::ScrollView* view = viewOf(page);
        return view->getContentOffset() == view->minContainerOffset();
    }

    bnetest::CollectionScene* _scene = nullptr;
};

} // namespace

TEST_F(LayerCollectionTopTest, TheArgumentPicksThePageOnceTheScreenHasEntered) {
    // The argument is accepted as text or as a number. A value beyond the pages, such as 3, and a
    // missing argument both lead to the top page, the only one without a back button.
    const struct {
        const char* name;
        ValueMap args;
        Category page;
        const char* state;
    } cases[] = {
        {"text 1",
         {{"targetCategoryType", Value("1")}},
         Category::CHARACTER,
         "hidden(0) shown(5) hidden(0) COLLECTION back"},
        {"int 2", {{"targetCategoryType", Value(2)}}, Category::WORLD_VIEW, "hidden(0) hidden(0) shown(3) 世界觀 back"},
        {"int 0",
         {{"targetCategoryType", Value(0)}},
         Category::TOP,
         "shown(2) hidden(0) hidden(0) COLLECTION TOP noback"},
        {"int 3",
         {{"targetCategoryType", Value(3)}},
         Category::TOP,
         "shown(2) hidden(0) hidden(0) COLLECTION TOP noback"},
        {"missing", {}, Category::TOP, "shown(2) hidden(0) hidden(0) COLLECTION TOP noback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayerCollectionTop* screen = open(c.args);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getCategoryType(), c.page);
        EXPECT_EQ(state(screen), c.state);
        EXPECT_EQ(screen->getTitleHeader()->getLocalZOrder(), 50);
    }
}

TEST_F(LayerCollectionTopTest, PlatesAndTheBackButtonSwitchPagesEachStartingAtItsTop) {
    // A short screen, so that the category pages scroll.
    bnetest::setVisibleHeight(1300);
    LayerCollectionTop* screen = open();
    ASSERT_NE(screen, nullptr);
    engine::Node* characters = screen->getPageNode(Category::CHARACTER);
    // Checked first, because on content that fits the view the top and the bottom have the same
    // offset and the atTop checks below would prove nothing.
    ASSERT_GT(viewOf(characters)->getContentSize().height, viewOf(characters)->getViewSize().height);

    // The world plate: the world-view page only.
    bnetest::tapAndSettle(buttonsOf(screen->getPageNode(Category::TOP))[1]);
    EXPECT_EQ(state(screen), "hidden(0) hidden(0) shown(3) 世界觀 back");
    bnetest::tapAndSettle(screen->getTitleHeader()->getBackButton());
    EXPECT_EQ(state(screen), "shown(2) hidden(0) hidden(0) COLLECTION TOP noback");
    EXPECT_EQ(screen->getCategoryType(), Category::TOP);

    // The character page scrolled away from its top starts there again when shown next.
    bnetest::tapAndSettle(buttonsOf(screen->getPageNode(Category::TOP))[0]);
    EXPECT_EQ(state(screen), "hidden(0) shown(5) hidden(0) COLLECTION back");
    EXPECT_TRUE(atTop(characters));
    // Offset 0 shows the bottom of the content; the next line makes sure that the page has really
    // left its top.
    viewOf(characters)->setContentOffset(Vec2::ZERO, false);
    EXPECT_FALSE(atTop(characters));
    screen->touchedOnBackButtonForTitleHeader();
    // The page is back at its top as soon as it is left, while still hidden, and not only when it
    // is shown again.
    EXPECT_TRUE(atTop(characters));
    screen->changeToLayoutOfSpecifiedCategoryType(Category::CHARACTER);
    EXPECT_TRUE(atTop(characters));

    // The back button on the top page does nothing.
    screen->touchedOnBackButtonForTitleHeader();
    // The call before this one leaves the character page; this one is made on the top page itself
    // and must change nothing.
    screen->touchedOnBackButtonForTitleHeader();
    EXPECT_EQ(state(screen), "shown(2) hidden(0) hidden(0) COLLECTION TOP noback");
    // The layer is still the collection top, so the back button did not leave the screen either.
    EXPECT_EQ(_scene->getCurrentLayerType(), kTop);
}

TEST_F(LayerCollectionTopTest, PlatesAndGridsArePlacedByTheScreenHeight) {
    // With h for the header's height, the plates stand at (704 - h) / 2 at 1334, (682 - h) / 2 at
    // 1332, (681 - h) / 2 at 1331 and (550 - h) / 2 at 1200: the shorter screens lose a further
    // 20. The grids change between 1332 and 1331, where their content grows from kArea to 1314 and
    // begins to scroll.
    const struct {
        float visible;
        float plateOffset; // below the plates' top edge, from the view's bottom
        float gridContent;
    } cases[] = {
        {1334, (kArea - 500) / 2, kArea},
        {1332, (1312 - 20 - bnetest::kCollectionHeaderHeight - 110 - 500) / 2, kArea},
        {1331, (1311 - 20 - bnetest::kCollectionHeaderHeight - 110 - 500) / 2, 1314},
        {1200, (1180 - 20 - bnetest::kCollectionHeaderHeight - 110 - 500) / 2, 1314},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.visible);
        bnetest::setVisibleHeight(c.visible);
        LayerCollectionTop* screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getAreaHeight(), kArea);

        engine::Node* top = screen->getPageNode(Category::TOP);
        EXPECT_EQ(viewOf(top)->getPosition(), Vec2(0, 110));
        EXPECT_EQ(viewOf(top)->getViewSize(), engine::Size(750, kArea));
        // The top page's content equals its view at each of these heights, so it never has
        // anything to scroll, unlike the grids.
        EXPECT_EQ(viewOf(top)->getContentSize().height, kArea);
        const std::vector<TNXButton*> plates = buttonsOf(top);
        ASSERT_EQ(plates.size(), 2u);
        // Three gaps of 50 around two plates of 300.
        EXPECT_EQ(plates[0]->getPosition(), Vec2(50, 500 + c.plateOffset));
        // The second plate starts after gap, plate and gap: 50 + 300 + 50 = 400.
        EXPECT_EQ(plates[1]->getPosition(), Vec2(400, 500 + c.plateOffset));
        // With this anchor the y is the plate's top edge, which explains the plate height of 500
        // added to the offset above.
        EXPECT_EQ(plates[0]->getAnchorPoint(), Vec2::ANCHOR_TOP_LEFT);
        // The same number as the world-view page has in targetCategoryType.
        EXPECT_EQ(plates[1]->getTag(), 2);

        // Two columns, row 1 at the top, gaps a quarter of what three rows leave.
        const float g = (kArea - 600) / 4;
        // Top edges of the buttons, two to a row. Three rows of 200 and four gaps fill kArea, so
        // row 1 lies at kArea - g = 3 * (g + 200) and the last row at g + 200, one gap above the
        // bottom. The world-view page has three buttons and uses the first three entries.
        const float rows[] = {3 * (g + 200), 3 * (g + 200), 2 * (g + 200), 2 * (g + 200), g + 200};
        for (Category page : {Category::CHARACTER, Category::WORLD_VIEW}) {
            const std::vector<TNXButton*> buttons = buttonsOf(screen->getPageNode(page));
            ASSERT_EQ(buttons.size(), page == Category::CHARACTER ? 5u : 3u);
            for (size_t i = 0; i < buttons.size(); ++i) {
                // Even indexes are the left column at 50, odd ones the right column at 400. The
                // rows are the same for each screen height, as they are measured from the
                // content's bottom; taller content only adds room above row 1.
                EXPECT_EQ(buttons[i]->getPosition(), Vec2(i % 2 ? 400 : 50, rows[i])) << i;
                EXPECT_EQ(buttons[i]->getLocalZOrder(), 20);
            }
            EXPECT_EQ(viewOf(screen->getPageNode(page))->getContentSize().height, c.gridContent);
            EXPECT_TRUE(atTop(screen->getPageNode(page)));
        }
    }
}

TEST_F(LayerCollectionTopTest, EachCategoryButtonReplacesTheScreenWithItsTarget) {
    // The character page's targets are told where they were opened from; those of the world-view
    // page are expected to get no arguments at all.
    const ValueMap fromCharacters{{"before_route", Value("collection_character_category")}};
    // The index is the place in the grid and does not follow the type numbers: the fifth character
    // button leads to 340, the first to 342.
    const struct {
        Category page;
        size_t index;
        int type;
        ValueMap args;
    } cases[] = {
        {Category::CHARACTER, 0, 342, fromCharacters},
        {Category::CHARACTER, 1, 343, fromCharacters},
        {Category::CHARACTER, 2, 344, fromCharacters},
        {Category::CHARACTER, 3, 345, fromCharacters},
        {Category::CHARACTER, 4, 340, fromCharacters},
        {Category::WORLD_VIEW, 0, 337, {}},
        {Category::WORLD_VIEW, 1, 339, {}},
        {Category::WORLD_VIEW, 2, 341, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The argument opens the wanted page directly, so each case starts on a fresh screen and
        // does not depend on the plates.
        LayerCollectionTop* screen = open({{"targetCategoryType", Value(int(c.page))}});
        ASSERT_NE(screen, nullptr);
        const std::vector<TNXButton*> buttons = buttonsOf(screen->getPageNode(c.page));
        ASSERT_LT(c.index, buttons.size());
        // A real tap at the button's place on the screen, not a call to its handler, so the button
        // also has to be enabled and within reach of a touch.
        engine::InputInjector::tap(bnetest::screenCentreOf(buttons[c.index]));
        ASSERT_TRUE(bnetest::settledOn(_scene, c.type));
        // The comparison is of the whole map, so an extra argument fails as well as a missing one.
        EXPECT_EQ(bnetest::argumentsOf(_scene, c.type), c.args);
    }
}
