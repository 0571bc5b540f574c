#pragma once

// The bar above a list of avatar items that shows the current category and sort and lets the
// player change both in popups: the category popup holds the top-level categories of the item
// type ("room" or "garden") and, below them, the sub-categories of the top-level category that
// holds the current one; the sort popup the sort orders. The list's delegate keeps the current
// values. Every look comes from a layout file. Main thread only.
//
// Settings: "height" (the y of the selector's top left corner), "type" (the item type, read when
// the category popup opens), "popup_height_adjust" (points added to the y of each popup's
// content), "sort_suffix" (chooses the sort popup's file).

#include <string>
#include <vector>

#include "BaseClasses/CategorySortSelectDelegate.h"
#include "BaseClasses/PopupDelegate.h"
#include "engine/Node.h"
#include "engine/Value.h"

class ButtonToggle;
class Popup;

namespace engine {
class Label;
class Ref;
} // namespace engine

class CategorySortSelect : public engine::Node, public PopupDelegate {
public:
    static constexpr const char* BAR_LAYOUT = "layout/shop/avatar/category_sort.json";
    static constexpr const char* CATEGORY_POPUP_LAYOUT = "popups/common_parts/avatar_change_category.json";
    static constexpr const char* NODE_CONTENT_FORMAT = "json/common_parts/%s/node_content.json";
    static constexpr const char* SUB_CATEGORY_FORMAT = "json/common_parts/%s/sub_category%d.json";
    static constexpr const char* SORT_POPUP_FORMAT = "popups/common_parts/avatar_change_sort_%s.json";
    static constexpr const char* SOUND = "common/sound/SE/yf_SE2001_buttonplus.mp3";
    static constexpr int BAR_TAG = 1000;
    static constexpr int SORT_BUTTON_TAG = 100;
    static constexpr int CATEGORY_BUTTON_TAG = 101;
    static constexpr int CATEGORY_LABEL_TAG = 102;
    static constexpr int SORT_LABEL_TAG = 103;
    static constexpr int CATEGORY_DECIDE_TAG = 10000;
    static constexpr int SORT_DECIDE_TAG = 10021;
    static constexpr int NODE_CONTENT_TAG = 12345;
    static constexpr int NO_TAG = -1;

    // Null when init fails.
    static CategorySortSelect* create(const engine::ValueMap& settings, CategorySortSelectDelegate* delegate);

    CategorySortSelect();
    ~CategorySortSelect() override;

    using engine::Node::init;
    // False only when the node does not initialise.
    virtual bool init(const engine::ValueMap& settings, CategorySortSelectDelegate* delegate);

    void updateLabelText();
    void updateTabButtons();
    // Shows the other tab's item type in the open category popup and restores the category that
    // was current there. Nothing without an open category popup.
    void switchTab(engine::Ref* sender, int tabIndex);

    void changeCategotyBtnCallback(engine::Ref* sender);
    void changeSortBtnCallback(engine::Ref* sender);
    void categoryBtnClicked(engine::Ref* sender, int category);
    void sortBtnClicked(engine::Ref* sender, int sort);
    void decideCategory(engine::Ref* sender);
    void decideSort(engine::Ref* sender);

    // The open popups forget themselves when they have gone.
    void popupRemoved(Popup* popup) override;

    // 1 to 4 and 1001 to 1003.
    static bool isTopLevelCategory(int category);

    const std::string& getItemType() const { return _itemType; }
    int getTabIndex() const { return _tabIndex; }
    Popup* getCategoryPopup() const { return _categoryPopup; }
    Popup* getSortPopup() const { return _sortPopup; }
    engine::Node* getSubCategoryNode() const { return _subCategoryNode; }

protected:
    void showSubCatgory(int category);
    void displaySubCategoryPopup(int position, int category);
    void adjustSubCategoryPopup();
    void adjustSortPopup(bool bind);

private:
    Popup* _createPopup(const std::string& path);
    engine::Node* _nodeContent() const;
    void _addNodeContent();
    std::string _subCategoryPath(int position) const;
    static void _playSound();

    engine::ValueMap _settings;
    CategorySortSelectDelegate* _delegate = nullptr; // not owned
    std::string _itemType;
    int _tabIndex = 0;
    int _otherTabCategory = 1;
    engine::Node* _barNode = nullptr; // children of the layout
    engine::Label* _categoryLabel = nullptr;
    engine::Label* _sortLabel = nullptr;
    Popup* _categoryPopup = nullptr;          // in the running scene, not owned
    engine::Node* _subCategoryNode = nullptr; // in the category popup
    Popup* _sortPopup = nullptr;
    std::vector<ButtonToggle*> _tabButtons;
};
