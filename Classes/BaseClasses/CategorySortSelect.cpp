/*
 * Runs a bar with two buttons that open a category popup and a sort popup. The toggles in the
 * popups carry their category or sort number as tag; a tap writes that number to the delegate, and
 * the marks and labels are then redrawn from what the delegate returns. The popups are not owned:
 * popupRemoved clears the pointers, and the destructor detaches from popups still open. _itemType
 * is part of the content file names, so it has to be set before _addNodeContent or showSubCatgory
 * runs.
 */
#include "CategorySortSelect.h"

#include <cstdio>
#include <new>

#include "BaseClasses/Buttons/ButtonToggle.h"
#include "BaseClasses/Popup.h"
#include "BaseClasses/UIGenerator.h"
#include "UtilClasses/SoundManager.h"
#include "engine/Label.h"

namespace {

constexpr int kNotASortButtonTag = 10000;

// The pattern must hold exactly one %s. A result of more than 511 characters is cut, as snprintf
// keeps the last byte for the terminator.
std::string format(const char* pattern, const std::string& text) {
    char path[512];
    std::snprintf(path, sizeof path, pattern, text.c_str());
    return path;
}

// Calls function with each toggle among the node's children, in order.
template <class F> void forEachToggle(engine::Node* node, F function) {
    // Lets callers pass _nodeContent() unchecked, which is null while no category popup is open.
    if (!node) return;
    for (engine::Node* child : node->getChildren())
        if (auto* toggle = dynamic_cast<ButtonToggle*>(child)) function(toggle);
}

// Adds to the present y, so a second call on the same popup would shift it again; each popup gets
// one call, right after it is made.
void moveUp(Popup* popup, int points) {
    engine::Node* content = popup->getContentLayer();
    if (content) content->setPositionY(content->getPositionY() + static_cast<float>(points));
}

} // namespace

CategorySortSelect* CategorySortSelect::create(const engine::ValueMap& settings, CategorySortSelectDelegate* delegate) {
    // The nothrow form gives null instead of an exception, and deleting null below does nothing,
    // so both failures take the same way out.
    auto* select = new (std::nothrow) CategorySortSelect();
    if (select && select->init(settings, delegate)) {
        select->autorelease();
        return select;
    }
    delete select;
    return nullptr;
}

CategorySortSelect::CategorySortSelect() = default;

CategorySortSelect::~CategorySortSelect() {
    // The popups outlive the selector in the scene: they must not tell it they have gone.
    if (_categoryPopup) _categoryPopup->setDelegate(nullptr);
    if (_sortPopup) _sortPopup->setDelegate(nullptr);
}

bool CategorySortSelect::init(const engine::ValueMap& settings, CategorySortSelectDelegate* delegate) {
    if (!engine::Node::init()) return false;
    // Kept as a copy because the popup settings are read long after init, at each tap on a bar
    // button.
    _settings = settings;
    _delegate = delegate;

    // A layout that cannot be loaded does not fail init: the selector then has no bar, and the
    // null labels are skipped when the text is updated.
    UIGenerator* layout = UIGenerator::create(BAR_LAYOUT, engine::ValueMap(), false);
    if (layout) {
        addChild(layout);
        setContentSize(layout->getContentSize());
    }
    setAnchorPoint(engine::Vec2::ANCHOR_TOP_LEFT);
    setPosition(engine::Vec2(0, _settings.at("height").asFloat()));

    _barNode = layout ? layout->getChildByTag(BAR_TAG) : nullptr;
    if (_barNode) {
        _categoryLabel = dynamic_cast<engine::Label*>(_barNode->getChildByTag(CATEGORY_LABEL_TAG));
        _sortLabel = dynamic_cast<engine::Label*>(_barNode->getChildByTag(SORT_LABEL_TAG));
        if (auto* button = dynamic_cast<TouchableSprite*>(_barNode->getChildByTag(CATEGORY_BUTTON_TAG)))
            button->setTouchEndCallback([this](engine::Ref* sender) { changeCategotyBtnCallback(sender); });
        if (auto* button = dynamic_cast<TouchableSprite*>(_barNode->getChildByTag(SORT_BUTTON_TAG)))
            button->setTouchEndCallback([this](engine::Ref* sender) { changeSortBtnCallback(sender); });
    }
    updateLabelText();
    return true;
}

