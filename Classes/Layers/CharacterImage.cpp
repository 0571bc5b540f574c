/*
 * Shows one story character as a body sprite that carries a face, the previous face and a blink
 * picture, and plays its moves, zooms and fades. The calls build on each other:
 * updateStateWithModel changes the face of a character already set up, setupAnimationEffect
 * prepares the action and records its end state, and runEffect plays it. The prepared action is
 * held by its own reference until it ends, is skipped or is replaced. A sprite without a texture
 * is hidden, and later code reads that visibility as having a picture or not.
 */
#include "CharacterImage.h"

#include <cstdlib>
#include <vector>

#include "Animations/GreyScaleSprite.h"
#include "Animations/SepiaSprite.h"
#include "BaseClasses/BaseSprite.h"
#include "Models/Story/StoryCharacterModel.h"
#include "UtilClasses/Print.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/RenderTexture.h"
#include "engine/Texture2D.h"

using engine::Vec2;

namespace {

// The blink picture flashes on entering steps 5, 13, 19 and 27 of the 16 s cycle.
constexpr int BLINK_PATTERN[CharacterImage::BLINK_STEPS] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0,
                                                            0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
constexpr float BLINK_FADE = 0.25f;
constexpr float MOVE_DURATION = 1.0f;
constexpr float ZOOM_DURATION = 2.5f;
constexpr float HOP_DURATION = 0.4f;
constexpr float FADE_DURATION = 0.4f;

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

// The left and right stage positions sit 180 / 640 of the screen's width off the centre.
double sideOffset(const engine::Size& screen) { return static_cast<double>(screen.width) * 180 / 640; }

} // namespace

CharacterImage* CharacterImage::createWithModel(StoryCharacterModel* model, StoryAction::ShaderType shaderType) {
    return engine::createAutoreleasedBy<CharacterImage>(
        [&](CharacterImage* image) { return image->initWithModel(model, shaderType); });
}

CharacterImage::~CharacterImage() {
    if (_effect) _effect->release();
    // Detached for a fade that never ended.
    if (_bodySprite && _bodySprite->getParent() != this) _bodySprite->release();
}

bool CharacterImage::initWithModel(StoryCharacterModel* model, StoryAction::ShaderType shaderType) {
    if (!model || !engine::Node::init()) return false;
    setCascadeOpacityEnabled(true);
    setAnchorPoint(Vec2::ZERO);
    _model = model;
    _shaderType = shaderType;
    setupImages();
    return true;
}

BaseSprite* CharacterImage::createCharaImageSprite(const std::string& name, StoryAction::ShaderType shaderType) {
    BaseSprite* sprite = nullptr;
    if (name.empty()) {
        sprite = BaseSprite::create("", true);
    } else if (shaderType == StoryAction::SHADER_TYPE_GREY_SCALE) {
        sprite = GreyScaleSprite::createSpriteWithSpriteFrameName(name);
    } else if (shaderType == StoryAction::SHADER_TYPE_SEPIA) {
        sprite = SepiaSprite::createSpriteWithSpriteFrameName(name);
    } else {
        sprite = BaseSprite::create(name, true, BaseSprite::PixelFormat::AUTO);
    }
    if (!sprite) sprite = BaseSprite::create("", true);
    if (!sprite) return nullptr;
    // Only a name that was given is logged; an empty one just yields a hidden sprite, which
    // runEffect and the blink methods pass over.
    if (!sprite->getTexture()) {
        if (!name.empty()) Print::error("%s / キャラクター画像がありません: %s", __PRETTY_FUNCTION__, name.c_str());
        sprite->setVisible(false);
    }
    return sprite;
}

// Needs the body sprite, whose top centre it uses: on a body of 400 x 900 the overlay hangs down
// from (200, 900). It stays transparent until a face change or a blink raises its opacity.
void CharacterImage::_placeOverlay(BaseSprite* overlay) const {
    const engine::Size body = _bodySprite->getContentSize();
    overlay->setAnchorPoint(Vec2(0.5f, 1.0f));
    overlay->setPosition(body.width * 0.5f, body.height * 1.0f);
    overlay->setOpacity(0);
}

