/*
 * Puts a scene's answers on a dimmed overlay and carries a tap through confirmation and a server
 * request to the delegate. showChoiceLayer either follows a stored answer or builds the overlay
 * through _init and _addChoices. From there onChoiceClicked opens the confirmation, choiceDeclined
 * undoes it, and choiceConfirmed leads through sendSelection to onResponseAnswerScene. The flags
 * _isConfirmationShown and _isSendingAnswer keep further taps on the answers out while a choice is
 * pending. During a request the overlay holds a reference to itself, given up on success, on
 * cancel, or when no error dialog can be made.
 */
#include "StoryChoiceLayer.h"

#include <cstdio>

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "Layers/FirstUseLayer.h"
#include "Layers/FirstUseManager.h"
#include "Models/CharacterDataManager.h"
#include "Models/ModelManager.h"
#include "Models/Story/ChoiceModel.h"
#include "Models/Story/StoryAPIModel.h"
#include "Models/Story/StorySceneModel.h"
#include "Models/UserModel.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/StrUtils.h"
#include "UtilClasses/SystemDialog.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"

namespace {

const engine::Color3B kGold(227, 184, 31);
const engine::Color4B kAnswerTextColor(76, 76, 76, 255);
constexpr int kTitleFontSize = 30;
constexpr int kLineFontSize = 25;
constexpr float kLineHeight = 37.5f;
constexpr int kButtonFontSize = 25;
// Vertical offsets in _init are written for a screen this high and scaled: 140 stays 140 at height
// 1314 and becomes 70 at height 657.
constexpr float kDesignHeight = 1314;
constexpr float kThumbnailScale = 0.8f;
// Unlike those offsets, the answer rows use these two values unscaled, so the rows stay 200 apart
// on a screen of any height.
constexpr float kAnswerTop = 330;
constexpr float kAnswerStep = 200;
constexpr float kConfirmationHeight = 200;

// Takes its text by value, so the placeholder is replaced in a copy and the scene's own text keeps
// it.
std::string withNickname(std::string text) {
    StrUtils::ReplaceStringInPlace(text, "%NAME%", ModelManager::getInstance()->getUserModel()->getNickname());
    return text;
}

engine::Label* label(const std::string& text, int fontSize) {
    const engine::TTFConfig config = FontUtils::getConfig(fontSize);
    if (engine::Label* made = engine::Label::createWithTTF(config, text, engine::TextHAlignment::LEFT)) return made;
    // The game font could not be read: the question still shows, in the system font.
    return engine::Label::createWithSystemFont(text, "", config.fontSize);
}

// Meant to run on the same item that it captures; the item stays disabled until the fade has
// ended, because the enabling step comes second in the sequence.
engine::Action* fadeInThenEnable(engine::MenuItem* item) {
    return engine::Sequence::create(engine::FadeIn::create(StoryChoiceLayer::FADE_SECONDS),
                                    engine::CallFunc::create([item] { item->setEnabled(true); }));
}

} // namespace