void CategorySortSelect::updateLabelText() {
    if (!_delegate) return;
    if (_categoryLabel) _categoryLabel->setString(_delegate->getSelectedCategoryName());
    if (_sortLabel) _sortLabel->setString(_delegate->getSelectedSortName());
}

void CategorySortSelect::updateTabButtons() {
    for (ButtonToggle* button : _tabButtons) button->setStatus(button->getTag() == _tabIndex);
}

bool CategorySortSelect::isTopLevelCategory(int category) {
    return (category >= 1 && category <= 4) || (category >= 1001 && category <= 1003);
}

// ---- the category popup ----

void CategorySortSelect::changeCategotyBtnCallback(engine::Ref* /*sender*/) {
    _itemType = _settings.at("type").asString();
    Popup* popup = _createPopup(CATEGORY_POPUP_LAYOUT);
    if (!popup) return;
    _categoryPopup = popup;
    // The old pointer belonged to an earlier popup; showSubCatgory sets it again only if it finds
    // a matching file.
    _subCategoryNode = nullptr;
    popup->hideCloseButton();
    moveUp(popup, _settings.at("popup_height_adjust").asInt());
    popup->show();

    // Has to come before showSubCatgory, which counts the toggles of this content to number the
    // sub-category files.
    _addNodeContent();
    showSubCatgory(_delegate->getSelectedCategory());
    const int current = _delegate->getSelectedCategory();
    forEachToggle(_nodeContent(), [&](ButtonToggle* toggle) {
        // Captured by value, so the callback passes on the category number without looking at the
        // sender.
        const int tag = toggle->getTag();
        toggle->setTouchEndCallback([this, tag](engine::Ref* sender) { categoryBtnClicked(sender, tag); });
        toggle->setStatus(toggle->getTag() == current);
    });

    engine::Node* content = popup->getContentLayer();
    if (auto* decide =
            dynamic_cast<TouchableSprite*>(content ? content->getChildByTag(CATEGORY_DECIDE_TAG) : nullptr)) {
        content->reorderChild(decide, 2);
        decide->setTouchEndCallback([this](engine::Ref* sender) { decideCategory(sender); });
    }
}

// Finds the top-level toggle that holds the category and shows its sub-categories. The toggle's
// position, not its tag, numbers the file: with toggles tagged 1, 2 and 3 and category 2, position
// 0 is passed over, and position 1 loads sub_category1.json and matches by the toggle's own tag. A
// sub-category matches when the loaded file has a child with its tag. The first toggle has no
// sub-categories and is never tested.
void CategorySortSelect::showSubCatgory(int category) {
    int position = 0;
    bool found = false;
    forEachToggle(_nodeContent(), [&](ButtonToggle* toggle) {
        // forEachToggle cannot be stopped early, so the toggles after a match are passed over
        // here.
        if (found) return;
        if (position != 0) {
            UIGenerator* sub = UIGenerator::create(_subCategoryPath(position), engine::ValueMap(), false);
            if ((sub && sub->getChildByTag(category)) || toggle->getTag() == category) {
                displaySubCategoryPopup(position, category);
                found = true;
            }
        }
        ++position;
    });
    _playSound();
}

void CategorySortSelect::displaySubCategoryPopup(int position, int category) {
    // Loads the file afresh; the instance showSubCatgory created served only to look for the tag.
    UIGenerator* sub = UIGenerator::create(_subCategoryPath(position), engine::ValueMap(), false);
    if (!sub || !_categoryPopup) return;
    _subCategoryNode = sub;
    for (engine::Node* child : sub->getChildren()) {
        auto* toggle = dynamic_cast<ButtonToggle*>(child);
        // A toggle without a tag stands for no category, so it gets no callback.
        if (!toggle || toggle->getTag() == NO_TAG) continue;
        const int tag = toggle->getTag();
        toggle->setTouchEndCallback([this, tag](engine::Ref* sender) { categoryBtnClicked(sender, tag); });
        if (toggle->getTag() == category) toggle->setStatus(true);
    }
    sub->setPosition(engine::Vec2(0, 1));
    _categoryPopup->addPart(sub);
}

