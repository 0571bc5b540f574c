#pragma once

// One first-use guide: a darkened layer over the owner's screen that shows the guide's popups
// one after the other, each closed by its own close node, with the guide's spoken line, which
// the first popup can replay. Closing the last popup records the guide (FirstUseManager::defile);
// then the owner hears of it and the layer removes itself. Main thread; the voice reports post
// their work to it.

#include <cstdint>
#include <string>

#include "BaseClasses/BaseLayer.h"
#include "BaseClasses/Popup.h"
#include "BaseClasses/PopupDelegate.h"
#include "FirstUseDelegate.h"
#include "FirstUsePage.h"
#include "UtilClasses/ZVVoiceDelegate.h"
#include "engine/RefVector.h"

class ZVVoicePlayer;

class FirstUseLayer : public BaseLayer, public PopupDelegate, public ZVVoiceDelegate {
public:
    static constexpr uint8_t LAYER_OPACITY = 178;
    static constexpr float BGM_TURN_UP_VOLUME = 0.5f;

    // Null for a value that names no guide.
    static FirstUseLayer* create(FirstUsePage page, FirstUseDelegate* delegate);
    // The settings key of the page's guide; "" for a value that names no guide.
    static std::string getKeyOfPage(FirstUsePage page);

    ~FirstUseLayer() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void popupRemoved(Popup* popup) override;
    void voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool ready) override;
    void voicePlayerWillStartPlaying(ZVVoicePlayer* player) override;
    void voicePlayerDidFinishPlaying(ZVVoicePlayer* player) override;
    void voicePlayerDidFailToPrepare(ZVVoicePlayer* player) override;

    using BaseLayer::init;
    bool init(FirstUsePage page, FirstUseDelegate* delegate);
    std::string getKey() const { return getKeyOfPage(_page); }
    // The next popup, or, with none left, the end of the guide.
    void goNextFlow();

    void setupCalendarFirstUseFlow();
    void setupCalendarLetterFirstUseFlow();
    void setupCalendarHisStoryFirstUseFlow();
    void setupStoryFirstUseFlow();
    void setupStoryChoicesFirstUseFlow();

    FirstUsePage getPage() const { return _page; }
    FirstUseDelegate* getDelegate() const { return _delegate; }
    // The popups not shown yet, in order.
    const engine::RefVector<Popup*>& getPopupQueue() const { return _popupQueue; }
    Popup* getLastPopup() const { return _lastPopup; }
    // Null when none is current, also once the manager has let it go.
    ZVVoicePlayer* getVoicePlayer() const;

private:
    void _setupFlow();
    // Prepares the page's voice and makes it the current one.
    void _prepareVoice();
    // The current voice is let go for good: detached, stopped and released.
    void _dropVoice();

    FirstUsePage _page = FIRST_USE_PAGE_CALENDAR;
    FirstUseDelegate* _delegate = nullptr; // not owned
    engine::RefVector<Popup*> _popupQueue;
    Popup* _lastPopup = nullptr; // held by the queue, then by this layer as its child
    // The current voice by its handle: the manager owns the player and may drop it.
    int64_t _voiceHandle = 0;
};