StoryChoiceLayer* StoryChoiceLayer::showChoiceLayer(engine::Node* screen, StorySceneModel* scene,
                                                    const engine::Size& screenSize, const engine::Rect& contentRect,
                                                    StoryChoiceDelegate* delegate) {
    if (!screen || !scene) return nullptr;
    if (StoryAPIModel* results = ModelManager::getInstance()->getStoryAPIModel()) {
        // -1 means that no answer is stored.
        const int stored = results->getSelectedChoiceID();
        if (stored != -1) {
            // Cleared before the search, so a stored answer is used up by one call even when no
            // choice of this scene matches it.
            results->resetSelectedChoiseID();
            for (ChoiceModel* choice : scene->getChoices()) {
                if (choice->answerNo != stored) continue;
                if (delegate) delegate->choiceLayerDidChoose(choice->nextSceneId);
                return nullptr;
            }
            // No scene of the ticket follows it: the player answers again.
            Print::error("選択肢自動的LOADのとき、不正なnextSIDが当たります");
        }
    }
    auto* layer = new (std::nothrow) StoryChoiceLayer();
    if (!layer || !layer->_init(scene, screenSize, contentRect, delegate)) {
        // A plain delete is enough here: nothing else holds the layer yet, and the destructor
        // skips the members that _init had not reached.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    // The delegate hears this only after _init has succeeded and before the overlay joins the
    // screen; the path that follows a stored answer never sends it.
    if (delegate) delegate->choiceLayerWillShow();
    screen->addChild(layer, Z_ORDER);
    layer->runAction(engine::FadeTo::create(FADE_SECONDS, DIM_OPACITY));
    if (FirstUseManager::getInstance()->isVirgin(FIRST_USE_KEY)) {
        if (FirstUseLayer* guide = FirstUseManager::getInstance()->createLayer(FIRST_USE_PAGE_STORY_CHOICES, nullptr))
            screen->addChild(guide, FIRST_USE_Z_ORDER);
    }
    return layer;
}

StoryChoiceLayer::~StoryChoiceLayer() {
    if (_scene) _scene->release();
    if (_characterMaster) _characterMaster->release();
    if (_apiClient) _apiClient->release();
}

bool StoryChoiceLayer::_init(StorySceneModel* scene, const engine::Size& screenSize, const engine::Rect& contentRect,
                             StoryChoiceDelegate* delegate) {
    if (!initWithColor(engine::Color4B(0, 0, 0, DIM_OPACITY))) return false;
    // Starts fully transparent although the colour carries the final opacity, so that the FadeTo
    // in showChoiceLayer has something to climb from.
    setOpacity(0);
    setCascadeOpacityEnabled(true);
    _delegate = delegate;
    _scene = scene;
    _scene->retain();
    _screenSize = screenSize;
    _contentRect = contentRect;
    _menu = engine::Menu::create();
    _menu->setPosition(engine::Vec2::ZERO);
    addChild(_menu);

    setCharacterThumbnail();
    const float width = screenSize.width;
    const float height = screenSize.height;
    const float top = contentRect.getMaxY();
    // The text column starts at 2/5 of the width less 40 and ends 50 short of the right edge: at
    // width 640 it starts at 216, is 374 wide and ends at 590.
    const float lineWidth = width * 3 / 5 - 10;
    const float lineX = width * 2 / 5 - 40;

    engine::Label* speaker = label(withNickname(scene->getSpeaker()), kTitleFontSize);
    speaker->setColor(kGold);
    speaker->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    speaker->setWidth(lineWidth);
    speaker->setPosition(lineX, top - height * 140 / kDesignHeight);
    addChild(speaker);

    engine::Label* line = label(withNickname(scene->getStoryText()), kLineFontSize);
    line->setLineHeight(kLineHeight);
    line->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    line->setWidth(lineWidth);
    line->setPosition(lineX, top - height * 230 / kDesignHeight);
    addChild(line);

    engine::Label* question = label(QUESTION_TEXT, kTitleFontSize);
    question->setColor(kGold);
    question->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_TOP);
    question->setPosition(contentRect.getMidX(), top - height * 350 / kDesignHeight);
    addChild(question);

    // Comes last because the rows are placed from _screenSize and _contentRect and added to _menu,
    // all of which must be set by now.
    _addChoices();
    _isConfirmationShown = false;
    return true;
}

void StoryChoiceLayer::setCharacterThumbnail() {
    if (!_characterMaster) {
        _characterMaster = CharacterDataManager::create();
        if (!_characterMaster) return;
        _characterMaster->retain();
    }
    // The name is looked up as the scene gives it, without the nickname put in. A speaker with no
    // match gets id 0, hence the frame "chara_thumb_0.png".
    const CharacterModel* character = _characterMaster->getCharacterModelByCharacterName(_scene->getSpeaker());
    char frame[64];
    std::snprintf(frame, sizeof frame, THUMBNAIL_FRAME, character ? character->getCharaId() : 0);
    BaseSprite* thumbnail = BaseSprite::create(frame, true);
    // A speaker whose thumbnail is missing is asked without one.
    if (!thumbnail) return;
    thumbnail->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    thumbnail->setPosition(_screenSize.width / 16, _contentRect.getMaxY() - _screenSize.height * 200 / kDesignHeight);
    thumbnail->setScale(kThumbnailScale);
    addChild(thumbnail);
}

