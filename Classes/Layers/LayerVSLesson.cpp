/*
 * Plays a VS lesson's outcome as a chain of animation steps on one effect. initWithArguments turns
 * the screen's arguments into cards, a combo and the effect, with its textures swapped in before
 * anything plays. Arriving loads the two avatars in turn, then the voices, and the end of that
 * fetch starts step 1. From there playNextAnimation is the one place that moves _animationStep
 * forward, called when a step ends, on a tap or from the skip button. When it has no step left, a
 * tap leads to _leave, which replaces the screen.
 */
#include "LayerVSLesson.h"

#include <cstdio>
#include <new>

#include "BaseClasses/Buttons/TNXButton.h"
#include "Layers/SceneMain.h"
#include "Models/LessonCardModel.h"
#include "Models/VSLessonComboModel.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ProductionManager/VSLessonSSEffect.h"
#include "UtilClasses/ValueUtils.h"
#include "animkit/Player.h"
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

// Puts the voice code into TEXT_IMAGE: "abc" gives "lesson/textimage/abc.png". A path over 255
// characters is cut, not overrun.
std::string textImage(const std::string& voiceCode) {
    char path[256];
    std::snprintf(path, sizeof path, LayerVSLesson::TEXT_IMAGE, voiceCode.c_str());
    return path;
}

// A card retained; none for an empty code.
LessonCardModel* retainedCard(const std::string& cardCode) {
    if (cardCode.empty()) return nullptr;
    LessonCardModel* card = LessonCardModel::create(cardCode);
    if (card) card->retain();
    return card;
}

void releaseIfAny(engine::Ref* object) {
    if (object) object->release();
}

} // namespace

LayerVSLesson* LayerVSLesson::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    auto* layer = new (std::nothrow) LayerVSLesson();
    if (layer && layer->initWithArguments(args, scene)) {
        layer->autorelease();
        return layer;
    }
    // A half-built layer is deleted here, so the destructor has to cope with members that are
    // still null.
    delete layer;
    return nullptr;
}

LayerVSLesson::~LayerVSLesson() {
    releaseIfAny(_myMain);
    releaseIfAny(_mySub);
    releaseIfAny(_rivalMain);
    releaseIfAny(_rivalSub);
    releaseIfAny(_combo);
    if (_imageLoader) {
        // A download finishing later reaches no screen.
        _imageLoader->setDelegate(nullptr);
        _imageLoader->release();
    }
    _textures.clear();
}

bool LayerVSLesson::initWithArguments(engine::ValueMap& args, SceneMain* scene) {
    // The base has to succeed first: the keys below are read from _arguments, which this method
    // does not fill itself.
    if (!BaseLayerMain::initWithArguments(args, scene)) return false;
    const std::string myMain = argument(_arguments, KEY_MY_MAIN);
    const std::string mySub = argument(_arguments, KEY_MY_SUB);
    const std::string rivalMain = argument(_arguments, KEY_RIVAL_MAIN);
    const std::string rivalSub = argument(_arguments, KEY_RIVAL_SUB);

    // The master is loaded once around the four create calls and its cache is released straight
    // after, before the null check, so a failure leaves no cache behind either.
    LessonCardModel::loadCardMaster(true);
    // The main cards are there even for an empty code: the master gives their defaults.
    _myMain = LessonCardModel::create(myMain);
    if (_myMain) _myMain->retain();
    _mySub = retainedCard(mySub);
    _rivalMain = LessonCardModel::create(rivalMain);
    if (_rivalMain) _rivalMain->retain();
    _rivalSub = retainedCard(rivalSub);
    LessonCardModel::releaseCardMasterCache();
    if (!_myMain || !_rivalMain) return false;

    // The rival's partner plays no part in the combo. A missing partner of the player goes in as
    // an empty character code.
    _combo = VSLessonComboModel::create(_myMain->getCharaCode(), _mySub ? _mySub->getCharaCode() : std::string(),
                                        _rivalMain->getCharaCode());
    if (!_combo) return false;
    _combo->retain();
    _battleType = _myMain->getBattleType();

    _effect = VSLessonSSEffect::create(EFFECT_FILE, EFFECT_PROJECT, 1, false, _combo->getCutinVoiceCd1(),
                                       _combo->getCutinVoiceCd2());
    if (!_effect) return false;
    addChild(_effect, 0);
    const engine::Size size = getContentSize();
    // The 2 added here means that a content height of 1312 already counts as full: 1312 + 2 =
    // 1314. At 1311 the effect is scaled to 0.97 and moved 10 left and 30 down from the centre.
    if (size.height + 2 >= FULL_HEIGHT) {
        _effect->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    } else {
        // Shorter screens: a little smaller, so that it fits.
        _effect->setPosition(engine::Vec2(size.width / 2 - 10, size.height / 2 - 30));
        _effect->setScale(SHORT_SCALE);
    }

    // The combo type fixes both the animation's name prefix and whose cut-in comes second: the
    // player's partner, the rival's main card, or nobody.
    switch (_combo->getComboType()) {
    case VSLessonComboModel::COMBO_FRIEND:
        _comboName = "friend_combo";
        changeCutinTexture(_myMain, _mySub);
        break;
    case VSLessonComboModel::COMBO_RIVAL:
        _comboName = "rival_combo";
        changeCutinTexture(_myMain, _rivalMain);
        break;
    default:
        _comboName = "no_combo";
        changeCutinTexture(_myMain, nullptr);
        break;
    }
    changeCharacterTextures();
    changeBackgroundTexture();

    // Checked directly and not through argument(), because this key is optional: argument() would
    // log its absence and give an empty route in place of the default.
    _returnRoute = ValueUtils::isExistsKey(_arguments, KEY_CALLBACK_URL) ? _arguments.at(KEY_CALLBACK_URL).asString()
                                                                         : std::string(RESULT_ROUTE);
    _effect->setPlayEndCallback([this] { _onStepEnd(); });
    _effect->setButtonTouchEndCallback([this] { _onTap(); });
    // With skipping off, every tap on the effect comes to _onTap.
    _effect->setTapEnable(true);
    _myAvatarUrl = argument(_arguments, KEY_MY_AVATER_URL);
    _rivalAvatarUrl = argument(_arguments, KEY_RIVAL_AVATER_URL);

    _imageLoader = ASyncTextureLoader::create();
    if (!_imageLoader) return false;
    _imageLoader->retain();
    _imageLoader->setDelegate(this);

    _skipButton = TNXButton::create(SKIP_BUTTON_IMAGE);
    if (_skipButton) {
        const engine::Size button = _skipButton->getContentSize();
        // Keeps the button 10 from the right edge and 35 from the top, measured from its centre. A
        // 100 by 40 button on a 640 by 1000 layer lands at 640 - 50 - 10 = 580 and 1000 - 20 - 35
        // = 945.
        _skipButton->setPosition(
            engine::Vec2(size.width - button.width * 0.5f - 10, size.height - button.height * 0.5f - 15 - 20));
        _skipButton->setTouchEndCallback([this](engine::Ref*) { _onSkip(); });
        addChild(_skipButton, 0);
        // Hidden while the avatars and voices load; playNextAnimation shows it at step 1.
        _skipButton->setVisible(false);
    }
    return true;
}

