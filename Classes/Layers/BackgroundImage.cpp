/*
 * Builds a scene's backdrop from its model: the plate, the picture above it, and two stored
 * actions, one for the effect and one for the pan. The setup steps build the actions; runEffect
 * and runPanoramicEffect start them later on the picture. For another scene with the same picture,
 * updateStateWithModel swaps the model, resets the picture and builds both actions anew. Start
 * positions and pan targets both come from _positionFor, which works from the picture's width, so
 * the picture has to be made first.
 */
#include "BackgroundImage.h"

#include "Animations/ScrollColorSprite.h"
#include "Animations/ScrollGreyScaleSprite.h"
#include "Animations/ScrollSepiaSprite.h"
#include "BaseClasses/BaseLabel.h"
#include "Models/Story/BackgroundModel.h"
#include "UtilClasses/FontUtils.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

using engine::Vec2;

namespace {

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

ScrollSprite* createPicture(const std::string& path, StoryAction::ShaderType shaderType) {
    switch (shaderType) {
    case StoryAction::SHADER_TYPE_GREY_SCALE: return ScrollGreyScaleSprite::createSprite(path);
    case StoryAction::SHADER_TYPE_SEPIA: return ScrollSepiaSprite::createSprite(path);
    // Full colour, and so for a filter the scenes never use: the next steps need a picture.
    default: return ScrollColorSprite::createSprite(path);
    }
}

// Clears the pointer as well as releasing it, so a scene whose effect type builds nothing does not
// inherit the last scene's action.
void releaseAction(engine::FiniteTimeAction*& action, engine::Node* target) {
    if (!action) return;
    // Stopped first, or a fade or pan still under way would go on changing the picture after its
    // reset.
    if (target) target->stopAction(action);
    action->release();
    action = nullptr;
}

} // namespace

BackgroundImage* BackgroundImage::create(BackgroundModel* model, StoryAction::ShaderType shaderType) {
    return engine::createAutoreleased<BackgroundImage>(model, shaderType);
}

BackgroundImage::~BackgroundImage() {
    if (_effectAction) _effectAction->release();
    if (_panoramicAction) _panoramicAction->release();
}

bool BackgroundImage::init(BackgroundModel* model, StoryAction::ShaderType shaderType) {
    if (!model || !engine::Node::init()) return false;
    _model = model;
    _shaderType = shaderType;
    setupImage();
    setupEffect();
    setupPanoramicEffect();
    return true;
}

void BackgroundImage::setupImage() {
    const engine::Size size = visibleSize();
    auto* plate = engine::LayerColor::create(engine::Color4B(_model->getBaseColor(), 255), size.width, size.height);
    plate->setPosition(0, 0);
    addChild(plate, 0);

    _imageSprite = createPicture(_model->getPathPrefix() + _model->getFileName(), _shaderType);
    // Init still succeeds without a picture: the plate stands alone, and the run methods and the
    // title do nothing.
    if (!_imageSprite) return;
    _imageSprite->setScrollSpeed(_model->getScrollSpeed());
    _imageSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    _imageSprite->setPosition(_positionFor(_model->getInitPosition()));
    // The frontispiece labels fade with the picture.
    _imageSprite->setCascadeOpacityEnabled(true);
    addChild(_imageSprite, 1);
}

void BackgroundImage::setupEffect() {
    releaseAction(_effectAction, _imageSprite);
    switch (_model->getEffectType()) {
    case 1:
        _effectAction = engine::CallFuncN::create([](engine::Node* picture) {
            picture->setVisible(true);
            picture->setOpacity(255);
        });
        break;
    case 2:
        _effectAction = engine::CallFuncN::create([](engine::Node* picture) {
            picture->setVisible(false);
            picture->setOpacity(0);
        });
        break;
    case 3:
        // The opacity drops to 0 when the sequence runs, not when it is built, so the fade starts
        // from 0 whatever the picture showed before.
        _effectAction =
            engine::Sequence::create(engine::CallFuncN::create([](engine::Node* picture) { picture->setOpacity(0); }),
                                     engine::FadeIn::create(EFFECT_DURATION), nullptr);
        break;
    case 4:
        _effectAction =
            engine::Sequence::create(engine::CallFuncN::create([](engine::Node* picture) { picture->setOpacity(255); }),
                                     engine::FadeOut::create(EFFECT_DURATION), nullptr);
        break;
    default: break;
    }
    // Holds the autoreleased action until the screen runs it; releaseAction or the destructor
    // gives the reference back.
    if (_effectAction) _effectAction->retain();
}

