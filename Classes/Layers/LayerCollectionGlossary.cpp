/*
 * Builds a scrolling screen from a title header and a pile of page images. The header is made
 * first because the view's height is what is left between it and the global menu; scaling and
 * piling are done by LayerCollectionHistory::stackImages, shared with the history screen. The view
 * is not kept in a field but found again by its tag. Arriving shows the menu and turns its buttons
 * on.
 */
#include "LayerCollectionGlossary.h"

#include "BaseClasses/TitleHeader.h"
#include "Layers/GlobalMenu.h"
#include "Layers/LayerCollectionHistory.h"
#include "Layers/LayerCollectionTop.h"
#include "Layers/SceneMain.h"
#include "engine/ScrollView.h"

namespace {

const char* const kBackground = "common/background/common_background_1.jpg";
const char* const kTitle = "用語集";
constexpr float kDesignWidth = 750;
// The global menu's height below the view.
constexpr float kMenuHeight = 110;
constexpr int kHeaderZOrder = 20;
constexpr int kViewZOrder = 10;

} // namespace

LayerCollectionGlossary* LayerCollectionGlossary::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerCollectionGlossary>(
        [&](LayerCollectionGlossary* layer) { return layer->initWithArguments(args, scene); });
}

bool LayerCollectionGlossary::initWithArguments(engine::ValueMap& args, SceneMain* scene) {
    if (!BaseLayerMain::initWithArguments(args, scene)) return false;
    _titleHeader = TitleHeader::create(kTitle, this);
    addChild(_titleHeader, kHeaderZOrder);
    setBackground(kBackground, engine::Vec2::ZERO);
    // Comes after the header, whose height it reads through _titleHeader.
    createGlossaryScrollView();
    return true;
}

void LayerCollectionGlossary::onEnterTransitionDidFinish() {
    BaseLayerMain::onEnterTransitionDidFinish();
    GlobalMenu::getInstance()->show();
}

void LayerCollectionGlossary::didFinishTransitionLayerAnimation(bool arriving) {
    BaseLayerMain::didFinishTransitionLayerAnimation(arriving);
    if (arriving) GlobalMenu::getInstance()->changeEnableOfAllButtons(true);
}

void LayerCollectionGlossary::didFinishTransitionLayer(bool arriving) {
    BaseLayerMain::didFinishTransitionLayer(arriving);
    if (arriving) GlobalMenu::getInstance()->changeEnableOfAllButtons(true);
}

float LayerCollectionGlossary::getRefarenceSizeRate(float width) const { return kDesignWidth / width; }

engine::ScrollView* LayerCollectionGlossary::getScrollView() const {
    // Null until the view has been added. The tag must stay unique among the screen's direct
    // children.
    return dynamic_cast<engine::ScrollView*>(getChildByTag(SCROLL_VIEW_TAG));
}

void LayerCollectionGlossary::createGlossaryScrollView() {
    const engine::Size& size = getAdjustedSize();
    engine::Node* container = engine::Node::create();
    // From the bottom of the content up: the first page ends on top.
    const float y = LayerCollectionHistory::stackImages(
        container, {"collection/glossary/word_04.png", "collection/glossary/word_03.png",
                    "collection/glossary/word_02.png", "collection/glossary/word_01.png"});
    const float headerHeight = _titleHeader->getTitleHeaderSize().height;
    // At a working height of 1334 and a header of 100 the view is 1124 high; standing at 110 it
    // ends at 1234, right under the header.
    engine::ScrollView* view =
        engine::ScrollView::create(engine::Size(size.width, size.height - kMenuHeight - headerHeight));
    view->setPosition(0, kMenuHeight);
    view->addChild(container);
    view->setBounceable(false);
    view->setDirection(engine::ScrollView::Direction::VERTICAL);
    // The container takes no size from the images in it, so the height returned by the piling has
    // to be handed over as the scroll range.
    view->setContentSize(engine::Size(size.width, y));
    view->setContentOffset(engine::Vec2(0, -y), false);
    view->setTag(SCROLL_VIEW_TAG);
    addChild(view, kViewZOrder);
}

void LayerCollectionGlossary::touchedOnBackButtonForTitleHeader() {
    LayerCollectionTop::openWorldViewCategory(_parentScene);
}
