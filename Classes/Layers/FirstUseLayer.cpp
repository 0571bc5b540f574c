#include "FirstUseLayer.h"

#include <vector>

#include "FirstUseManager.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "engine/MainThread.h"

namespace {

// What one guide shows: its popups in order, the node that closes each, and the voice.
struct Guide {
    const char* key;
    const char* voiceCode; // "" for none
    std::vector<const char*> layouts;
    std::vector<const char*> closeNodes; // one per popup, or one for all
    const char* replayNode;              // on the first popup; null for none
};

const char* const kCloseNode = "1000.1200";
const char* const kReplayNode = "1000.1300";
// Page 4: its close node is another, and this one dismisses the guide without telling the owner.
const char* const kStoryCloseNode = "1000.1201";
const char* const kStoryDismissNode = "1000.1200";

const Guide* guideOf(FirstUsePage page) {
    static const Guide guides[] = {
        {"nCalenderStoryFlg",
         "13251",
         {"const/first_use/calendar/json/about_calendar_modal_1.json",
          "const/first_use/calendar/json/about_calendar_modal_2.json",
          "const/first_use/calendar/json/about_calendar_modal_3.json",
          "const/first_use/calendar/json/about_calendar_modal_4.json",
          "const/first_use/calendar/json/about_calendar_modal_5.json",
          "const/first_use/calendar/json/about_calendar_modal_6.json"},
         {kCloseNode},
         kReplayNode},
        {"nCalenderLetterFlg",
         "5252",
         {"const/first_use/calendar_letter/json/modal_1.json", "const/first_use/calendar_letter/json/modal_2.json",
          "const/first_use/calendar_letter/json/modal_3.json", "const/first_use/calendar_letter/json/modal_4.json",
          "const/first_use/calendar_letter/json/modal_5.json"},
         {kCloseNode},
         kReplayNode},
        {"nCalenderHisStoryFlg",
         "8253",
         {"const/first_use/calendar_his_story/json/modal_1.json",
          "const/first_use/calendar_his_story/json/modal_2.json",
          "const/first_use/calendar_his_story/json/modal_3.json",
          "const/first_use/calendar_his_story/json/modal_4.json",
          "const/first_use/calendar_his_story/json/modal_5.json"},
         {kCloseNode},
         kReplayNode},
        {"nStoryFlg", "", {"const/first_use/story/json/modal_1.json"}, {kStoryCloseNode}, nullptr},
        {"nStoryChoicesFlg",
         "13251",
         {"const/first_use/story_choices/json/modal_1.json", "const/first_use/story_choices/json/modal_2.json"},
         {"1000.1103", "1000.1104"},
         kReplayNode},
    };
    const int index = static_cast<int>(page) - 1;
    return index >= 0 && index < static_cast<int>(std::size(guides)) ? &guides[index] : nullptr;
}

int64_t handleOf(ZVVoicePlayer* player) { return player ? player->getHandle() : 0; }

} // namespace

FirstUseLayer* FirstUseLayer::create(FirstUsePage page, FirstUseDelegate* delegate) {
    return engine::createAutoreleasedBy<FirstUseLayer>(
        [&](FirstUseLayer* layer) { return layer->init(page, delegate); });
}

std::string FirstUseLayer::getKeyOfPage(FirstUsePage page) {
    const Guide* guide = guideOf(page);
    return guide ? guide->key : "";
}

FirstUseLayer::~FirstUseLayer() { ZVVoiceManager::getInstance()->unsetDelegate(getVoicePlayer()); }

bool FirstUseLayer::init(FirstUsePage page, FirstUseDelegate* delegate) {
    if (!BaseLayer::init()) return false;
    if (!guideOf(page)) {
        Print::error("%s / 無効な FirstUsePage : %d", __PRETTY_FUNCTION__, static_cast<int>(page));
        return false;
    }
    _page = page;
    _delegate = delegate;
    setColor(engine::Color3B::BLACK);
    setOpacity(LAYER_OPACITY);
    setCascadeOpacityEnabled(true);
    switch (page) {
    case FIRST_USE_PAGE_CALENDAR: setupCalendarFirstUseFlow(); break;
    case FIRST_USE_PAGE_CALENDAR_LETTER: setupCalendarLetterFirstUseFlow(); break;
    case FIRST_USE_PAGE_CALENDAR_HIS_STORY: setupCalendarHisStoryFirstUseFlow(); break;
    case FIRST_USE_PAGE_STORY: setupStoryFirstUseFlow(); break;
    case FIRST_USE_PAGE_STORY_CHOICES: setupStoryChoicesFirstUseFlow(); break;
    }
    return true;
}