void CharacterImage::setupImages() {
    _bodySprite = createCharaImageSprite(_model->getBaseImgName(), _shaderType);
    _faceSprite = createCharaImageSprite(_model->getChangedFaceImgName(), _shaderType);
    _blinkSprite = createCharaImageSprite(_model->getBlinkFaceImgName(), _shaderType);
    if (!_bodySprite || !_faceSprite || !_blinkSprite) return;
    // The face and blink sprites are children of the body, so these two let the node's fade and
    // the tint from setDark reach them.
    _bodySprite->setCascadeOpacityEnabled(true);
    _bodySprite->setCascadeColorEnabled(true);
    _placeOverlay(_faceSprite);
    _placeOverlay(_blinkSprite);
    setDark(_model->getDarkFlg());
    // A face name with "gla" or "msk" anywhere in it makes the first face appear at once instead
    // of fading in; updateStateWithModel clears the flag again.
    _skipFaceFade = isMeganeFace() || isMaskFace();
    addChild(_bodySprite);
    _bodySprite->addChild(_faceSprite, 2);
    _bodySprite->addChild(_blinkSprite, 3);
}

void CharacterImage::updateStateWithModel(StoryCharacterModel* model) {
    if (!model || !_bodySprite) return;
    setOpacity(255);
    _skipFaceFade = false;
    // At most two faces are kept: the one from before the last change goes, and the current one
    // moves down to order 1, beneath its successor at 2 and the blink at 3.
    if (_previousFaceSprite) _previousFaceSprite->removeFromParent();
    _previousFaceSprite = _faceSprite;
    if (_previousFaceSprite) _bodySprite->reorderChild(_previousFaceSprite, 1);

    _faceSprite = createCharaImageSprite(model->getChangedFaceImgName(), _shaderType);
    if (_faceSprite) {
        _placeOverlay(_faceSprite);
        _bodySprite->addChild(_faceSprite, 2);
    }
    // Compared with the old model, which is why _model is replaced only at the end. An equal name
    // keeps the blink sprite as it is.
    if (model->getBlinkFaceImgName() != _model->getBlinkFaceImgName()) {
        if (_blinkSprite) _blinkSprite->removeFromParent();
        _blinkSprite = createCharaImageSprite(model->getBlinkFaceImgName(), _shaderType);
        if (_blinkSprite) {
            _placeOverlay(_blinkSprite);
            _bodySprite->addChild(_blinkSprite, 3);
        }
    }
    setDark(model->getDarkFlg());
    _model = model;
}

