/*
 * Drives a category and sort selector through its bar buttons, its two popups and its tab switch,
 * against layouts written as small JSON files for each test. A recording delegate holds the
 * current category and sort and logs each change asked of it, so a test can check both the final
 * value and the exact sequence of requests. The fixture writes the layouts and pictures first,
 * then a test creates the selector, opens a popup and runs toggle callbacks directly. Results are
 * read back from the node tree, the label texts and the list of playing sound effects. Frames are
 * run where a popup needs time to close.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/Buttons/ButtonToggle.h"
#include "BaseClasses/CategorySortSelect.h"
#include "BaseClasses/Popup.h"
#include "EngineTest.h"
#include "SoundFixtures.h"
#include "TempDir.h"
#include "UiFixtures.h"
#include "engine/AudioEngine.h"
#include "engine/Label.h"
#include "engine/Scene.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

// The list's side: the current values, and every change it was asked for.
class ListDelegate : public CategorySortSelectDelegate {
public:
    // The getters answer from the same fields the setters write, so a label refreshed after a
    // change already shows the new name: after setSelectedCategory(22) the name is "category 22".
    int getSelectedCategory() override { return category; }
    int getSelectedSort() override { return sort; }
    std::string getSelectedCategoryName() override { return "category " + std::to_string(category); }
    std::string getSelectedSortName() override { return "sort " + std::to_string(sort); }
    // The value is logged even when it equals the current one, so a needless request from the
    // selector would show up as an extra entry.
    void setSelectedCategory(int value) override {
        category = value;
        categoryChanges.push_back(value);
    }
    void setSelectedSort(int value) override {
        sort = value;
        sortChanges.push_back(value);
    }
    // Starting values that tests rely on: top-level category 2, which has sub-categories, and sort
    // 1. A test wanting another start writes the field directly, which bypasses the setter and
    // leaves the change log empty.
    int category = 2;
    int sort = 1;
    std::vector<int> categoryChanges;
    std::vector<int> sortChanges;
};

// Builds one toggle part of a layout, anchored at its lower left corner. Both image names must
// match the pictures SetUp writes.
std::string toggle(int tag, int x, int y) {
    return R"({"type": "button_toggle", "tag": )" + std::to_string(tag) +
           R"(, "imgOff": "common/button/toggle_off.png", "imgOn": "common/button/toggle_on.png", "ax": 0, "ay": 0, "x": )" +
           std::to_string(x) + R"(, "y": )" + std::to_string(y) + "}";
}

// Lays the toggles out in one row at y 400, in the order of the tags. The pictures are 100 wide
// and the step is 110, so tags {21, 22} land at x 10 and 120 with a gap of 10.
std::string toggles(const std::vector<int>& tags, const std::string& more = "") {
    std::string parts;
    int x = 10;
    for (int tag : tags) {
        if (!parts.empty()) parts += ",\n";
        parts += toggle(tag, x, 400);
        x += 110;
    }
    // The comma before the extra part is unconditional, so a caller passing one must also pass at
    // least one tag, or the parts array would start with a comma and not parse.
    if (!more.empty()) parts += ",\n" + more;
    return R"({"width": 600, "height": 500, "parts": [)" + parts + "]}";
}

// A plain image among the toggles. Code walking the children has to pass over it, although it uses
// the same picture as a toggle that is off.
const char* const kImageWithoutTag =
    R"({"type": "image", "tag": -1, "imageName": "common/button/toggle_off.png", "ax": 0, "ay": 0, "x": 10, "y": 10})";

// The bar, the two popups and the category layouts: room with the top-level categories 1 to 4
// (sub-categories 21, 22 under 2 and 31, 32 under 3; 4 has none), garden with 1001 to 1003
// (1021, 1022 under 1002), the sort orders 1 to 3.
class CategorySortSelectTest : public bnetest::EngineTest {
protected:
    // The base set-up comes first, then the scene, then the files. The selector is not created
    // here but in shown(), so a test can still change the delegate's values before the bar reads
    // them, and the layouts are in place by then.
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        bnetest::writePackSounds(_writable);
        bnetest::writePicture(_package, "common/button/toggle_off.png", 100, 60);
        bnetest::writePicture(_package, "common/button/toggle_on.png", 100, 60);
        // Button 100 opens the sort popup and button 101 the category popup; labels 102 and 103
        // start empty, so any text found in them was put there by the selector. They all hang
        // under node 1000, which is why the tests go through that node to reach them.
        write(CategorySortSelect::BAR_LAYOUT, R"({"width": 750, "height": 90, "parts": [
            {"type": "node", "tag": 1000, "width": 750, "height": 90, "ax": 0, "ay": 0, "x": 0, "y": 0},
            {"type": "button", "tag": 100, "parent": 1000, "imgNormal": "common/button/common_button_ok.png",
             "ax": 0, "ay": 0, "x": 500, "y": 10},
            {"type": "button", "tag": 101, "parent": 1000, "imgNormal": "common/button/common_button_ok.png",
             "ax": 0, "ay": 0, "x": 20, "y": 10},
            {"type": "label", "tag": 102, "parent": 1000, "text": "", "fontSize": 24, "ax": 0, "ay": 0, "x": 30, "y": 20},
            {"type": "label", "tag": 103, "parent": 1000, "text": "", "fontSize": 24, "ax": 0, "ay": 0, "x": 510, "y": 20}]})");
        const std::string frame =
            R"({"type": "image_9patch", "tag": 1000, "imageName": "common/popup/popup_frame.png", "size_width": 600,
                "size_height": 800, "ax": 0.5, "ay": 0.5, "x": 375, "y": 667})";
        write(CategorySortSelect::CATEGORY_POPUP_LAYOUT, R"({"isPopup": 1, "parts": [)" + frame + R"(,
                {"type": "button", "tag": 10000, "imgNormal": "common/button/common_button_ok.png", "ax": 0.5,
                 "ay": 0, "x": 300, "y": 20}]})");
        // The end of this file name is the "sort_suffix" that shown() passes, so the two must
        // change together. Toggle 10000 and the untagged image sit beside the real sort toggles 1
        // to 3 to check that neither is treated as a sort order.
        write("popups/common_parts/avatar_change_sort_item.json",
              R"({"isPopup": 1, "parts": [)" + frame + ",\n" + toggle(1, 10, 600) + ",\n" + toggle(2, 120, 600) +
                  ",\n" + toggle(3, 230, 600) + ",\n" + toggle(10000, 340, 600) + ",\n" + kImageWithoutTag + R"(,
                {"type": "button", "tag": 10021, "imgNormal": "common/button/common_button_ok.png", "ax": 0.5,
                 "ay": 0, "x": 300, "y": 20}]})");
        // The folder is the item type. The number in a sub-category file follows the position of
        // the top-level button, counted from the second one: button 2 leads to sub_category1,
        // button 3 to sub_category2, and button 4 would need a sub_category3, which is left out on
        // purpose for the missing layout case.
        write("json/common_parts/room/node_content.json", toggles({1, 2, 3, 4}, kImageWithoutTag));
        write("json/common_parts/room/sub_category1.json", toggles({21, 22}, kImageWithoutTag));
        write("json/common_parts/room/sub_category2.json", toggles({31, 32}));
        write("json/common_parts/garden/node_content.json", toggles({1001, 1002, 1003}));
        write("json/common_parts/garden/sub_category1.json", toggles({1021, 1022}));
    }
    void write(const std::string& path, const std::string& json) { bnetest::writeFile(_package + path, json); }

    // Creates the selector for the "room" type and adds it to the scene. A failed creation comes
    // back as null without touching the scene, so the caller can assert on it. The delegate is
    // passed by address and belongs to the fixture.
    CategorySortSelect* shown() {
        engine::ValueMap settings;
        settings["height"] = 1200;
        settings["type"] = "room";
        settings["popup_height_adjust"] = 30;
        settings["sort_suffix"] = "item";
        CategorySortSelect* select = CategorySortSelect::create(settings, &list);
        if (select) scene->addChild(select);
        return select;
    }
    // Needs an open category popup, since the pointer is used unchecked. Look the node up again
    // after a tab switch instead of keeping it, because the toggles shown are then those of the
    // other tab.
    static engine::Node* nodeContent(CategorySortSelect* select) {
        return select->getCategoryPopup()->getContentLayer()->getChildByTag(CategorySortSelect::NODE_CONTENT_TAG);
    }
    // The tags of the toggles that are on, among the node's children.
    static std::vector<int> on(engine::Node* node) {
        // A null node gives an empty list, so a test can compare the sub-category node's toggles
        // without first asking whether there is such a node. Tags come in child order.
        std::vector<int> tags;
        if (!node) return tags;
        for (engine::Node* child : node->getChildren())
            if (auto* t = dynamic_cast<ButtonToggle*>(child); t && t->getStatus()) tags.push_back(t->getTag());
        return tags;
    }
    // Selects by type and not by tag, so the untagged image is left out while a toggle with an
    // unusual tag would still be listed.
    static std::vector<int> tags(engine::Node* node) {
        std::vector<int> all;
        if (!node) return all;
        for (engine::Node* child : node->getChildren())
            if (dynamic_cast<ButtonToggle*>(child)) all.push_back(child->getTag());
        return all;
    }
    // Runs the end-of-touch callback directly, so neither position nor overlap with other nodes
    // matters. The cast is to TouchableSprite, which lets the same helper press a decide button. A
    // failed assertion leaves this helper but not the calling test.
    static void tapToggle(engine::Node* node, int tag) {
        auto* button = dynamic_cast<TouchableSprite*>(node ? node->getChildByTag(tag) : nullptr);
        ASSERT_NE(button, nullptr) << tag;
        button->executeTouchEndCallback();
    }
    // Counts the effects still known to the audio engine whose path is the selector's sound; the
    // comparison adds 0 or 1. Call silence() before the action under test, or the sound of opening
    // the popup is counted too.
    static size_t sounds() {
        size_t count = 0;
        for (const auto& state : engine::AudioEngine::getInstance()->getEffectStates())
            count += state.path == CategorySortSelect::SOUND;
        return count;
    }
    static void silence() { engine::AudioEngine::getInstance()->stopAllEffects(); }
    std::string label(CategorySortSelect* select, int tag) {
        auto* bar = select->getChildren().at(0)->getChildByTag(CategorySortSelect::BAR_TAG);
        auto* text = dynamic_cast<engine::Label*>(bar ? bar->getChildByTag(tag) : nullptr);
        return text ? text->getString() : "<none>";
    }

    engine::Scene* scene = nullptr;
    ListDelegate list;
};

} // namespace

// The height of 1200 from the settings becomes the y position, and with a top left anchor the bar
// hangs down from there. The size is that of the bar layout, 750 by 90.
TEST_F(CategorySortSelectTest, TheBarShowsTheDelegatesNamesAndHangsFromItsHeight) {
    CategorySortSelect* select = shown();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(label(select, CategorySortSelect::CATEGORY_LABEL_TAG), "category 2");
    EXPECT_EQ(label(select, CategorySortSelect::SORT_LABEL_TAG), "sort 1");
    EXPECT_EQ(select->getPosition(), Vec2(0, 1200));
    EXPECT_EQ(select->getAnchorPoint(), Vec2::ANCHOR_TOP_LEFT);
    EXPECT_EQ(select->getContentSize(), engine::Size(750, 90));
}

TEST_F(CategorySortSelectTest, TheCategoryPopupShowsTheTopLevelAndTheCurrentSubCategories) {
    const struct {
        int current;
        std::vector<int> topOn;
        std::vector<int> sub; // the sub-category toggles shown (empty: no node)
        std::vector<int> subOn;
    } cases[] = {
        {2, {2}, {21, 22}, {}},                     // a top-level category with sub-categories
        {22, {}, {21, 22}, {22}},                   // a sub-category: its own layout, it alone on
        {32, {}, {31, 32}, {32}}, {1, {1}, {}, {}}, // the first top-level button never gets a sub-category layout
        {4, {4}, {}, {}}, // the toggle itself matches; its layout is missing, so nothing shows
    };
    CategorySortSelect* select = shown();
    auto* categoryButton =
        dynamic_cast<TouchableSprite*>(select->getChildren().at(0)->getChildByTag(1000)->getChildByTag(101));
    ASSERT_NE(categoryButton, nullptr);
    for (const auto& c : cases) {
        // Set directly and not through the setter, so the change log must still be empty after all
        // the cases: opening and closing the popup asks for no change.
        list.category = c.current;
        silence();
        categoryButton->executeTouchEndCallback();
        Popup* popup = select->getCategoryPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(select->getItemType(), "room");
        // The popup is a child of the scene, not of the selector, so it does not leave along with
        // the selector.
        EXPECT_EQ(popup->getParent(), scene);
        EXPECT_FALSE(popup->getCloseButton() && popup->getCloseButton()->isVisible());
        EXPECT_EQ(tags(nodeContent(select)), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(on(nodeContent(select)), c.topOn) << c.current;
        EXPECT_EQ(tags(select->getSubCategoryNode()), c.sub) << c.current;
        EXPECT_EQ(on(select->getSubCategoryNode()), c.subOn) << c.current;
        if (select->getSubCategoryNode()) {
            EXPECT_EQ(select->getSubCategoryNode()->getPosition(), Vec2(0, 1));
        }
        EXPECT_EQ(sounds(), 1u) << c.current;
        engine::Node* decide = popup->getContentLayer()->getChildByTag(CategorySortSelect::CATEGORY_DECIDE_TAG);
        ASSERT_NE(decide, nullptr);
        EXPECT_EQ(decide->getLocalZOrder(), 2);
        // Frames are run before and after the decide button is pressed. The second run lets the
        // popup finish closing, after which the selector must have dropped its pointer, so the
        // next case starts with no popup open.
        runFrames(30);
        dynamic_cast<TouchableSprite*>(decide)->executeTouchEndCallback();
        runFrames(30);
        EXPECT_EQ(select->getCategoryPopup(), nullptr) << "forgotten once it has gone";
    }
    EXPECT_TRUE(list.categoryChanges.empty());
}

TEST_F(CategorySortSelectTest, ThePopupsContentMovesUpByTheAdjustment) {
    CategorySortSelect* select = shown();
    select->changeCategotyBtnCallback(nullptr);
    Popup* category = select->getCategoryPopup();
    ASSERT_NE(category, nullptr);
    // The same layout opened without the selector serves as the reference. Only the difference of
    // 30, the "popup_height_adjust" of shown(), is checked, so the test does not depend on where a
    // popup normally places its content.
    Popup* plain =
        Popup::createFromJsonFile(CategorySortSelect::CATEGORY_POPUP_LAYOUT, true, engine::ValueMap(), false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(category->getContentLayer()->getPositionY(), plain->getContentLayer()->getPositionY() + 30);
}

TEST_F(CategorySortSelectTest, ChoosingTheCurrentCategoryDoesNothing) {
    CategorySortSelect* select = shown();
    select->changeCategotyBtnCallback(nullptr);
    // Opening the popup plays the sound once, so it is cleared here to let the count of 0 below
    // speak for the tap alone.
    silence();
    tapToggle(nodeContent(select), 2);
    EXPECT_TRUE(list.categoryChanges.empty());
    EXPECT_EQ(sounds(), 0u);
    EXPECT_EQ(on(nodeContent(select)), std::vector<int>{2});
}

TEST_F(CategorySortSelectTest, ASubCategoryShownAlreadyOnlyMovesTheOnState) {
    list.category = 21;
    CategorySortSelect* select = shown();
    select->changeCategotyBtnCallback(nullptr);
    engine::Node* sub = select->getSubCategoryNode();
    ASSERT_NE(sub, nullptr);
    silence();
    tapToggle(sub, 22);
    EXPECT_EQ(list.categoryChanges, std::vector<int>{22});
    // The same pointer as before the tap: choosing 22 while 21 and 22 are shown must not rebuild
    // the node, just move the on state from one toggle to the other.
    EXPECT_EQ(select->getSubCategoryNode(), sub);
    EXPECT_EQ(on(sub), std::vector<int>{22});
    EXPECT_EQ(sounds(), 1u);
    EXPECT_EQ(label(select, CategorySortSelect::CATEGORY_LABEL_TAG), "category 22");
}

TEST_F(CategorySortSelectTest, ATopLevelCategoryReplacesOrRemovesTheSubCategories) {
    list.category = 21;
    CategorySortSelect* select = shown();
    select->changeCategotyBtnCallback(nullptr);
    engine::Node* before = select->getSubCategoryNode();
    ASSERT_NE(before, nullptr);
    // Replacing the sub-categories takes this node out of the tree and may drop its last
    // reference. The extra one keeps it valid for the parent check below and is given back right
    // after it.
    before->retain();

    tapToggle(nodeContent(select), 3);
    EXPECT_EQ(list.category, 3);
    EXPECT_EQ(before->getParent(), nullptr);
    EXPECT_EQ(tags(select->getSubCategoryNode()), (std::vector<int>{31, 32}));
    EXPECT_EQ(on(select->getSubCategoryNode()), std::vector<int>{});
    EXPECT_EQ(on(nodeContent(select)), std::vector<int>{3});
    before->release();

    // A top-level category no sub-category layout holds: the node goes.
    tapToggle(nodeContent(select), 1);
    EXPECT_EQ(select->getSubCategoryNode(), nullptr);
    EXPECT_EQ(on(nodeContent(select)), std::vector<int>{1});
    EXPECT_EQ(label(select, CategorySortSelect::CATEGORY_LABEL_TAG), "category 1");
    // 21 is absent because it was written straight into the field; the log holds the two taps
    // alone.
    EXPECT_EQ(list.categoryChanges, (std::vector<int>{3, 1}));
}

TEST_F(CategorySortSelectTest, SwitchingTabsRestoresEachTabsCategory) {
    CategorySortSelect* select = shown();
    // Without an open category popup a switch does nothing.
    select->switchTab(nullptr, 1);
    EXPECT_EQ(select->getTabIndex(), 0);
    EXPECT_TRUE(list.categoryChanges.empty());

    select->changeCategotyBtnCallback(nullptr);
    select->switchTab(nullptr, 1);
    EXPECT_EQ(select->getItemType(), "garden");
    EXPECT_EQ(select->getTabIndex(), 1);
    EXPECT_EQ(tags(nodeContent(select)), (std::vector<int>{1001, 1002, 1003}));
    // No garden toggle carries tag 1, so this value comes from the tab's starting category and not
    // from a button.
    EXPECT_EQ(list.category, 1); // the other tab starts at 1
    tapToggle(nodeContent(select), 1002);
    EXPECT_EQ(tags(select->getSubCategoryNode()), (std::vector<int>{1021, 1022}));

    select->switchTab(nullptr, 0);
    EXPECT_EQ(select->getItemType(), "room");
    EXPECT_EQ(list.category, 2);
    EXPECT_EQ(tags(nodeContent(select)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(on(nodeContent(select)), std::vector<int>{2});
    EXPECT_EQ(tags(select->getSubCategoryNode()), (std::vector<int>{21, 22}));
    EXPECT_EQ(label(select, CategorySortSelect::CATEGORY_LABEL_TAG), "category 2");

    select->switchTab(nullptr, 1);
    EXPECT_EQ(list.category, 1002);
    EXPECT_EQ(on(nodeContent(select)), std::vector<int>{1002});
    // The full trace: 1 from the first switch to garden, 1002 from the tap, 2 restored on the way
    // back to room, 1002 restored on the second visit. Every switch that takes effect thus reports
    // the arriving tab's category to the delegate.
    EXPECT_EQ(list.categoryChanges, (std::vector<int>{1, 1002, 2, 1002}));
}

TEST_F(CategorySortSelectTest, ASwitchAfterThePopupHasGoneDoesNothing) {
    CategorySortSelect* select = shown();
    select->changeCategotyBtnCallback(nullptr);
    // Closes the popup without a sender, as a press on the decide button would. After the frames
    // both the popup and the sub-category pointers are null, and the switch that follows must
    // leave the tab index at 0.
    select->decideCategory(nullptr);
    runFrames(30);
    EXPECT_EQ(select->getCategoryPopup(), nullptr);
    EXPECT_EQ(select->getSubCategoryNode(), nullptr);
    select->switchTab(nullptr, 1);
    EXPECT_EQ(select->getTabIndex(), 0);
}

TEST_F(CategorySortSelectTest, TheSortPopupMovesTheOnStateAndTheLabel) {
    CategorySortSelect* select = shown();
    auto* sortButton =
        dynamic_cast<TouchableSprite*>(select->getChildren().at(0)->getChildByTag(1000)->getChildByTag(100));
    ASSERT_NE(sortButton, nullptr);
    sortButton->executeTouchEndCallback();
    Popup* popup = select->getSortPopup();
    ASSERT_NE(popup, nullptr);
    // Kept for the whole test, as choosing a sort order changes the toggles in place and leaves
    // the popup open.
    engine::Node* content = popup->getContentLayer();
    // 10000 and -1 are no sort buttons: 10000 is left as it was.
    EXPECT_EQ(on(content), std::vector<int>{1});
    EXPECT_EQ(content->getChildByTag(CategorySortSelect::SORT_DECIDE_TAG)->getLocalZOrder(), 2);

    silence();
    tapToggle(content, 1);
    EXPECT_TRUE(list.sortChanges.empty());
    EXPECT_EQ(sounds(), 0u);
    tapToggle(content, 3);
    EXPECT_EQ(list.sortChanges, std::vector<int>{3});
    EXPECT_EQ(on(content), std::vector<int>{3});
    EXPECT_EQ(sounds(), 1u);
    EXPECT_EQ(label(select, CategorySortSelect::SORT_LABEL_TAG), "sort 3");
    // This toggle can be pressed, but its tag is no sort order, so the delegate's log must stay as
    // it was.
    tapToggle(content, 10000);
    EXPECT_EQ(list.sortChanges, std::vector<int>{3});

    runFrames(30);
    tapToggle(content, CategorySortSelect::SORT_DECIDE_TAG);
    runFrames(30);
    EXPECT_EQ(select->getSortPopup(), nullptr);
}

TEST_F(CategorySortSelectTest, APopupOutlivingItsSelectorDoesNotReachIt) {
    CategorySortSelect* select = shown();
    select->changeCategotyBtnCallback(nullptr);
    Popup* popup = select->getCategoryPopup();
    // Keeps the popup usable through its closing, when the scene lets go of it.
    popup->retain();
    runFrames(30);
    // The selector may be destroyed from here on, so its pointer is not used again. The popup must
    // have lost its delegate by the next frame, or hiding it would call back into an object that
    // is gone.
    select->removeFromParent();
    runFrames(1);
    EXPECT_EQ(popup->getDelegate(), nullptr);
    popup->hide();
    runFrames(30);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}