void StoryChoiceLayer::_addChoices() {
    _choiceItems.clear();
    int position = 0;
    for (ChoiceModel* choice : _scene->getChoices()) {
        // Counted before an item can be skipped, so a failed item leaves its row empty and the
        // later answers keep their own numbers.
        ++position;
        // Copied into locals so that the callback holds plain numbers and not a pointer to the
        // choice.
        const int nextSceneId = choice->nextSceneId;
        const int answerNo = choice->answerNo;
        engine::MenuItemSprite* item =
            engine::MenuItemSprite::create(BaseSprite::create(ITEM_IMAGE, false), BaseSprite::create(ITEM_IMAGE, false),
                                           [this, nextSceneId, answerNo, position](engine::Ref* sender) {
                                               onChoiceClicked(sender, nextSceneId, answerNo, position);
                                           });
        if (!item) continue;
        engine::Label* text = label(choice->answerWord, kTitleFontSize);
        text->setColor(engine::Color3B::BLACK);
        text->setTextColor(kAnswerTextColor);
        text->setClipMarginEnabled(true);
        text->setVerticalAlignment(engine::TextVAlignment::CENTER);
        item->setEnabled(false);
        item->setOpacity(0);
        text->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
        text->setTag(position);
        item->addChild(text);
        item->setTag(position);
        // Rows go downwards from the middle of the content: position 1 lies 130 above it (330 -
        // 200), position 2 lies 70 below and position 3 lies 270 below.
        item->setPosition(_screenSize.width / 2, _contentRect.getMidY() + kAnswerTop - kAnswerStep * position);
        _choiceItems.pushBack(item);
        item->runAction(fadeInThenEnable(item));
        _menu->addChild(item);
    }
}

void StoryChoiceLayer::onChoiceClicked(engine::Ref* sender, int nextSceneId, int answerNo, int position) {
    if (_isConfirmationShown || _isSendingAnswer) return;
    // One running fade on any answer blocks them all. This covers the first fade-in as well as the
    // one after a declined confirmation.
    for (engine::MenuItem* item : _choiceItems) {
        if (item->getNumberOfRunningActions() > 0) {
            Print::log("選択肢がまだアニメーション中、タッチイベントを無視する");
            return;
        }
    }
    // The tapped answer keeps its opacity, and that is how _bringBackFadedChoices later tells it
    // from the others.
    for (engine::MenuItem* item : _choiceItems)
        if (item != sender) item->runAction(engine::FadeOut::create(FADE_SECONDS));

    // The confirmation is laid out from the content rectangle's size, whereas _init scales by the
    // screen's.
    const float width = _contentRect.size.width;
    const float height = _contentRect.size.height;
    _confirmationNode = engine::Node::create();
    _confirmationNode->setContentSize(engine::Size(width, kConfirmationHeight));
    _confirmationNode->setOpacity(0);
    _confirmationNode->setCascadeOpacityEnabled(true);
    addChild(_confirmationNode);
    _confirmationNode->runAction(engine::FadeIn::create(FADE_SECONDS));

    engine::Label* question = label(CONFIRM_TEXT, kTitleFontSize);
    question->setPosition(width / 2, height * 180 / kDesignHeight);
    _confirmationNode->addChild(question);
    // Captures by reference, which holds because it is called only inside this method; the
    // callbacks handed to the buttons outlive the call and therefore capture their numbers by
    // value.
    auto addButton = [&](const char* text, float x, const TNXButton::Callback& onEnd) {
        TNXButton* button = TNXButton::createWithSpriteFrameName(BUTTON_FRAME, 0);
        if (!button) return;
        button->setPosition(x, height * 100 / kDesignHeight);
        button->setCascadeOpacityEnabled(true);
        button->setTouchEndCallback(onEnd);
        engine::Label* caption = label(text, kButtonFontSize);
        caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        button->addChild(caption);
        _confirmationNode->addChild(button);
    };
    // The two buttons mirror each other about the middle: at width 700 they stand at 200 and 500.
    addButton(DECLINE_TEXT, width * 2 / 7, [this](engine::Ref* button) { choiceDeclined(button); });
    addButton(YES_TEXT, width * 5 / 7, [this, nextSceneId, answerNo, position](engine::Ref* button) {
        choiceConfirmed(button, nextSceneId, answerNo, position);
    });
    _isConfirmationShown = true;
}

