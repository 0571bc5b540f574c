/*
 * Builds a scrolling screen of piled images and lays a back button over it. stackImages does the
 * scaling and piling and is static, so the glossary screen can use it with a container of its own.
 * The scroll view and the button share z-order 0, so the order of the steps in initWithArguments
 * is what keeps the button on top. The way back asks for the running main scene instead of using
 * the scene this screen was made with.
 */
#include "LayerCollectionHistory.h"

#include "BaseClasses/Buttons/TNXButton.h"
#include "Layers/GlobalMenu.h"
#include "Layers/LayerCollectionTop.h"
#include "Layers/SceneMain.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace {

const char* const kBackground = "common/background/common_background_1.jpg";
const char* const kBackButtonImage = "common/header/back_button.png";
constexpr float kDesignWidth = 750;
// The room kept below the view and the back button's drop from the top.
constexpr float kViewBottom = 120;
constexpr float kBackButtonDrop = 70;

} // namespace

LayerCollectionHistory* LayerCollectionHistory::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerCollectionHistory>(
        [&](LayerCollectionHistory* layer) { return layer->initWithArguments(args, scene); });
}

bool LayerCollectionHistory::initWithArguments(engine::ValueMap& args, SceneMain* scene) {
    if (!BaseLayerMain::initWithArguments(args, scene)) return false;
    setBackground(kBackground, engine::Vec2::ZERO);
    createHistoryScrollView();
    _backButton = TNXButton::create(kBackButtonImage);
    if (_backButton) {
        _backButton->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        // Centred at half its width, the button touches the left screen edge: one 120 wide stands
        // at x 60 and covers 0 to 120.
        _backButton->setPosition(_backButton->getContentSize().width / 2, getAdjustedSize().height - kBackButtonDrop);
        _backButton->setTouchEndCallback([this](engine::Ref* sender) { touchedOnBackButton(sender); });
        addChild(_backButton, 0);
    }
    return true;
}

void LayerCollectionHistory::onEnterTransitionDidFinish() {
    BaseLayerMain::onEnterTransitionDidFinish();
    GlobalMenu::getInstance()->show();
}

void LayerCollectionHistory::didFinishTransitionLayerAnimation(bool arriving) {
    BaseLayerMain::didFinishTransitionLayerAnimation(arriving);
    if (arriving) GlobalMenu::getInstance()->changeEnableOfAllButtons(true);
}

void LayerCollectionHistory::didFinishTransitionLayer(bool arriving) {
    BaseLayerMain::didFinishTransitionLayer(arriving);
    if (arriving) GlobalMenu::getInstance()->changeEnableOfAllButtons(true);
}

// A width of 1500 gives 0.5. The width must not be 0; stackImages does the same division itself,
// after testing for that.
float LayerCollectionHistory::getRefarenceSizeRate(float width) const { return kDesignWidth / width; }

engine::ScrollView* LayerCollectionHistory::getScrollView() const {
    return dynamic_cast<engine::ScrollView*>(getChildByTag(SCROLL_VIEW_TAG));
}

float LayerCollectionHistory::stackImages(engine::Node* container, const std::vector<std::string>& paths) {
    float y = 0;
    for (const std::string& path : paths) {
        engine::Sprite* image = engine::Sprite::create(path);
        // An image that fails to load or has no width is left out and leaves no gap in the pile.
        if (!image || image->getContentSize().width <= 0) continue;
        const float rate = kDesignWidth / image->getContentSize().width;
        // Anchored at the lower left corner, the image keeps its bottom edge at y when scaled, so
        // the next one can start where it ends: 1500 by 2000 at rate 0.5 adds 1000 to y.
        image->setAnchorPoint(engine::Vec2::ZERO);
        image->setPosition(0, y);
        image->setScale(rate);
        container->addChild(image);
        y += image->getContentSize().height * rate;
    }
    return y;
}

void LayerCollectionHistory::createHistoryScrollView() {
    const engine::Size& size = getAdjustedSize();
    engine::Node* container = engine::Node::create();
    // The first path lands at the bottom, so the last one named is the top of the scroll.
    const float y = stackImages(container, {"collection/vantrel_history_1.jpg", "collection/vantrel_history_2.jpg",
                                            "collection/vantrel_history_3.jpg"});
    // At a height of 1334 the view is 1214 high and reaches from 120 to the top edge, so the pages
    // pass beneath the back button.
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(size.width, size.height - kViewBottom));
    view->setPosition(0, kViewBottom);
    view->addChild(container);
    view->setBounceable(false);
    view->setDirection(engine::ScrollView::Direction::VERTICAL);
    view->setContentSize(engine::Size(size.width, y));
    view->setContentOffset(engine::Vec2(0, -size.height), false);
    view->setTag(SCROLL_VIEW_TAG);
    addChild(view, 0);
}

void LayerCollectionHistory::touchedOnBackButton(engine::Ref* sender) {
    (void)sender;
    LayerCollectionTop::openWorldViewCategory(SceneMain::getRunningSceneMain());
}
