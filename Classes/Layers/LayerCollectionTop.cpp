/*
 * Builds a screen of three sibling page nodes, all created up front, and moves between them by
 * switching visibility and button touch instead of rebuilding. Init measures the title header
 * first, since the resulting area height sizes the scroll views and spaces the buttons, then loads
 * the button sheet and runs the three builders. A plate tap, or a target category in the
 * arguments, goes through changeToLayoutOfSpecifiedCategoryType, and the header's back button
 * undoes that. _categoryType records which page is wanted. The buttons on the category pages ask
 * the parent scene to replace this layer with another screen.
 */
#include "LayerCollectionTop.h"

#include <algorithm>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/TitleHeader.h"
#include "Layers/GlobalMenu.h"
#include "Layers/SceneMain.h"
#include "engine/ScrollView.h"
#include "engine/SpriteFrameCache.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

const char* const kBackground = "common/background/common_background_1.jpg";
const char* const kTopTitle = "COLLECTION TOP";
const char* const kCharacterTitle = "COLLECTION";
const char* const kWorldViewTitle = "世界觀";
// The global menu's height below the pages, and the full working height they are laid out for.
constexpr float kMenuHeight = 110;
constexpr float kFullHeight = 1314;
constexpr float kDesignWidth = 750;
constexpr int kHeaderZOrder = 50;
constexpr BaseLayerMain::LayerType kCollectionTopType = 336;
constexpr int kCategoryButtonZOrder = 20;

// Index i becomes tag i + 1 in createCollectionTopItems, so the order must follow CategoryTypeTag:
// entry 0 opens CHARACTER (1), entry 1 opens WORLD_VIEW (2).
const char* const kPlates[] = {"collection/toppage/collection_character_plate.png",
                               "collection/toppage/collection_world_plate.png"};

// A page of the screen, at its origin.
engine::Node* addPage(BaseLayerMain* screen, bool visible) {
    engine::Node* page = engine::Node::create();
    page->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    page->setPosition(Vec2::ZERO);
    page->setVisible(visible);
    screen->addChild(page, 0);
    return page;
}

} // namespace

LayerCollectionTop* LayerCollectionTop::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerCollectionTop>(
        [&](LayerCollectionTop* layer) { return layer->initWithArguments(args, scene); });
}

// The category travels as an ordinary screen argument: initWithArguments of the new screen stores
// it, and the page changes once that screen has entered.
void LayerCollectionTop::openWorldViewCategory(SceneMain* scene) {
    if (!scene) return;
    scene->replaceLayerAsRootLayer(kCollectionTopType, {{KEY_TARGET_CATEGORY_TYPE, Value(int(WORLD_VIEW))}}, true,
                                   SceneMain::TRANSITION_FADE_OUT);
}

bool LayerCollectionTop::initWithArguments(engine::ValueMap& args, SceneMain* scene) {
    if (!BaseLayerMain::initWithArguments(args, scene)) return false;
    setBackground(kBackground, Vec2::ZERO);
    _titleHeader = TitleHeader::create(kTopTitle, this);
    _titleHeader->hideBackButton();
    addChild(_titleHeader, kHeaderZOrder);
    // What the header and the menu leave: with a header 100 high, 1314 - 100 - 110 = 1104. It
    // comes from the full working height, not the real screen height, and the builders below read
    // it, so it has to be set before them.
    _areaHeight = kFullHeight - _titleHeader->getTitleHeaderSize().height - kMenuHeight;
    // The buttons are made from frame names, so their sheet has to be loaded before the builders
    // run.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(BUTTON_SHEET);

    createCollectionTopItems();
    createCharacterCategoryItems();
    createWorldViewCategoryItems();

    auto target = args.find(KEY_TARGET_CATEGORY_TYPE);
    if (target != args.end()) {
        const int type = target->second.asInt();
        // Only the wish is stored here; the top page stays visible until
        // onEnterTransitionDidFinish. Any other value, such as 0 or 7, leaves TOP.
        if (type == CHARACTER || type == WORLD_VIEW) _categoryType = static_cast<CategoryTypeTag>(type);
    }
    return true;
}

void LayerCollectionTop::onEnterTransitionDidFinish() {
    BaseLayerMain::onEnterTransitionDidFinish();
    GlobalMenu::getInstance()->show();
    if (_categoryType != TOP) changeToLayoutOfSpecifiedCategoryType(_categoryType);
}

void LayerCollectionTop::didFinishTransitionLayerAnimation(bool arriving) {
    BaseLayerMain::didFinishTransitionLayerAnimation(arriving);
    if (arriving) GlobalMenu::getInstance()->changeEnableOfAllButtons(true);
}

