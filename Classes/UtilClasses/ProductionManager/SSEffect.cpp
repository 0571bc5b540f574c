#include "SSEffect.h"

#include <new>

#include "BaseClasses/Buttons/TNXButton.h"
#include "UtilClasses/Print.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"

SSEffect* SSEffect::create(const std::string& filePath, const std::string& projectName,
                           const std::string& animationName, int loopCount, bool allowSkip,
                           const std::string& charaCode) {
    auto* effect = new (std::nothrow) SSEffect();
    if (effect && effect->init(filePath, projectName, animationName, loopCount, allowSkip, charaCode)) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

SSEffect::SSEffect() = default;

SSEffect::~SSEffect() {
    if (_shouldReleaseOnDestroy) animkit::ResourceManager::getInstance()->removeData(_projectName);
    if (_player) _player->release();
}

bool SSEffect::init(const std::string& filePath, const std::string& projectName, const std::string& animationName,
                    int loopCount, bool allowSkip, const std::string& charaCode) {
    if (!engine::Layer::init()) return false;
    _filePath = filePath;
    _projectName = projectName;
    _animationName = animationName;
    _loopCount = loopCount;
    _isAllowSkip = allowSkip;
    _charaCode = charaCode;
    loadEffectFile();
    addPlayer();
    setListener();
    return true;
}

void SSEffect::loadEffectFile() {
    animkit::ResourceManager::getInstance()->addData(std::string(DIRECTORY) + "/" + _filePath);
}

void SSEffect::addPlayer() {
    setPlayer(animkit::Player::create());
    _player->setData(_projectName);
    addChild(_player);
}

void SSEffect::setPlayer(animkit::Player* player) {
    if (player) player->retain();
    if (_player) _player->release();
    _player = player;
}

void SSEffect::setListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void SSEffect::play(const std::string& animationName) {
    if (!_player) {
        Print::error("%s / エフェクトが正しく設定されていません", __PRETTY_FUNCTION__);
        return;
    }
    _isPlayEnd = false;
    _player->setPlayEndCallback([this](animkit::Player*) { playEnd(); });
    std::string name = DEFAULT_ANIMATION_NAME;
    if (!_animationName.empty()) name = _animationName;
    if (!animationName.empty()) name = animationName;
    _player->play(name, _loopCount, 0);
}

void SSEffect::playEnd() {
    _isPlayEnd = true;
    if (_playEndCallback) {
        _playEndCallback();
        return;
    }
    TNXButton* button = TNXButton::create(TAP_BUTTON_IMAGE, TAP_BUTTON_IMAGE, "", 0, SEButtonTypeManager::OK);
    if (!button) return;
    if (_buttonPosition == engine::Vec2::ZERO) {
        engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        const engine::Size& size = button->getContentSize();
        _buttonPosition =
            engine::Vec2(visible.width / 2 - size.width / 2 - 30, -visible.height / 2 + size.height / 2 + 150);
    }
    button->setPosition(_buttonPosition);
    button->setOpacity(0);
    // The effect's own listener takes the tap; the button only shows where.
    button->setTouchEnable(false);
    addChild(button);
    button->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeIn::create(0.3f), engine::DelayTime::create(0.5f), engine::FadeOut::create(0.3f))));
    scheduleOnce([this](float dt) { tapEnabled(dt); }, 0.5f, "tapEnabled");
}

void SSEffect::tapEnabled(float /*dt*/) { _tapEnable = true; }

bool SSEffect::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return _isAllowSkip || _tapEnable; }

void SSEffect::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    if (_isAllowSkip && !_isPlayEnd) {
        _player->stop();
        _player->setFrameNo(_player->getMaxFrame() - 1);
        if (_stopCallback) _stopCallback();
        playEnd();
        return;
    }
    if (_buttonTouchEndCallback) _buttonTouchEndCallback();
}