void CharacterImage::setupAnimationEffect() {
    if (_effect) {
        Print::log("%s / effect was already setuped.", __PRETTY_FUNCTION__);
        _releaseEffect();
    }
    // The state at this moment is recorded as the end state, so the caller must have placed the
    // character before. Effects that finish elsewhere override it below, and skipAllEffect applies
    // it.
    const Vec2 start = getPosition();
    _endPosition = start;
    _endScale = getScale();
    _endOpacity = getOpacity();

    const engine::Size screen = visibleSize();
    const engine::Size body = _bodySprite ? _bodySprite->getContentSize() : engine::Size::ZERO;
    const Vec2 zoom(start.x, start.y - body.height / 5);
    if (_model->getZoomFlg()) {
        setPosition(zoom);
        setScale(ZOOM_SCALE);
    }
    // The order matters: the opacity change has to fall between onPreFade and onPostFade, while
    // the flat snapshot stands in for the body and the blink is off.
    auto fade = [this](engine::FiniteTimeAction* change) {
        return engine::Sequence::create(engine::CallFunc::create([this] { stopBlink(); }),
                                        engine::CallFunc::create([this] { onPreFade(); }), change,
                                        engine::CallFunc::create([this] { onPostFade(); }),
                                        engine::CallFunc::create([this] { startBlink(); }), nullptr);
    };
    // Half a body beyond each edge: on a screen 640 wide, a body 400 wide starts or ends at x =
    // 840 on the right and x = -200 on the left.
    const Vec2 offRight(screen.width + body.width / 2, start.y), offLeft(-body.width / 2, start.y);
    const Vec2 offTop(start.x, screen.height + body.height / 2), offBottom(start.x, -body.height / 2);
    const float side = static_cast<float>(sideOffset(screen));
    const Vec2 centre(screen.width / 2, screen.height / 2);

    engine::FiniteTimeAction* effect = nullptr;
    switch (_model->getEffect()) {
    case 1: break;
    case 2: setVisible(false); break;
    case 3:
        setOpacity(0);
        // The snapshot holds one fixed state of the face, so a cross-fade could not be seen during
        // the fade; the face is switched at once instead.
        _skipFaceFade = true;
        effect = fade(engine::FadeIn::create(FADE_DURATION));
        _endOpacity = 255;
        break;
    case 4:
        _skipFaceFade = true;
        effect = fade(engine::FadeOut::create(FADE_DURATION));
        _endOpacity = 0;
        break;
    case 5:
        setPosition(offRight);
        effect = engine::MoveTo::create(MOVE_DURATION, start);
        break;
    case 6:
        setPosition(offLeft);
        effect = engine::MoveTo::create(MOVE_DURATION, start);
        break;
    case 7:
        setPosition(offTop);
        effect = engine::MoveTo::create(MOVE_DURATION, start);
        break;
    case 8:
        setPosition(offBottom);
        effect = engine::MoveTo::create(MOVE_DURATION, start);
        break;
    case 9:
        effect = engine::MoveTo::create(MOVE_DURATION, offRight);
        _endPosition = offRight;
        break;
    case 10:
        effect = engine::MoveTo::create(MOVE_DURATION, offLeft);
        _endPosition = offLeft;
        break;
    case 11:
        effect = engine::MoveTo::create(MOVE_DURATION, offTop);
        _endPosition = offTop;
        break;
    case 12:
        effect = engine::MoveTo::create(MOVE_DURATION, offBottom);
        _endPosition = offBottom;
        break;
    case 13:
        effect = engine::Spawn::create(engine::ScaleTo::create(ZOOM_DURATION, ZOOM_SCALE),
                                       engine::MoveTo::create(ZOOM_DURATION, zoom), nullptr);
        _endPosition = zoom;
        _endScale = ZOOM_SCALE;
        break;
    case 14:
        effect = engine::Spawn::create(engine::ScaleTo::create(ZOOM_DURATION, 1.0f),
                                       engine::MoveTo::create(ZOOM_DURATION, start), nullptr);
        _endScale = 1.0f;
        break;
    case 15: effect = engine::JumpTo::create(HOP_DURATION, start, body.height / 10, 1); break;
    // The moves to a stage position leave the recorded end at the start: a skip puts the
    // character back where it stood.
    case 16: effect = engine::MoveTo::create(MOVE_DURATION, centre); break;
    // On a screen 640 wide, side is 180, so this one ends at x = 140 and the next at x = 500.
    case 17: effect = engine::MoveTo::create(MOVE_DURATION, Vec2(centre.x - side, centre.y)); break;
    case 18: effect = engine::MoveTo::create(MOVE_DURATION, Vec2(centre.x + side, centre.y)); break;
    // An unknown number is logged and prepares no action, so runEffect then handles only the face
    // and the blink.
    default:
        Print::error("%s / キャラクターモデルのエフェクトタイプの値が不正です。: %d", __PRETTY_FUNCTION__,
                     _model->getEffect());
        break;
    }
    if (effect) {
        // Keeps the action alive between this call and runEffect, which may come later.
        effect->retain();
        _effect = effect;
    }
}

// Goes last in the sequence that plays the effect, so that the reference taken in
// setupAnimationEffect is dropped once the effect has ended.
engine::FiniteTimeAction* CharacterImage::_releasingCall() {
    // Only the effect it ran: a scene set up before this one ended has prepared its own.
    engine::FiniteTimeAction* effect = _effect;
    return engine::CallFunc::create([this, effect] {
        if (_effect == effect) _releaseEffect();
    });
}

void CharacterImage::_releaseEffect() {
    if (!_effect) return;
    _effect->release();
    _effect = nullptr;
}

