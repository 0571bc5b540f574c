/*
 * Puts a staff roll, two optional pictures and a skip button together from a retained model. Init
 * builds all of it and fails without a staff roll; play then starts the music and the roll. The
 * roll reports its end through didFinishStaffroll, which stops the music and tells the delegate.
 */
#include "LayerEndroll.h"

#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/BaseSprite.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/UserConfig.h"
#include "engine/Director.h"

namespace {

constexpr int kClosingFontSize = 20;
constexpr float kSkipButtonInset = 10;

} // namespace

LayerEndroll* LayerEndroll::create(EndrollModel* model) { return engine::createAutoreleased<LayerEndroll>(model); }

LayerEndroll::~LayerEndroll() {
    if (_model) _model->release();
}

bool LayerEndroll::init(EndrollModel* model) {
    if (!model || !BaseLayer::init()) return false;
    // Retained before the old one is released, so passing the same model again cannot drop its
    // last reference.
    model->retain();
    if (_model) _model->release();
    _model = model;
    setup();
    return _staffroll != nullptr;
}

void LayerEndroll::setup() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    setCascadeOpacityEnabled(true);

    _staffroll = LayerStaffroll::create(_model->getStaffUnitModels());
    // init turns the missing roll into a failure, which lets play and skipToEnd use the pointer
    // unchecked.
    if (!_staffroll) return;
    _staffroll->setContentSize(engine::Size(visible.width, visible.height / 2));
    _staffroll->setDelegate(this);
    _staffroll->setPosition(0, 0);
    addChild(_staffroll, 0);

    if (BaseLabel* line = BaseLabel::createWithTTF(FontUtils::getConfig(kClosingFontSize), CLOSING_LINE,
                                                   engine::TextHAlignment::LEFT, 0))
        _staffroll->pushAdditionalItem(EndrollAdditionalItem::create(line, true));

    _skipButton = TNXButton::create(SKIP_BUTTON_IMAGE);
    if (_skipButton) {
        _skipButton->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_RIGHT);
        _skipButton->setPosition(visible.width - kSkipButtonInset, visible.height - kSkipButtonInset);
        addChild(_skipButton, 3);
        TNXButton* button = _skipButton;
        LayerStaffroll* staffroll = _staffroll;
        _skipButton->setTouchEndCallback([button, staffroll](engine::Ref*) {
            staffroll->skipToEnd();
            // Hidden once used, as the roll is already at its end.
            button->setVisible(false);
        });
    }

    auto addPicture = [&](const std::string& name, int z) {
        if (name.empty()) return;
        BaseSprite* picture = BaseSprite::create(name, true);
        if (!picture) return;
        // The picture is cut to the upper half and stands on its lower edge: on a screen of 750 by
        // 1334 it is 750 by 667, with its bottom centre at (375, 667).
        picture->setTextureRect(engine::Rect(0, 0, visible.width, visible.height / 2));
        picture->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
        picture->setPosition(visible.width / 2, visible.height / 2);
        addChild(picture, z);
    };
    addPicture(_model->getBGFileName(), 1);
    addPicture(_model->getCharacterFileName(), 2);
}

void LayerEndroll::play() {
    const int bgmId = _model->getBGMID();
    // An id of -1 means the roll has no music.
    if (UserConfig::getInstance()->getBgmEnabled() && bgmId != -1) SoundManager::getInstance()->playBgm(bgmId, 0);
    _staffroll->play();
}

void LayerEndroll::skipToEnd() { _staffroll->skipToEnd(); }

void LayerEndroll::didFinishStaffroll(LayerStaffroll*) {
    if (_model->getBGMID() != -1) SoundManager::getInstance()->stopBgm();
    // Comes last, since the delegate may drop this layer in response.
    if (_delegate) _delegate->didFinishEndroll(this);
}
