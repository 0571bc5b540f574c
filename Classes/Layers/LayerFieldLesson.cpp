/*
 * Plays a lesson result as a chain of numbered animations in one effect, with textures swapped in
 * for the card, the cut-ins and the avatar. Init builds the effect and its callbacks but starts
 * nothing. Arrival loads the avatar, its end starts the voice fetch, and the end of that posts the
 * first playNextAnimation to the main thread. From then on _animationStep drives everything: the
 * effect's end, taps and the skip button all advance it through playNextAnimation, and a tap after
 * the last step leaves the screen.
 */
#include "LayerFieldLesson.h"

#include <cstdio>
#include <new>

#include "BaseClasses/Buttons/TNXButton.h"
#include "Layers/SceneMain.h"
#include "Models/FieldLessonModel.h"
#include "Models/LessonCardModel.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ProductionManager/FieldLessonSSEffect.h"
#include "UtilClasses/ValueUtils.h"
#include "animkit/ResourceManager.h"
#include "engine/MainThread.h"
#include "engine/Texture2D.h"

namespace {

// The argument's text; a missing one reads as empty (logged).
std::string argument(const engine::ValueMap& args, const char* key) {
    if (!ValueUtils::isExistsKey(args, key)) {
        Print::error("%s / %s がありません", __PRETTY_FUNCTION__, key);
        return "";
    }
    return args.at(key).asString();
}

std::string textImage(const std::string& voiceCode) {
    char path[256];
    // A path of more than 255 characters is cut short; the text is still terminated.
    std::snprintf(path, sizeof path, LayerFieldLesson::TEXT_IMAGE, voiceCode.c_str());
    return path;
}

} // namespace

LayerFieldLesson* LayerFieldLesson::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    auto* layer = new (std::nothrow) LayerFieldLesson();
    if (layer && layer->initWithArguments(args, scene)) {
        layer->autorelease();
        return layer;
    }
    // Init may have stopped halfway, so the destructor checks each pointer before releasing it.
    delete layer;
    return nullptr;
}

LayerFieldLesson::~LayerFieldLesson() {
    if (_card) _card->release();
    if (_lesson) _lesson->release();
    if (_imageLoader) {
        // A download finishing later reaches no screen.
        _imageLoader->setDelegate(nullptr);
        _imageLoader->release();
    }
    _textures.clear();
}

bool LayerFieldLesson::initWithArguments(engine::ValueMap& args, SceneMain* scene) {
    if (!BaseLayerMain::initWithArguments(args, scene)) return false;
    const std::string cardCode = argument(_arguments, KEY_MY_MAIN);
    const std::string animationId = argument(_arguments, KEY_ANIME_ID);

    // The card master is needed only while the card is made. The card is retained for the screen's
    // life, and the cache is released before the null check so that a failure does not leave it
    // loaded.
    LessonCardModel::loadCardMaster(true);
    _card = LessonCardModel::create(cardCode);
    if (_card) _card->retain();
    LessonCardModel::releaseCardMasterCache();
    if (!_card) return false;
    _battleType = _card->getBattleType();
    _lesson = FieldLessonModel::create(animationId);
    if (!_lesson) return false;
    _lesson->retain();

    _effect = FieldLessonSSEffect::create(EFFECT_FILE, EFFECT_PROJECT, 1, false, _lesson->getStartVoiceCd(),
                                          _lesson->getActionVoiceCd());
    if (!_effect) return false;
    const engine::Size size = getContentSize();
    _effect->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    addChild(_effect, 0);
    // These need the effect, the card and the lesson, so they come after all three have been
    // checked.
    changeCharacterTexture();
    changeCutinTexture();

    _effect->setPlayEndCallback([this] { _onStepEnd(); });
    _returnRoute = ValueUtils::isExistsKey(_arguments, KEY_CALLBACK_URL) ? _arguments.at(KEY_CALLBACK_URL).asString()
                                                                         : std::string(RESULT_ROUTE);
    _effect->setButtonTouchEndCallback([this] { _onTap(); });
    // With skipping off, every tap on the effect comes to _onTap.
    _effect->setTapEnable(true);
    _avatarUrl = argument(_arguments, KEY_MY_AVATER_URL);

    _imageLoader = ASyncTextureLoader::create();
    if (!_imageLoader) return false;
    _imageLoader->retain();
    _imageLoader->setDelegate(this);

    _skipButton = TNXButton::create(SKIP_BUTTON_IMAGE);
    if (_skipButton) {
        const engine::Size button = _skipButton->getContentSize();
        _skipButton->setPosition(
            engine::Vec2(size.width - button.width * 0.5f - 10, size.height - button.height * 0.5f - 15 - 20));
        _skipButton->setTouchEndCallback([this](engine::Ref*) { _onSkip(); });
        addChild(_skipButton, 0);
        // Stays hidden while the avatar and voices load; playNextAnimation shows it at step 1.
        _skipButton->setVisible(false);
    }
    return true;
}

void LayerFieldLesson::transitionLayerAnimationWillStart(bool arriving) { _arrive(arriving); }

void LayerFieldLesson::didFinishTransitionLayer(bool arriving) { _arrive(arriving); }

void LayerFieldLesson::_arrive(bool arriving) {
    didFinishTransitionLayerAnimation(arriving);
    if (!arriving) return;
    showLoadingLayer(false, LayerLoading::LOADING_TYPE_NORMAL, nullptr);
    _imageLoader->loadImage(_avatarUrl, false);
}

