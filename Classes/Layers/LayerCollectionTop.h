#pragma once

// The collection top (LayerType 336): a top page with two plates (characters, world view) and
// the two category pages they open, each a vertical scroll view of buttons that leave for the
// library pages, the story list or the world-view screens. The screen argument
// "targetCategoryType" (its integer value; 1 characters, 2 world view) picks the page shown once
// the screen has entered. Main thread.

#include <string>

#include "BaseClasses/BaseLayerMain.h"
#include "BaseClasses/TitleHeaderDelegate.h"
#include "engine/Value.h"

class TNXButton;
class TitleHeader;

namespace engine {
class ScrollView;
}

class LayerCollectionTop : public BaseLayerMain, public TitleHeaderDelegate {
public:
    enum CategoryTypeTag : int {
        TOP = 0,
        CHARACTER = 1,
        WORLD_VIEW = 2,
    };

    static constexpr int TAG_SCROLL_VIEW = 1001;
    static constexpr int TAG_CONTAINER = 1002;
    static constexpr const char* KEY_TARGET_CATEGORY_TYPE = "targetCategoryType";
    static constexpr const char* BUTTON_SHEET = "collection/toppage/collection_top_button_atlas.plist";
    static constexpr const char* BEFORE_ROUTE = "collection_character_category";

    static LayerCollectionTop* createWithArguments(engine::ValueMap& args, SceneMain* scene);
    // The way back of the world-view screens: the collection top on its world-view page, as the
    // only screen of the scene (nothing without one).
    static void openWorldViewCategory(SceneMain* scene);

    bool initWithArguments(engine::ValueMap& args, SceneMain* scene) override;
    void onEnterTransitionDidFinish() override;
    void didFinishTransitionLayerAnimation(bool arriving) override;
    void didFinishTransitionLayer(bool arriving) override;
    // From a category page back to the top page; nothing on the top page.
    void touchedOnBackButtonForTitleHeader() override;

    // The plates: the sender's tag is the page to show.
    void touchedOnEachCategoryButton(engine::Ref* sender);
    // Only 1 and 2 are category pages.
    void changeToLayoutOfSpecifiedCategoryType(CategoryTypeTag type);

    void createCollectionTopItems();
    void createCharacterCategoryItems();
    void createWorldViewCategoryItems();
    TNXButton* createItemBaseButton(const std::string& frameName, bool touchEnabled);
    engine::ScrollView* createBaseScrollView(engine::Node* container, float contentHeight);
    float getOptimizedScrollViewHeight(int count) const;

    CategoryTypeTag getCategoryType() const { return _categoryType; }
    // The node of a page, null for any other value.
    engine::Node* getPageNode(CategoryTypeTag type) const;
    TitleHeader* getTitleHeader() const { return _titleHeader; }
    float getAreaHeight() const { return _areaHeight; }

private:
    struct Target {
        const char* frame;
        BaseLayerMain::LayerType layerType;
    };
    // The two-column grid of a category page, in a scroll view added to the page node.
    void _createCategoryItems(engine::Node* page, const Target* targets, int count, bool withBeforeRoute);
    // Hidden or shown, at its top, its buttons off or on.
    void _setPageShown(engine::Node* page, bool shown);

    CategoryTypeTag _categoryType = TOP;
    engine::Node* _topNode = nullptr; // children of the screen
    engine::Node* _characterNode = nullptr;
    engine::Node* _worldViewNode = nullptr;
    TitleHeader* _titleHeader = nullptr; // a child of the screen
    float _areaHeight = 0;
    float _itemHeight = 0;
    float _itemGap = 0;
};