void CharacterImage::runEffect() {
    startBlink();
    // A new face is switched or cross-faded in; when the new state has no face picture, the old
    // one fades away instead.
    if (_faceSprite && _faceSprite->isVisible()) {
        if (_skipFaceFade)
            changeFaceFinished();
        else
            runAction(engine::CallFunc::create([this] { changeFace(FACE_FADE_DURATION); }));
    } else if (_previousFaceSprite && _previousFaceSprite->isVisible()) {
        _previousFaceSprite->setOpacity(255);
        engine::Action* fadeOut = engine::FadeOut::create(FACE_FADE_DURATION);
        fadeOut->setTag(TAG_FACE_FADE);
        _previousFaceSprite->runAction(fadeOut);
    }
    if (!_effect) return;
    std::vector<engine::FiniteTimeAction*> steps;
    if (_model->getEffectDelay() != 0) {
        steps.push_back(engine::CallFunc::create([this] { _isInDelay = true; }));
        steps.push_back(engine::DelayTime::create(_model->getEffectDelay()));
        steps.push_back(engine::CallFunc::create([this] { _isInDelay = false; }));
    }
    steps.push_back(_effect);
    steps.push_back(_releasingCall());
    engine::Action* sequence = engine::Sequence::create(steps);
    sequence->setTag(TAG_EFFECT);
    runAction(sequence);
}

void CharacterImage::changeFace(float duration) {
    if (!_faceSprite) {
        Print::error("%s / exFace image hasn't been initialized yet.", __PRETTY_FUNCTION__);
        return;
    }
    stopBlink();
    // The old face stays opaque below while the new one fades in above, so the body does not show
    // through halfway.
    if (_previousFaceSprite) _previousFaceSprite->setOpacity(255);
    _faceSprite->setOpacity(0);
    engine::Action* crossFade = engine::Sequence::create(
        engine::FadeIn::create(duration), engine::CallFunc::create([this] { changeFaceFinished(); }), nullptr);
    crossFade->setTag(TAG_FACE_FADE);
    _faceSprite->runAction(crossFade);
}

// Also the way to switch without a fade, from runEffect and skipAllEffect. The old face is only
// hidden here; the next updateStateWithModel removes it.
void CharacterImage::changeFaceFinished() {
    if (_previousFaceSprite) _previousFaceSprite->setVisible(false);
    if (_faceSprite) _faceSprite->setOpacity(255);
    startBlink();
}

// Starts at a random step, so characters on stage need not blink in unison. Landing on step 5
// itself shows no flash, because updateBlink reacts to a change of step and the next one is 6.
void CharacterImage::startBlink() {
    if (!_blinkSprite || !_blinkSprite->isVisible()) return;
    _isBlinking = true;
    // Blinks start on the main thread, where every lrand48 of the game runs.
    _blinkIndex = static_cast<int>(lrand48() % BLINK_STEPS); // NOLINT(concurrency-mt-unsafe)
    scheduleUpdate();
}

void CharacterImage::stopBlink() {
    _isBlinking = false;
    if (_blinkSprite && _blinkSprite->isVisible()) _blinkSprite->setOpacity(0);
    unscheduleUpdate();
}

void CharacterImage::update(float dt) { updateBlink(dt); }

void CharacterImage::updateBlink(float dt) {
    const int before = _blinkIndex;
    _blinkTimer += dt;
    // At most one step is taken per call and the rest of the time carries over, so a long frame is
    // caught up over the next ones.
    if (_blinkTimer > BLINK_STEP_DURATION) {
        _blinkIndex = (_blinkIndex + 1) % BLINK_STEPS;
        _blinkTimer -= BLINK_STEP_DURATION;
    }
    if (!_isBlinking || !_blinkSprite) return;
    const int value = BLINK_PATTERN[_blinkIndex];
    // Only a change from 0 to 1 goes on: step 4 to 5 starts a flash, while 5 to 6, or a frame that
    // stays within a step, returns here.
    if (value == BLINK_PATTERN[before] || value == 0) return;
    _blinkSprite->stopActionByTag(TAG_BLINK);
    _blinkSprite->setOpacity(0);
    engine::Action* blink =
        engine::Sequence::create(engine::FadeIn::create(BLINK_FADE), engine::FadeOut::create(BLINK_FADE), nullptr);
    blink->setTag(TAG_BLINK);
    _blinkSprite->runAction(blink);
}