void FirstUseLayer::setupCalendarFirstUseFlow() { _setupFlow(); }
void FirstUseLayer::setupCalendarLetterFirstUseFlow() { _setupFlow(); }
void FirstUseLayer::setupCalendarHisStoryFirstUseFlow() { _setupFlow(); }
void FirstUseLayer::setupStoryChoicesFirstUseFlow() { _setupFlow(); }

void FirstUseLayer::setupStoryFirstUseFlow() {
    _setupFlow();
    Popup* popup = _popupQueue.front();
    if (!popup) return;
    popup->setCallbackOnBtnNode(kStoryDismissNode, [this, popup](engine::Ref*) {
        _delegate = nullptr;
        popup->hide();
    });
}

void FirstUseLayer::_setupFlow() {
    const Guide* guide = guideOf(_page);
    for (size_t i = 0; i < guide->layouts.size(); ++i) {
        Popup* popup = Popup::createFromJsonFile(guide->layouts[i], true, engine::ValueMap(), false);
        if (!popup) continue;
        popup->setDelegate(this);
        popup->setColor(engine::Color3B::BLACK);
        popup->hideCloseButton();
        popup->changeToCloseBtn(guide->closeNodes.size() > 1 ? guide->closeNodes[i] : guide->closeNodes[0]);
        if (i == 0 && guide->replayNode) {
            popup->setCallbackOnBtnNode(guide->replayNode, [this](engine::Ref*) {
                // The line starts again: the old player is let go before the new one is made.
                _dropVoice();
                _prepareVoice();
            });
        }
        _popupQueue.pushBack(popup);
        _lastPopup = popup;
    }
}

void FirstUseLayer::onEnter() {
    BaseLayer::onEnter();
    _prepareVoice();
}

void FirstUseLayer::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    if (Popup* first = _popupQueue.front()) {
        addChild(first);
        _popupQueue.erase(0);
    }
}

void FirstUseLayer::popupRemoved(Popup* popup) {
    if (popup != _lastPopup) {
        goNextFlow();
        return;
    }
    // Held until the server has recorded the guide: the owner's screen may go before that.
    retain();
    FirstUseManager::getInstance()->defile(getKey(), [this](const engine::ValueMap&) {
        goNextFlow();
        release();
    });
}

void FirstUseLayer::goNextFlow() {
    if (Popup* next = _popupQueue.front()) {
        addChild(next);
        _popupQueue.erase(0);
        return;
    }
    if (getVoicePlayer()) {
        _dropVoice();
        ZVVoiceManager::getInstance()->turnUpPlayingBgmVolume(BGM_TURN_UP_VOLUME);
    }
    if (_delegate) _delegate->didFinishFirstUseFlow(_page);
    removeFromParent();
}

ZVVoicePlayer* FirstUseLayer::getVoicePlayer() const { return ZVVoicePlayer::getPlayerByHandle(_voiceHandle); }

void FirstUseLayer::_prepareVoice() {
    const Guide* guide = guideOf(_page);
    if (!guide->voiceCode[0]) return;
    // "Not ready" may come before prepare returns; its work is posted, so the handle is known then.
    _voiceHandle = handleOf(ZVVoiceManager::getInstance()->prepare(guide->voiceCode, "", this));
}

void FirstUseLayer::_dropVoice() {
    ZVVoicePlayer* player = getVoicePlayer();
    _voiceHandle = 0;
    if (!player) return;
    ZVVoiceManager* voices = ZVVoiceManager::getInstance();
    voices->unsetDelegate(player);
    voices->stop(player);
    // Nobody hears of it any more, so nobody would release it, and the music would stay down.
    voices->releaseHandle(player);
}

// The reports touch nothing of the layer: the work goes to the main thread by the voice's
// handle, and a voice the layer has let go (its delegate unset) is not played.
void FirstUseLayer::voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool) {
    const int64_t handle = handleOf(player);
    const ZVVoiceDelegate* self = this;
    engine::postToMainThread([handle, self] {
        ZVVoicePlayer* live = ZVVoicePlayer::getPlayerByHandle(handle);
        if (live && live->getDelegate() == self) ZVVoiceManager::getInstance()->play(live, true);
    });
}

void FirstUseLayer::voicePlayerWillStartPlaying(ZVVoicePlayer*) {}

void FirstUseLayer::voicePlayerDidFinishPlaying(ZVVoicePlayer* player) {
    const int64_t handle = handleOf(player);
    engine::postToMainThread([handle] {
        ZVVoiceManager* voices = ZVVoiceManager::getInstance();
        // Released first: the music comes back only once no voice is listed.
        voices->releaseHandle(ZVVoicePlayer::getPlayerByHandle(handle));
        voices->turnUpPlayingBgmVolume(BGM_TURN_UP_VOLUME);
    });
}

void FirstUseLayer::voicePlayerDidFailToPrepare(ZVVoicePlayer*) {}