void BackgroundImage::setupPanoramicEffect() {
    releaseAction(_panoramicAction, _imageSprite);
    if (!_imageSprite) return;
    // The target is absolute: with a picture 1000 wide on a screen 750 wide, initial position 2
    // and direction 3 slide it from x = 500 to x = 250. A picture no wider than the screen stays
    // at the centre.
    _panoramicAction = engine::MoveTo::create(_model->getMoveDuration(), _positionFor(_model->getMoveDirection()));
    _panoramicAction->retain();
}

Vec2 BackgroundImage::_positionFor(int position) const {
    const engine::Size size = visibleSize();
    const float width = _imageSprite ? _imageSprite->getContentSize().width : 0;
    // Half the excess width, cut to a whole number. For 1000 on 750 it is 125, so the left end
    // stands at x = 375 + 125 = 500 and the picture's left edge falls on 0. This relies on the
    // centre anchor set by the callers.
    const unsigned int overhang = width > size.width ? static_cast<unsigned int>((width - size.width) / 2) : 0;
    const Vec2 centre(size.width / 2, size.height / 2);
    switch (position) {
    case BackgroundModel::POSITION_LEFT: return Vec2(centre.x + overhang, centre.y);
    case BackgroundModel::POSITION_RIGHT: return Vec2(centre.x - overhang, centre.y);
    default: return centre;
    }
}

void BackgroundImage::runEffect() {
    if (_imageSprite && _effectAction) _imageSprite->runAction(_effectAction);
}

void BackgroundImage::runPanoramicEffect() {
    if (_imageSprite && _panoramicAction) _imageSprite->runAction(_panoramicAction);
}

void BackgroundImage::updateStateWithModel(BackgroundModel* model) {
    if (!model) return;
    _model = model;
    if (_imageSprite) {
        _imageSprite->setScrollSpeed(_model->getScrollSpeed());
        _imageSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        _imageSprite->setPosition(_positionFor(_model->getInitPosition()));
        // Undoes a hide or fade-out of the previous scene; an effect type that builds no action
        // would otherwise leave the picture invisible.
        _imageSprite->setOpacity(255);
        _imageSprite->setVisible(true);
    }
    setupEffect();
    setupPanoramicEffect();
}

// Compares what updateStateWithModel leaves untouched, so a difference here calls for a new node.
bool BackgroundImage::isEqualBackgroundByModel(const BackgroundModel* model, StoryAction::ShaderType shaderType) const {
    return model && model->getFileName() == _model->getFileName() && model->getBaseColor() == _model->getBaseColor() &&
           shaderType == _shaderType;
}

void BackgroundImage::setFrontispieceTitle(const std::string& title, const std::string& subtitle) {
    if (!_imageSprite) return;
    if (!title.empty()) _replaceLabel(TAG_TITLE, title, 36, 885);
    if (!subtitle.empty()) _replaceLabel(TAG_SUBTITLE, subtitle, 24, 840);
}

// The old label goes before the new one is made, so a failed creation leaves none under that tag.
// As a child of the picture, the label also pans with it.
void BackgroundImage::_replaceLabel(int tag, const std::string& text, int fontSize, float y) {
    while (engine::Node* old = _imageSprite->getChildByTag(tag)) old->removeFromParent();
    BaseLabel* label = BaseLabel::createWithTTF(FontUtils::getConfig(fontSize), text, engine::TextHAlignment::LEFT, 0);
    if (!label) return;
    label->setTag(tag);
    label->setPosition(visibleSize().width / 2, y);
    _imageSprite->addChild(label);
}