void LayerVSLesson::transitionLayerAnimationWillStart(bool arriving) { _arrive(arriving); }

void LayerVSLesson::didFinishTransitionLayer(bool arriving) { _arrive(arriving); }

void LayerVSLesson::_arrive(bool arriving) {
    // The base's part runs in both directions; the overlay and the download are for arriving only.
    didFinishTransitionLayerAnimation(arriving);
    if (!arriving) return;
    showLoadingLayer(false, LayerLoading::LOADING_TYPE_NORMAL, nullptr);
    _imageLoader->loadImage(_myAvatarUrl, false);
}

void LayerVSLesson::onFinishLoadImage(const std::string& url, engine::Texture2D* texture) {
    if (texture)
        _textures.pushBack(texture);
    else
        Print::error("%s / アバターを読み込めません : %s", __PRETTY_FUNCTION__, url.c_str());
    // The count, not the url, tells whose avatar this is, so the player's has to be requested
    // first. It goes from 0 to 1 to 2, and a call after that changes no cell map.
    if (_avatarsLoaded == 0) {
        _avatarsLoaded = 1;
        _putTexture(texture, "my_avatar");
        // One loader, one download at a time: the rival's starts from the player's end.
        _imageLoader->loadImage(_rivalAvatarUrl, false);
    } else if (_avatarsLoaded == 1) {
        _avatarsLoaded = 2;
        _putTexture(texture, "rival_avatar");
        // The fetch ends on the voice side's thread, perhaps after the screen has gone: only
        // the token is looked at there.
        std::weak_ptr<void> token = _lifetime;
        _effect->preloadAllVoice([token, this](bool) { _postFetchEnd(token, this); });
    }
}

void LayerVSLesson::_putTexture(engine::Texture2D* texture, const char* cellMap) {
    // Reaches the effect's pictures through the shared resource manager by project name. With a
    // null texture the cell map keeps the picture it had.
    if (texture) animkit::ResourceManager::getInstance()->changeTexture(EFFECT_PROJECT, cellMap, texture);
}

// _lifetime is turned into a weak pointer for the call, so the posted work does not keep the token
// alive.
void LayerVSLesson::onVoiceFetchFinished(bool /*result*/) { _postFetchEnd(_lifetime, this); }

void LayerVSLesson::_postFetchEnd(const std::weak_ptr<void>& token, LayerVSLesson* screen) {
    // The animation starts whatever the download gave: missing voices just do not play.
    engine::postToMainThread([token, screen] {
        // The token is tested first because screen may only be dereferenced while it lives. This
        // runs on the main thread, where the screen is also destroyed, so it cannot vanish between
        // the test and the use.
        if (token.expired() || !screen->isRunning()) return;
        if (!screen->_parentScene || screen->_parentScene->getCurrentMainLayer() != screen) return;
        screen->hideLoadingLayer(true);
        screen->playNextAnimation();
    });
}