// A tap on the current category ends at once, without sound. Otherwise the delegate is told first,
// since the sub-category row, the marks and the labels are all read back from it.
void CategorySortSelect::categoryBtnClicked(engine::Ref* /*sender*/, int category) {
    if (category == _delegate->getSelectedCategory()) return;
    _delegate->setSelectedCategory(category);
    adjustSubCategoryPopup();
    // Top-level marks move only for a top-level choice. Choosing 3 marks the toggle tagged 3;
    // choosing a sub-category such as 12 leaves the marks on the category above it.
    if (isTopLevelCategory(category)) {
        const int current = _delegate->getSelectedCategory();
        forEachToggle(_nodeContent(), [&](ButtonToggle* toggle) { toggle->setStatus(toggle->getTag() == current); });
    }
    _playSound();
    updateLabelText();
}

// Keeps the row of sub-categories when the current category is one of its buttons and only moves
// the mark; otherwise the row is removed and the one that fits is looked up.
void CategorySortSelect::adjustSubCategoryPopup() {
    const int current = _delegate->getSelectedCategory();
    if (_subCategoryNode) {
        bool matched = false;
        for (engine::Node* child : _subCategoryNode->getChildren()) {
            auto* toggle = dynamic_cast<ButtonToggle*>(child);
            if (!toggle || toggle->getTag() == NO_TAG) continue;
            toggle->setStatus(toggle->getTag() == current);
            // The loop goes on after a match, because the remaining toggles still have to be
            // switched off.
            matched = matched || toggle->getTag() == current;
        }
        if (matched) return;
        _subCategoryNode->removeFromParent();
        // Cleared before the lookup, which may find no file and would otherwise leave a pointer to
        // the removed node.
        _subCategoryNode = nullptr;
    }
    showSubCatgory(current);
}

// The delegate already has the choice from the tap, so this just hides. The pointer stays set
// until popupRemoved is called.
void CategorySortSelect::decideCategory(engine::Ref* /*sender*/) {
    if (_categoryPopup) _categoryPopup->hide();
}

// ---- the sort popup ----

void CategorySortSelect::changeSortBtnCallback(engine::Ref* /*sender*/) {
    // A suffix of "item" gives popups/common_parts/avatar_change_sort_item.json.
    Popup* popup = _createPopup(format(SORT_POPUP_FORMAT, _settings.at("sort_suffix").asString()));
    if (!popup) return;
    _sortPopup = popup;
    popup->hideCloseButton();
    moveUp(popup, _settings.at("popup_height_adjust").asInt());
    popup->show();
    adjustSortPopup(true);

    engine::Node* content = popup->getContentLayer();
    if (auto* decide = dynamic_cast<TouchableSprite*>(content ? content->getChildByTag(SORT_DECIDE_TAG) : nullptr)) {
        content->reorderChild(decide, 2);
        decide->setTouchEndCallback([this](engine::Ref* sender) { decideSort(sender); });
    }
}

// Marks the toggle of the current sort. Callbacks are bound only when the popup opens: later calls
// come from sortBtnClicked, which itself runs inside one of these callbacks.
void CategorySortSelect::adjustSortPopup(bool bind) {
    engine::Node* content = _sortPopup ? _sortPopup->getContentLayer() : nullptr;
    if (!content) return;
    const int current = _delegate->getSelectedSort();
    for (engine::Node* child : content->getChildren()) {
        // The sort layouts tag what is no sort button -1 or 10000.
        if (child->getTag() == NO_TAG || child->getTag() == kNotASortButtonTag) continue;
        auto* toggle = dynamic_cast<ButtonToggle*>(child);
        if (!toggle) continue;
        if (bind)
            toggle->setTouchEndCallback(
                [this, tag = toggle->getTag()](engine::Ref* sender) { sortBtnClicked(sender, tag); });
        toggle->setStatus(toggle->getTag() == current);
    }
}