void LayerFieldLesson::onFinishLoadImage(const std::string& url, engine::Texture2D* texture) {
    if (url != _avatarUrl) {
        // A picture for another address is only kept alive; it neither changes the effect nor
        // starts the voices.
        if (texture) _textures.pushBack(texture);
        return;
    }
    if (texture) {
        // Holds a reference for as long as the screen lives, since the effect goes on drawing with
        // the texture.
        _textures.pushBack(texture);
        animkit::ResourceManager::getInstance()->changeTexture(EFFECT_PROJECT, "my_avatar", texture);
    } else {
        Print::error("%s / アバターを読み込めません : %s", __PRETTY_FUNCTION__, url.c_str());
    }
    // The fetch ends on the voice side's thread, perhaps after the screen has gone: only the
    // token is looked at there.
    std::weak_ptr<void> token = _lifetime;
    _effect->preloadAllVoice([token, this](bool) { _postFetchEnd(token, this); });
}

void LayerFieldLesson::onVoiceFetchFinished(bool /*result*/) { _postFetchEnd(_lifetime, this); }

void LayerFieldLesson::_postFetchEnd(const std::weak_ptr<void>& token, LayerFieldLesson* screen) {
    // The animation starts whatever the download gave: missing voices just do not play.
    engine::postToMainThread([token, screen] {
        // The order matters: screen is a bare pointer and may be read only once the token shows it
        // is alive. The check and the use run in one go on the main thread, where the screen also
        // ends, so it cannot vanish between them.
        if (token.expired() || !screen->isRunning()) return;
        if (!screen->_parentScene || screen->_parentScene->getCurrentMainLayer() != screen) return;
        screen->hideLoadingLayer(true);
        screen->playNextAnimation();
    });
}

bool LayerFieldLesson::playNextAnimation() {
    // Counts first, so the first call moves from 0 to step 1, and a call at step 5 moves past the
    // end and returns false without playing.
    if (++_animationStep > LAST_STEP) return false;
    _effect->play(getCurrentAnimeName());
    if (_animationStep == LAST_STEP && _skipButton) {
        _skipButton->removeFromParent();
        // The parent's reference is gone after the removal, so the pointer must not be used again.
        _skipButton = nullptr;
    } else if (_animationStep == 1 && _skipButton) {
        _skipButton->setVisible(true);
    }
    return true;
}

std::string LayerFieldLesson::getCurrentAnimeName() const {
    char name[96];
    // Step 2 gives "fieldLesson/fieldLesson_2"; the last step adds the battle type, so type 1
    // gives "fieldLesson/fieldLesson_5_1".
    if (_animationStep == LAST_STEP)
        std::snprintf(name, sizeof name, "%s/%s_%d_%d", EFFECT_PROJECT, EFFECT_PROJECT, LAST_STEP, _battleType);
    else
        std::snprintf(name, sizeof name, "%s/%s_%d", EFFECT_PROJECT, EFFECT_PROJECT, _animationStep);
    return name;
}

void LayerFieldLesson::changeCharacterTexture() { _changeTexture(_card->getCardFullImgName(), "my_card_main"); }

void LayerFieldLesson::changeCutinTexture() {
    // Both cut-ins show the card's one cut-in picture; only their text images differ.
    _changeTexture(_card->getCutinImgName(), "cutin_1");
    _changeTexture(_card->getCutinImgName(), "cutin_3");
    _changeTexture(textImage(_lesson->getStartVoiceCd()), "cutin_text_1");
    _changeTexture(textImage(_lesson->getActionVoiceCd()), "cutin_text_3");
}

void LayerFieldLesson::_changeTexture(const std::string& path, const std::string& cellMap) {
    // A swap that yields no texture leaves nothing to keep.
    if (engine::Texture2D* texture = _effect->changeTexture(path, cellMap)) _textures.pushBack(texture);
}

void LayerFieldLesson::_onStepEnd() {
    // Step 1 and the closing scene wait for a tap.
    if (_animationStep >= 2 && _animationStep <= 4) playNextAnimation();
}

void LayerFieldLesson::_onTap() {
    if (_animationStep == 0) return; // the avatar and the voices are still coming
    // A tap during an animation only skips that animation; a tap after its end moves on, and after
    // step 5, where nothing is left to play, it leaves.
    if (!_effect->isPlayEnd()) {
        _effect->skip();
    } else if (!playNextAnimation()) {
        _leave();
    }
}

void LayerFieldLesson::_onSkip() {
    if (_animationStep > LAST_STEP - 1) return;
    // Set to one before the last because playNextAnimation counts up first: from step 1 it goes to
    // 4 and then plays 5.
    _animationStep = LAST_STEP - 1;
    playNextAnimation();
    // Has to follow the play call, as it is the closing animation just started that is to be
    // skipped.
    _effect->skip();
}

void LayerFieldLesson::_leave() {
    // The sounds are stopped before the scene is checked, so they end even when there is no scene
    // to move on with.
    _effect->stopAllSe();
    _effect->stopBgm();
    if (!_parentScene) return;
    engine::ValueMap args;
    args["url"] = engine::Value(_returnRoute);
    _parentScene->replaceLayerAsRootLayer(0, args, true, SceneMain::TRANSITION_FADE_OUT);
}
