/*
 * Lays touchable spots over a wide picture that scrolls sideways. createPanorama scales three
 * images to the free band, joins them and reports the scale it used; the spot buttons are then
 * placed with that same scale in the same container, so they scroll with the picture. Each
 * button's tag is an index into AREAS, and a touch turns it back into the row that fills the popup
 * and picks the music. createPanorama is static because the relation chart builds its view with it
 * as well.
 */
#include "LayerCollectionMap.h"

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/CustomScrollView.h"
#include "BaseClasses/EasyPopup.h"
#include "BaseClasses/TitleHeader.h"
#include "Layers/GlobalMenu.h"
#include "Layers/LayerCollectionTop.h"
#include "Layers/SceneMain.h"
#include "UtilClasses/SoundManager.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

const char* const kBackground = "common/background/common_background_1.jpg";
const char* const kTitle = "地圖";
constexpr int kHeaderZOrder = 50;
constexpr int kViewZOrder = 10;
// The global menu's height below the view.
constexpr float kMenuHeight = 110;
// The view opens this fraction of the panorama in, at the full working height.
constexpr float kInitialOffsetDivisor = 4;
constexpr float kFullHeight = 1314;
constexpr float kDesignHeight = 1334;
constexpr int kPopupHeight = 800;
constexpr int kPopupCentreX = 316;
constexpr int kDescriptionWidth = 543;

} // namespace

// The points are in unscaled image units, with y counted upwards and including the header's
// height, which createBaseAreaButton takes off. Button and detail picture are both spelled out
// because one does not follow from the other: magic_forest.png goes with forest_detail.png.
// AREA_COUNT must match the rows: a larger count leaves rows of null pointers, and making a
// std::string from a null name is undefined. Reordering rows is harmless to the touch handling, as
// tags are given out from the same index.
const LayerCollectionMap::Area LayerCollectionMap::AREAS[AREA_COUNT] = {
    {"公會堂", "紅黑兩軍共同使用的集會場所。\n重要的會議與儀式都在這裡舉行。", "collection/map/public_hall.png",
     "collection/map/public_hall_detail.png", 700, 725, 1019},
    {"中央區", "王國的中心地帶，\n市集與商店林立，從早到晚總是熱鬧非凡。", "collection/map/central_area.png",
     "collection/map/central_area_detail.png", 730, 840, 1019},
    {"黑之兵營", "黑之軍的士兵們日夜訓練的據點。\n戒備森嚴，外人難以靠近。", "collection/map/black_barrack.png",
     "collection/map/black_barrack_detail.png", 1230, 680, 1005},
    {"黑之橋", "連接中央區與黑之軍領地的古老石橋。", "collection/map/black_bridge.png",
     "collection/map/black_bridge_detail.png", 960, 680, 1005},
    {"紅之兵營", "紅之軍的士兵們駐紮的兵營。\n從早到晚充滿了活力與笑聲。", "collection/map/red_barrack.png",
     "collection/map/red_barrack_detail.png", 245, 790, 1001},
    {"紅之橋", "連接中央區與紅之軍領地的紅色拱橋。", "collection/map/red_bridge.png",
     "collection/map/red_bridge_detail.png", 465, 720, 1001},
    {"白兔之家", "白兔居住的小屋，\n屋前的花園裡總是開滿了白色的花。", "collection/map/white_rabbit_house.png",
     "collection/map/white_rabbit_house_detail.png", 690, 570, 1019},
    {"小丑之館", "小丑居住的神祕宅邸，\n據說裡面藏著許多不可思議的機關。", "collection/map/joker_house.png",
     "collection/map/joker_house_detail.png", 800, 285, 1022},
    {"斷崖墓地", "位於斷崖上的安靜墓地，\n從這裡能俯瞰整個王國。", "collection/map/cliff_cemetery.png",
     "collection/map/cliff_cemetery_detail.png", 1310, 510, 1019},
    {"魔法森林", "充滿魔力的幽深森林，\n據說迷路的人再也走不出來。", "collection/map/magic_forest.png",
     "collection/map/forest_detail.png", 425, 230, 1022},
    {"淚之池", "由某人的眼淚形成的池塘，\n水面在月光下總是閃閃發光。", "collection/map/tears_pond.png",
     "collection/map/tears_pond_detail.png", 610, 285, 1022},
    {"魔法塔", "魔法師們日夜研究古老魔法的高塔。", "collection/map/magic_tower.png",
     "collection/map/magic_tower_detail.png", 430, 400, 1020},
    {"古代遺跡", "遠古文明留下的遺跡，\n至今仍有許多未解之謎沉睡在此。", "collection/map/remains.png",
     "collection/map/remains_detail.png", 205, 275, 1022},
};

LayerCollectionMap* LayerCollectionMap::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerCollectionMap>(
        [&](LayerCollectionMap* layer) { return layer->initWithArguments(args, scene); });
}

bool LayerCollectionMap::initWithArguments(engine::ValueMap& args, SceneMain* scene) {
    if (!BaseLayerMain::initWithArguments(args, scene)) return false;
    setBackground(kBackground, engine::Vec2::ZERO);
    _titleHeader = TitleHeader::create(kTitle, this);
    addChild(_titleHeader, kHeaderZOrder);
    // The header has to exist by now: its height sets the band's height and shifts the area
    // points.
    createMapScrollView();
    return true;
}

void LayerCollectionMap::onEnterTransitionDidFinish() {
    BaseLayerMain::onEnterTransitionDidFinish();
    GlobalMenu::getInstance()->show();
}