bool LayerVSLesson::playNextAnimation() {
    // Counted up before playing, so the field names the step on show. Without a combo the order is
    // 1, 2, 4: going on from 2 gives 3, which the next test raises to 4.
    ++_animationStep;
    // Without a combo there is no combo cut-in.
    if (_combo->getComboType() == VSLessonComboModel::COMBO_NONE && _animationStep == 3) ++_animationStep;
    if (_animationStep > LAST_STEP) return false;
    _effect->play(getCurrentAnimeName());
    animkit::Player* player = _effect->getPlayer();
    // Set again after every play from flags that changeCharacterTextures clears for a side without
    // a partner.
    player->setPartVisible("my_card_sub", _showMySub);
    player->setPartVisible("rival_card_sub", _showRivalSub);
    // The closing scene cannot be skipped to any more. The pointer is cleared with the removal, so
    // that no later call touches the button.
    if (_animationStep == LAST_STEP && _skipButton) {
        _skipButton->removeFromParent();
        _skipButton = nullptr;
    } else if (_animationStep == 1 && _skipButton) {
        _skipButton->setVisible(true);
    }
    return true;
}

std::string LayerVSLesson::getCurrentAnimeName() const {
    char name[96];
    const char* combo = _comboName.c_str();
    // Only the closing scene depends on the battle type. With a friend combo, step 2 is
    // "friend_combo/friend_combo_2" and step 4 with battle type 1 is
    // "friend_combo/friend_combo_4_1".
    if (_animationStep == LAST_STEP)
        std::snprintf(name, sizeof name, "%s/%s_%d_%d", combo, combo, LAST_STEP, _battleType);
    else
        std::snprintf(name, sizeof name, "%s/%s_%d", combo, combo, _animationStep);
    return name;
}

void LayerVSLesson::changeCharacterTextures() {
    _changeTexture(_myMain->getCardImgName(), "my_card_main");
    if (_mySub)
        _changeTexture(_mySub->getCardImgName(), "my_card_sub");
    else
        _showMySub = false;
    _changeTexture(_rivalMain->getCardImgName(), "rival_card_main");
    if (_rivalSub)
        _changeTexture(_rivalSub->getCardImgName(), "rival_card_sub");
    else
        _showRivalSub = false;
}

void LayerVSLesson::changeCutinTexture(LessonCardModel* first, LessonCardModel* second) {
    _changeTexture(first->getCutinImgName(), "cutin_1");
    // Without a second card, cutin_2 and its text stay as the effect has them.
    if (second) _changeTexture(second->getCutinImgName(), "cutin_2");
    _changeTexture(textImage(_combo->getCutinVoiceCd1()), "cutin_text_1");
    if (second) _changeTexture(textImage(_combo->getCutinVoiceCd2()), "cutin_text_2");
}

void LayerVSLesson::changeBackgroundTexture() {
    char path[128];
    std::snprintf(path, sizeof path, BACKGROUND_IMAGE, _myMain->getUnionType());
    _changeTexture(path, "background");
}

void LayerVSLesson::_changeTexture(const std::string& path, const std::string& cellMap) {
    // The texture the effect hands back is held in _textures until the destructor clears the list;
    // a null one is not stored.
    if (engine::Texture2D* texture = _effect->changeTexture(path, cellMap)) _textures.pushBack(texture);
}

void LayerVSLesson::_onStepEnd() {
    // The closing scene waits for a tap.
    if (_animationStep >= 1 && _animationStep < LAST_STEP) playNextAnimation();
}

void LayerVSLesson::_onTap() {
    if (_animationStep == 0) return; // the avatars and the voices are still coming
    // A tap during an animation cuts that animation short; a tap after its end asks for the next
    // step. At step 4 there is none, so that tap leaves.
    if (!_effect->isPlayEnd()) {
        _effect->skip();
    } else if (!playNextAnimation()) {
        _leave();
    }
}

void LayerVSLesson::_onSkip() {
    if (_animationStep > LAST_STEP - 1) return;
    // Set to 3 so that playNextAnimation counts on to 4 with its usual work, such as removing the
    // button. The combo test there looks at the value after counting, so 4 is reached without a
    // combo too.
    _animationStep = LAST_STEP - 1;
    playNextAnimation();
    _effect->skip();
}

void LayerVSLesson::_leave() {
    // The sounds are stopped before the parent is checked, so they end even when there is no scene
    // to replace the screen in.
    _effect->stopAllSe();
    _effect->stopBgm();
    if (!_parentScene) return;
    engine::ValueMap args;
    args["url"] = engine::Value(_returnRoute);
    _parentScene->replaceLayerAsRootLayer(0, args, true, SceneMain::TRANSITION_FADE_OUT);
}