// Serves the decline button and also the cancel callback of the error dialog, which passes null;
// the sender is not used. The node pointer is cleared because the overlay does not retain it
// separately and its removal may free it.
void StoryChoiceLayer::choiceDeclined(engine::Ref*) {
    if (_confirmationNode) {
        _confirmationNode->removeFromParent();
        _confirmationNode = nullptr;
    }
    _isConfirmationShown = false;
    _bringBackFadedChoices();
}

void StoryChoiceLayer::_bringBackFadedChoices() {
    for (engine::MenuItem* item : _choiceItems) {
        // Only answers that have faded out completely are brought back; the tapped one is still
        // visible and enabled and needs no second fade.
        if (item->getOpacity() != 0) continue;
        item->setEnabled(false);
        item->runAction(fadeInThenEnable(item));
    }
}

void StoryChoiceLayer::choiceConfirmed(engine::Ref*, int nextSceneId, int, int position) {
    // From here _isSendingAnswer takes over the blocking of taps. It is set before the request
    // starts, so a second tap on the yes button finds it set and posts nothing.
    _isConfirmationShown = false;
    if (_isSendingAnswer) return;
    _isSendingAnswer = true;
    sendSelection(position, nextSceneId);
}

void StoryChoiceLayer::sendSelection(int position, int nextSceneId) {
    if (!_apiClient) {
        // Made on the first send and kept for later ones; the retry callback in _showError relies
        // on this same client.
        _apiClient = TNXHttpClientApi::create();
        if (!_apiClient) return;
        _apiClient->retain();
    }
    engine::ValueMap data;
    data[KEY_SCENE_MST_ID] = _scene->getId();
    // The number sent is the place in the list, not answerNo: choosing the second answer sends 2.
    data[KEY_SELECTION] = position;
    engine::ValueVector requests{Request::getRequestParam(ACTION_ANSWER_SCENE, data)};
    // Kept until the answer is in or the player gives up: the screen may go meanwhile.
    retain();
    _apiClient->post(
        requests,
        [this, nextSceneId](TNXHttpClientApi::UpdateType type, RequestError* error) {
            onResponseAnswerScene(type, error, nextSceneId);
        },
        true, LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
}

// Any update type other than failure counts as success. A failure keeps both the sending flag and
// the extra reference, which _showError then settles.
void StoryChoiceLayer::onResponseAnswerScene(TNXHttpClientApi::UpdateType type, RequestError* error, int nextSceneId) {
    if (type == TNXHttpClientApi::UPDATE_TYPE_FAILURE) {
        const std::string message = error ? error->getErrorMessage() : "";
        Print::log("responseError:%s", message.c_str());
        _showError(message);
        return;
    }
    // A screen that went while the answer was on its way hears nothing.
    const bool onScreen = getParent() != nullptr;
    // The parent had to be read first, since it is null after this call. The flag is cleared
    // before the delegate is told.
    removeFromParent();
    _isSendingAnswer = false;
    if (onScreen && _delegate) _delegate->choiceLayerDidChoose(nextSceneId);
    // Gives up the reference taken in sendSelection. It may be the last one, so no member may be
    // touched after it.
    release();
}

void StoryChoiceLayer::_showError(const std::string& message) {
    SystemDialog* dialog = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY_CANCEL);
    if (!dialog) {
        // With no dialog there is neither a retry nor a cancel to wait for, so the request is
        // closed here and its reference given up.
        _isSendingAnswer = false;
        release();
        return;
    }
    if (!message.empty()) dialog->setMessage(message);
    // A retry leaves the flag and the reference alone, since the same answer is still on its way.
    dialog->setRetryCallback([this] { _apiClient->retry(); });
    // Giving up brings the answers back, so the player can answer again.
    dialog->setCancelCallback([this] {
        _isSendingAnswer = false;
        choiceDeclined(nullptr);
        release();
    });
    dialog->show();
}