void LayerCollectionMap::didFinishTransitionLayerAnimation(bool arriving) {
    BaseLayerMain::didFinishTransitionLayerAnimation(arriving);
    // Arrival only; this screen does not touch the menu's buttons on the way out.
    if (arriving) GlobalMenu::getInstance()->changeEnableOfAllButtons(true);
}

void LayerCollectionMap::didFinishTransitionLayer(bool arriving) {
    BaseLayerMain::didFinishTransitionLayer(arriving);
    if (arriving) GlobalMenu::getInstance()->changeEnableOfAllButtons(true);
}

// A working height of 667 gives 0.5. The map and its buttons do not follow this rate but
// _imageScale, which depends on the images' own height.
float LayerCollectionMap::getAdjustmentRate() const { return getAdjustedSize().height / kDesignHeight; }

CustomScrollView* LayerCollectionMap::createPanorama(const std::string& prefix, const std::string& suffix,
                                                     float divisor, float headerHeight, engine::Node* container,
                                                     float& imageScale) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // A visible height of 1334 with a header of 110 leaves a band of 1114. The size comes from the
    // director because a static function has no screen to ask for its adjusted size.
    const float band = visible.height - headerHeight - kMenuHeight;
    float sum = 0;
    for (int i = 1; i <= 3; ++i) {
        engine::Sprite* image = engine::Sprite::create(prefix + std::to_string(i) + suffix);
        // A missing image is passed over and the next one moves up to its place, while the buttons
        // keep their points. If none loads, imageScale keeps the caller's value.
        if (!image || image->getContentSize().height <= 0) continue;
        // Overwritten by each image, so the three should have equal heights: the buttons are
        // placed over all of them with the last scale.
        imageScale = band / image->getContentSize().height;
        image->setAnchorPoint(engine::Vec2(0, 0.5f));
        image->setScale(imageScale);
        // The anchor is at half height, so this is the image's centre line. With the header as
        // high as the menu it is the middle of the band: 1334 / 2 - 110 = 557, half of 1114. Other
        // header heights shift it.
        image->setPosition(sum, visible.height / 2 - headerHeight);
        container->addChild(image);
        sum += image->getContentSize().width * imageScale;
    }
    CustomScrollView* view =
        CustomScrollView::create(engine::Size(visible.width, band), engine::Size(sum, band), container, true);
    view->setPosition(0, kMenuHeight);
    view->getScrollowView()->setBounceable(false);
    view->setContentSize(engine::Size(sum, band));
    // A negative x moves the content left. At a visible height of 1314, a joined width of 4000 and
    // a divisor of 4, the view opens at -1000.
    view->getScrollowView()->setContentOffset(engine::Vec2(visible.height * sum / kFullHeight / -divisor, 0), false);
    view->addArrow();
    return view;
}

void LayerCollectionMap::createMapScrollView() {
    engine::Node* container = engine::Node::create();
    _scrollView = createPanorama("collection/map/vantrel_map_", ".jpg", kInitialOffsetDivisor,
                                 _titleHeader->getTitleHeaderSize().height, container, _imageScale);
    addChild(_scrollView, kViewZOrder);
    // Needs the _imageScale that createPanorama has just filled in; made earlier, the buttons
    // would have scale 0 and all stand at the origin. Added after the images, the node is drawn
    // over them.
    _areaNode = createTouchPossibleArea();
    container->addChild(_areaNode);
}

engine::Node* LayerCollectionMap::createTouchPossibleArea() {
    // The buttons look their pictures up by frame name, so the sheet is loaded before the first
    // one is made.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SPOT_SHEET);
    engine::Node* node = engine::Node::create();
    for (int i = 0; i < AREA_COUNT; ++i)
        if (TNXButton* button = createBaseAreaButton(AREAS[i].button, engine::Size(AREAS[i].x, AREAS[i].y), i))
            node->addChild(button);
    return node;
}

TNXButton* LayerCollectionMap::createBaseAreaButton(const std::string& frameName, const engine::Size& point, int tag) {
    TNXButton* button = TNXButton::createWithSpriteFrameName(frameName, 0);
    if (!button) return nullptr;
    const float headerHeight = _titleHeader->getTitleHeaderSize().height;
    // The header's height comes off before scaling because the design point includes it. The point
    // 700, 725 with a header of 110 and a scale of 0.5 lands at 350, 307.5.
    button->setPosition(point.width * _imageScale, (point.height - headerHeight) * _imageScale);
    button->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    button->setScale(_imageScale);
    button->setTag(tag);
    // The callback holds a bare pointer to the screen, so the button must not outlive it; it hangs
    // in the screen's own node tree.
    button->setTouchEndCallback([this](engine::Ref* sender) { touchedOnArea(sender); });
    button->setTouchEnable(true);
    button->setVisible(true);
    return button;
}

void LayerCollectionMap::touchedOnArea(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // The tag is about to index AREAS, so a sender that is no node or has a tag outside 0 to 12 is
    // ignored.
    if (!button || button->getTag() < 0 || button->getTag() >= AREA_COUNT) return;
    const Area& area = AREAS[button->getTag()];
    EasyPopup* popup = EasyPopup::createByTemplate(kPopupHeight, area.name, Popup::CLOSE);
    // Without a popup the music stays as it is too, since the switch comes last.
    if (!popup) return;
    popup->addImage(area.detailImage, 1, popup->getCentralY() + 50, kPopupCentreX);
    popup->addLabel(area.description, popup->getCentralY() - 180, false, engine::TextHAlignment::LEFT,
                    engine::Color3B::BLACK, kDescriptionWidth);
    popup->show();
    SoundManager::getInstance()->playBgm(area.music, 0);
}

void LayerCollectionMap::touchedOnBackButtonForTitleHeader() {
    LayerCollectionTop::openWorldViewCategory(_parentScene);
}
