/*
 * Lays character icons over a chart that scrolls sideways, using the panorama builder of
 * LayerCollectionMap. The scale it reports through _imageScale places the icons, which live in the
 * same container and so move with the chart. An icon's tag is the character's number, not its
 * place in the table; a touch searches the table for that number to find the music and builds the
 * picture's path from it.
 */
#include "LayerCollectionRelation.h"

#include <cstdio>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/CustomScrollView.h"
#include "BaseClasses/EasyPopup.h"
#include "BaseClasses/TitleHeader.h"
#include "Layers/GlobalMenu.h"
#include "Layers/LayerCollectionMap.h"
#include "Layers/LayerCollectionTop.h"
#include "Layers/SceneMain.h"
#include "UtilClasses/SoundManager.h"
#include "engine/SpriteFrameCache.h"

namespace {

const char* const kBackground = "common/background/common_background_1.jpg";
const char* const kTitle = "相關圖";
constexpr int kHeaderZOrder = 20;
constexpr int kViewZOrder = 10;
// The view opens this fraction of the panorama in, at the full working height.
constexpr float kInitialOffsetDivisor = 6;
constexpr float kDesignHeight = 1334;
// Used for getRefarenceSizeRate only; the chart is scaled by height, not to this width.
constexpr float kReferenceWidth = 1254;
constexpr int kPopupHeight = 800;
constexpr int kPopupCentreX = 316;

// A search and not an index, because the table is not in number order: number 5 stands before 4.
// The result points into the static table, so nobody has to free it; an unknown number gives null.
const LayerCollectionRelation::Character* characterOf(int number) {
    for (const auto& character : LayerCollectionRelation::CHARACTERS)
        if (character.number == number) return &character;
    return nullptr;
}

} // namespace

// Numbers must be unique, as the search stops at the first match, and lie within 1 to
// CHARACTER_COUNT, or the popup gets an empty picture path. The points are in unscaled chart
// units, with y including the header's height.
const LayerCollectionRelation::Character LayerCollectionRelation::CHARACTERS[CHARACTER_COUNT] = {
    {1, 495, 1070, 1001}, {2, 440, 1280, 1001}, {3, 500, 820, 1001},  {5, 150, 1210, 1001},   {4, 210, 910, 1001},
    {6, 935, 1070, 1005}, {7, 930, 820, 1005},  {8, 990, 1280, 1005}, {10, 1260, 1210, 1005}, {9, 1270, 910, 1005},
    {11, 580, 340, 1022}, {13, 580, 575, 1019}, {12, 850, 340, 1022}, {14, 850, 575, 1019},
};

LayerCollectionRelation* LayerCollectionRelation::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerCollectionRelation>(
        [&](LayerCollectionRelation* layer) { return layer->initWithArguments(args, scene); });
}

bool LayerCollectionRelation::initWithArguments(engine::ValueMap& args, SceneMain* scene) {
    if (!BaseLayerMain::initWithArguments(args, scene)) return false;
    setBackground(kBackground, engine::Vec2::ZERO);
    _titleHeader = TitleHeader::create(kTitle, this);
    addChild(_titleHeader, kHeaderZOrder);
    // Reads the header's height, so the header is made before it.
    createRelationDiagram();
    return true;
}

void LayerCollectionRelation::onEnterTransitionDidFinish() {
    BaseLayerMain::onEnterTransitionDidFinish();
    GlobalMenu::getInstance()->show();
}

void LayerCollectionRelation::didFinishTransitionLayerAnimation(bool arriving) {
    BaseLayerMain::didFinishTransitionLayerAnimation(arriving);
    if (arriving) GlobalMenu::getInstance()->changeEnableOfAllButtons(true);
}

void LayerCollectionRelation::didFinishTransitionLayer(bool arriving) {
    BaseLayerMain::didFinishTransitionLayer(arriving);
    if (arriving) GlobalMenu::getInstance()->changeEnableOfAllButtons(true);
}

float LayerCollectionRelation::getAdjustmentRate() const { return getAdjustedSize().height / kDesignHeight; }

// A width of 627 gives 2; a width of 0 must not be passed.
float LayerCollectionRelation::getRefarenceSizeRate(float width) const { return kReferenceWidth / width; }

// The number is written without padding, so character 5 has select_partner_5.png here but
// icon_05.png as its button. The longest path, with two digits, is 41 characters and fits the
// buffer.
std::string LayerCollectionRelation::getCharacterResumeImagePath(int number) {
    if (number < 1 || number > CHARACTER_COUNT) return "";
    char path[64];
    std::snprintf(path, sizeof path, "collection/relation/select_partner_%d.png", number);
    return path;
}

void LayerCollectionRelation::createRelationDiagram() {
    engine::Node* container = engine::Node::create();
    // Opens a sixth of the way in: at a visible height of 1314, a joined chart of 6000 starts at
    // -1000.
    _scrollView = LayerCollectionMap::createPanorama("collection/relation/bg_0", ".png", kInitialOffsetDivisor,
                                                     _titleHeader->getTitleHeaderSize().height, container, _imageScale);
    addChild(_scrollView, kViewZOrder);
    // Only now is _imageScale known, and being added after the images puts the icons over the
    // chart.
    _characterNode = createTouchCharacterButton();
    container->addChild(_characterNode);
}

engine::Node* LayerCollectionRelation::createTouchCharacterButton() {
    // Must come before the loop, which asks for the icons by frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SPOT_SHEET);
    engine::Node* node = engine::Node::create();
    for (const Character& character : CHARACTERS) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "icon_%02d.png", character.number);
        // An icon whose frame gives no button is left out; the others keep their places and tags.
        if (TNXButton* button =
                createBaseCharacterButton(frame, engine::Size(character.x, character.y), character.number))
            node->addChild(button);
    }
    return node;
}

TNXButton* LayerCollectionRelation::createBaseCharacterButton(const std::string& frameName, const engine::Size& point,
                                                              int tag) {
    TNXButton* button = TNXButton::createWithSpriteFrameName(frameName, 0);
    if (!button) return nullptr;
    const float headerHeight = _titleHeader->getTitleHeaderSize().height;
    // Character 1 at 495, 1070, with a header of 110 and a scale of 0.5, lands at 247.5, 480.
    button->setPosition(point.width * _imageScale, (point.height - headerHeight) * _imageScale);
    button->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    button->setScale(_imageScale);
    button->setTag(tag);
    button->setTouchEndCallback([this](engine::Ref* sender) { touchedOnCharacterButton(sender); });
    button->setTouchEnable(true);
    button->setIsScaleTouchEffectValid(false);
    return button;
}

void LayerCollectionRelation::touchedOnCharacterButton(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // A sender that is no node and a tag without a table row both end as null, so neither opens a
    // popup nor changes the music.
    const Character* character = button ? characterOf(button->getTag()) : nullptr;
    if (!character) return;
    EasyPopup* popup = EasyPopup::createByTemplate(kPopupHeight, "", Popup::BACK);
    if (!popup) return;
    // The picture's centre sits 68 below the popup's central line. The path cannot be empty here,
    // since the number comes from a table row and those run from 1 to 14.
    popup->addImage(getCharacterResumeImagePath(character->number), 1, popup->getCentralY() - 68, kPopupCentreX);
    popup->show();
    SoundManager::getInstance()->playBgm(character->music, 0);
}

void LayerCollectionRelation::touchedOnBackButtonForTitleHeader() {
    LayerCollectionTop::openWorldViewCategory(_parentScene);
}