// Does the same as didFinishTransitionLayerAnimation, so the menu buttons come back on whichever
// of the two hooks reports the arrival.
void LayerCollectionTop::didFinishTransitionLayer(bool arriving) {
    BaseLayerMain::didFinishTransitionLayer(arriving);
    if (arriving) GlobalMenu::getInstance()->changeEnableOfAllButtons(true);
}

// ---- Pages ----

engine::Node* LayerCollectionTop::getPageNode(CategoryTypeTag type) const {
    switch (type) {
    case TOP: return _topNode;
    case CHARACTER: return _characterNode;
    case WORLD_VIEW: return _worldViewNode;
    }
    return nullptr;
}

// Hidden pages stay children of the screen, which is why touch is switched along with visibility.
// The buttons are looked for among the direct children of the scroll view's container; one nested
// deeper would keep its touch state.
void LayerCollectionTop::_setPageShown(engine::Node* page, bool shown) {
    page->setVisible(shown);
    auto* view = dynamic_cast<engine::ScrollView*>(page->getChildByTag(TAG_SCROLL_VIEW));
    if (!view) return;
    // A page does not remember how far it was scrolled: the offset is reset both on hiding and on
    // showing.
    view->setContentOffset(view->minContainerOffset(), false);
    for (engine::Node* child : view->getContainer()->getChildren())
        if (auto* button = dynamic_cast<TNXButton*>(child)) button->setTouchEnable(shown);
}

// Expects the top page to be the one on display, as that is the page it hides. TOP and unknown
// values return before anything is touched; the way to the top page is the back button.
void LayerCollectionTop::changeToLayoutOfSpecifiedCategoryType(CategoryTypeTag type) {
    if (type != CHARACTER && type != WORLD_VIEW) return;
    _setPageShown(_topNode, false);
    _titleHeader->setTitle(type == CHARACTER ? kCharacterTitle : kWorldViewTitle);
    _categoryType = type;
    _setPageShown(getPageNode(type), true);
    _titleHeader->showBackButton();
}

void LayerCollectionTop::touchedOnBackButtonForTitleHeader() {
    if (_categoryType != CHARACTER && _categoryType != WORLD_VIEW) return;
    // Has to come before _categoryType is reset, because the page to hide is looked up by it.
    _setPageShown(getPageNode(_categoryType), false);
    _titleHeader->setTitle(kTopTitle);
    _categoryType = TOP;
    _setPageShown(_topNode, true);
    _titleHeader->hideBackButton();
}

void LayerCollectionTop::touchedOnEachCategoryButton(engine::Ref* sender) {
    // A tag that names no category passes the cast and is turned away by the method called; a
    // sender that is not a node is ignored.
    if (auto* node = dynamic_cast<engine::Node*>(sender))
        changeToLayoutOfSpecifiedCategoryType(static_cast<CategoryTypeTag>(node->getTag()));
}

// ---- Builders ----

TNXButton* LayerCollectionTop::createItemBaseButton(const std::string& frameName, bool touchEnabled) {
    TNXButton* button = TNXButton::createWithSpriteFrameName(frameName, 0);
    // The builders skip a button that could not be made, and the others keep their places, which
    // depend on the index alone.
    if (!button) return nullptr;
    // With this anchor the builders give the button's left edge as x and its top edge as y.
    button->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    button->setIsColorTouchEffectValid(false);
    button->setTouchEnable(touchEnabled);
    return button;
}

engine::ScrollView* LayerCollectionTop::createBaseScrollView(engine::Node* container, float contentHeight) {
    const engine::Size& size = getAdjustedSize();
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(size.width, _areaHeight), container);
    view->setPosition(0, kMenuHeight);
    // _setPageShown finds the view by this tag; without it a page would change visibility but keep
    // its scroll offset and the touch state of its buttons.
    view->setTag(TAG_SCROLL_VIEW);
    view->setBounceable(false);
    view->setDirection(engine::ScrollView::Direction::VERTICAL);
    view->setContentSize(engine::Size(size.width, contentHeight));
    // Has to follow setContentSize, because the lowest offset is worked out from the content's
    // size.
    view->setContentOffset(view->minContainerOffset(), false);
    return view;
}