void CharacterImage::setDark(bool dark) {
    if (_bodySprite) _bodySprite->setColor(dark ? engine::Color3B(128, 128, 128) : engine::Color3B::WHITE);
}

// Swaps the body for one flat picture of itself and its overlays. Faded as separate sprites, each
// would turn translucent on its own and the body would show through the face; a single picture
// fades evenly.
void CharacterImage::onPreFade() {
    if (!_bodySprite || _bodySprite->getParent() != this) return;
    const Vec2 anchor = _bodySprite->getAnchorPoint();
    const uint8_t opacity = _bodySprite->getOpacity();
    // Removing the body drops the parent's reference, so this one keeps it alive until onPostFade
    // or the destructor releases it.
    _bodySprite->retain();
    _bodySprite->removeFromParentAndCleanup(false);

    // With a zero anchor the body is drawn from the canvas's lower left corner and fills it; its
    // own anchor and opacity are restored after the drawing.
    _bodySprite->setAnchorPoint(Vec2::ZERO);
    _bodySprite->setOpacity(255);
    const engine::Size size = _bodySprite->getContentSize();
    if (engine::RenderTexture* canvas = engine::RenderTexture::create(int(size.width), int(size.height))) {
        canvas->beginWithClear(0, 0, 0, 0);
        _bodySprite->visit();
        canvas->end();
        if (BaseSprite* snapshot = BaseSprite::createWithTexture(canvas->getTexture())) {
            snapshot->setFlippedY(true);
            snapshot->getTexture()->setAntiAliasTexParameters();
            addChild(snapshot);
            snapshot->setTag(TAG_SNAPSHOT);
        }
    }
    _bodySprite->setAnchorPoint(anchor);
    _bodySprite->setOpacity(opacity);
}

// Does nothing when there is no snapshot, so skipAllEffect can call it after effects that never
// faded. The body is added back before the extra reference goes; the other way round it could be
// freed.
void CharacterImage::onPostFade() {
    engine::Node* snapshot = getChildByTag(TAG_SNAPSHOT);
    if (!dynamic_cast<engine::Sprite*>(snapshot)) return;
    snapshot->removeFromParent();
    addChild(_bodySprite);
    _bodySprite->release();
}

// Starts the prepared action again without the delay steps. It outlives the stopped sequence
// because _effect still holds a reference, and the flag is cleared by hand since the step that
// would do so no longer runs.
void CharacterImage::skipEffectDelay() {
    if (!_isInDelay) return;
    _isInDelay = false;
    if (!_effect) return;
    stopAllActionsByTag(TAG_EFFECT);
    engine::Action* sequence = engine::Sequence::create(_effect, _releasingCall(), nullptr);
    sequence->setTag(TAG_EFFECT);
    runAction(sequence);
}

// The actions stop first, then the body is put back, then the recorded end state is applied. Face
// fades run on the face sprites, out of reach of this node's stopAllActions, so they are found by
// tag and finished below.
void CharacterImage::skipAllEffect() {
    stopAllActions();
    if (_effect) {
        _releaseEffect();
        onPostFade();
        setPosition(_endPosition);
        setScale(_endScale);
        setOpacity(_endOpacity);
    }
    _isInDelay = false;
    if (_faceSprite && _faceSprite->getActionByTag(TAG_FACE_FADE)) {
        if (_previousFaceSprite) _previousFaceSprite->stopAllActions();
        _faceSprite->stopAllActions();
        changeFaceFinished();
    } else if (_previousFaceSprite && _previousFaceSprite->getActionByTag(TAG_FACE_FADE)) {
        _previousFaceSprite->stopAllActions();
        changeFaceFinished();
    }
}

// The face, the dark flag and the effect are not compared, so a model that changes only these
// still counts as the same character. Null gives false.
bool CharacterImage::isEqualCharacterByModel(const StoryCharacterModel* model) const {
    return model && model->getCharaCode() == _model->getCharaCode() &&
           model->getBaseImgName() == _model->getBaseImgName() && model->getPositionType() == _model->getPositionType();
}

bool CharacterImage::isMeganeFace() const { return _model->getChangedFaceImgName().find("gla") != std::string::npos; }

bool CharacterImage::isMaskFace() const { return _model->getChangedFaceImgName().find("msk") != std::string::npos; }