void CategorySortSelect::sortBtnClicked(engine::Ref* /*sender*/, int sort) {
    if (sort == _delegate->getSelectedSort()) return;
    // Set before the marks and labels are redrawn, as both ask the delegate for the current sort.
    _delegate->setSelectedSort(sort);
    _playSound();
    adjustSortPopup(false);
    updateLabelText();
}

void CategorySortSelect::decideSort(engine::Ref* /*sender*/) {
    if (_sortPopup) _sortPopup->hide();
}

// ---- tabs ----

void CategorySortSelect::switchTab(engine::Ref* /*sender*/, int tabIndex) {
    if (!_categoryPopup) return;
    _tabIndex = tabIndex;
    // Index 0 is "room", every other index "garden". It must be set before the new content is
    // loaded, as it chooses the folder.
    _itemType = tabIndex == 0 ? "room" : "garden";
    // The old content goes first, since the new one gets the same tag and _nodeContent looks it up
    // by that tag.
    if (engine::Node* old = _nodeContent()) old->removeFromParent();
    if (_subCategoryNode) {
        _subCategoryNode->removeFromParent();
        _subCategoryNode = nullptr;
    }
    _addNodeContent();
    // The delegate still holds the category of the tab being left, so the remembered one is passed
    // here and used for the marks below.
    showSubCatgory(_otherTabCategory);
    forEachToggle(_nodeContent(), [&](ButtonToggle* toggle) {
        const int tag = toggle->getTag();
        toggle->setTouchEndCallback([this, tag](engine::Ref* sender) { categoryBtnClicked(sender, tag); });
        toggle->setStatus(toggle->getTag() == _otherTabCategory);
    });
    const int remembered = _delegate->getSelectedCategory();
    _delegate->setSelectedCategory(_otherTabCategory);
    updateLabelText();
    _otherTabCategory = remembered;
    updateTabButtons();
}

// ---- popups ----

void CategorySortSelect::popupRemoved(Popup* popup) {
    if (popup == _categoryPopup) {
        _categoryPopup = nullptr;
        // The sub-category row was part of this popup, so its pointer must not outlive it.
        _subCategoryNode = nullptr;
    }
    if (popup == _sortPopup) _sortPopup = nullptr;
}

Popup* CategorySortSelect::_createPopup(const std::string& path) {
    Popup* popup = Popup::createFromJsonFile(path, true, engine::ValueMap(), false);
    if (!popup) return nullptr;
    popup->setDelegate(this);
    return popup;
}

// Looked up by tag at each call instead of being stored, so there is no pointer to reset when the
// content is replaced or the popup goes.
engine::Node* CategorySortSelect::_nodeContent() const {
    engine::Node* content = _categoryPopup ? _categoryPopup->getContentLayer() : nullptr;
    return content ? content->getChildByTag(NODE_CONTENT_TAG) : nullptr;
}

void CategorySortSelect::_addNodeContent() {
    UIGenerator* node = UIGenerator::create(format(NODE_CONTENT_FORMAT, _itemType), engine::ValueMap(), false);
    if (!node || !_categoryPopup) return;
    node->setTag(NODE_CONTENT_TAG);
    _categoryPopup->addPart(node);
}

// Position 2 with type "garden" gives json/common_parts/garden/sub_category2.json.
std::string CategorySortSelect::_subCategoryPath(int position) const {
    char path[512];
    std::snprintf(path, sizeof path, SUB_CATEGORY_FORMAT, _itemType.c_str(), position);
    return path;
}

void CategorySortSelect::_playSound() { SoundManager::getInstance()->playEffectWithFilePath(SOUND, -2); }