void LayerCollectionTop::createCollectionTopItems() {
    _topNode = addPage(this, true);
    const engine::Size& size = getAdjustedSize();
    const float headerHeight = _titleHeader->getTitleHeaderSize().height;
    engine::Node* container = engine::Node::create();
    container->setTag(TAG_CONTAINER);
    float lastHeight = 0;
    for (int i = 0; i < 2; ++i) {
        TNXButton* plate = createItemBaseButton(kPlates[i], true);
        if (!plate) continue;
        const engine::Size plateSize = plate->getContentSize();
        // The spare height is split evenly above and below the plate: one 600 high in an area of
        // 1104 gets 252 under it and its top edge at 852. A screen shorter than 1314 counts from
        // its own height, less 20, the header and the menu.
        const float offset = size.height >= kFullHeight
                                 ? (_areaHeight - plateSize.height) / 2
                                 : (size.height - 20 - headerHeight - kMenuHeight - plateSize.height) / 2;
        // The width the two plates leave is cut into three equal gaps: at 750 wide with plates of
        // 300 each gap is 50, so x is 50 and then 400.
        const float x = (size.width - 2 * plateSize.width) * float(i + 1) / 3 + plateSize.width * float(i);
        plate->setPosition(x, plateSize.height + offset);
        plate->setTag(i + 1);
        plate->setTouchEndCallback([this](engine::Ref* sender) { touchedOnEachCategoryButton(sender); });
        container->addChild(plate);
        lastHeight = plateSize.height;
    }
    // The content is at least as tall as the view, so plates lower than the area leave nothing to
    // scroll. With no plate made, lastHeight stays 0 and the area decides.
    _topNode->addChild(createBaseScrollView(container, std::max(_areaHeight, lastHeight)));
}

void LayerCollectionTop::createCharacterCategoryItems() {
    // The place in the array is the place in the grid, left then right, row by row, so the fifth
    // entry stands alone at the left of row 3.
    static const Target targets[] = {
        {"collection_saved_stories_btn.png", 342}, {"collection_still_btn.png", 343},
        {"collection_partner_cards_btn.png", 344}, {"collection_letter_btn.png", 345},
        {"collection_story_list_btn.png", 340},
    };
    // The page starts hidden and its buttons start with touch off; _setPageShown turns both on
    // together.
    _characterNode = addPage(this, false);
    _createCategoryItems(_characterNode, targets, 5, true);
}

void LayerCollectionTop::createWorldViewCategoryItems() {
    static const Target targets[] = {
        {"collection_map_btn.png", 337},
        {"collection_relations_btn.png", 339},
        {"collection_glossary_btn.png", 341},
    };
    _worldViewNode = addPage(this, false);
    // These screens are opened without "before_route", which the character page's targets receive.
    _createCategoryItems(_worldViewNode, targets, 3, false);
}

void LayerCollectionTop::_createCategoryItems(engine::Node* page, const Target* targets, int count,
                                              bool withBeforeRoute) {
    const engine::Size& size = getAdjustedSize();
    engine::Node* container = engine::Node::create();
    container->setTag(TAG_CONTAINER);
    for (int i = 0; i < count; ++i) {
        TNXButton* button = createItemBaseButton(targets[i].frame, false);
        if (!button) continue;
        const engine::Size buttonSize = button->getContentSize();
        _itemHeight = buttonSize.height;
        // Three rows leave four gaps, scaled by the width against 750. With an area of 1104 and
        // buttons 300 high at full width, the gap is (1104 - 900) / 4 = 51. Both fields keep the
        // values of the last button built.
        _itemGap = ((_areaHeight - 3 * buttonSize.height) / 4) * size.width / kDesignWidth;
        const bool even = i % 2 == 0;
        // The left column starts one gap in, the right one two gaps and a button in: at 750 wide
        // with buttons of 300, x is 50 or 400.
        const float x = even ? (size.width - 2 * buttonSize.width) / 3 : (2 * size.width - buttonSize.width) / 3;
        // Indices 0 and 1 give row 1, 2 and 3 give row 2, 4 gives row 3.
        const int row = even ? i / 2 + 1 : (i + 1) / 2;
        // Rows count from the top while y grows upwards. With the numbers above, the top edges lie
        // at 1053, 702 and 351, leaving 51 free above the first row and below the third. A fourth
        // row would land at 0, below the view's content.
        button->setPosition(x, float(4 - row) * (_itemGap + _itemHeight));
        // Copied into the callback, which runs long after the loop has ended.
        const BaseLayerMain::LayerType type = targets[i].layerType;
        button->setTouchEndCallback([this, type, withBeforeRoute](engine::Ref*) {
            if (!_parentScene) return;
            ValueMap args;
            if (withBeforeRoute) args["before_route"] = Value(BEFORE_ROUTE);
            _parentScene->replaceLayerAsRootLayer(type, args, true, SceneMain::TRANSITION_FADE_OUT);
        });
        container->addChild(button, kCategoryButtonZOrder);
    }
    // A screen up to 2 short of 1314 still counts as full: 1312 gives content as high as the view,
    // while 1311 gives content of 1314, which is taller than the view and so scrolls.
    const float contentHeight = size.height + 2 >= kFullHeight ? _areaHeight : kFullHeight;
    page->addChild(createBaseScrollView(container, contentHeight));
}

float LayerCollectionTop::getOptimizedScrollViewHeight(int count) const {
    const int rows = count / 2;
    return std::max(_areaHeight, float(rows) * _itemHeight + float(rows + 1) * _itemGap);
}
