#pragma once

// The popup of a main-story day: what reading the next section costs, read with story tickets
// or with magic stones, or go and buy magic stones; while a dress-up or affection mission is in
// progress, the episode's progress and the way to the mission page instead. On a love-letter
// day a balloon with the character's voice line opens a page about love letters, with the ways
// to the shop and the item box. Main thread, but for the voice reports, which may come from any
// thread and have their work done on the main thread.

#include <string>

#include "CalendarTransitionPopup.h"
#include "UtilClasses/VoiceHandleList.h"
#include "UtilClasses/ZVVoiceDelegate.h"

class NinePatchTouchableSprite;
class TNXButton;
class ZVVoicePlayer;

class NormalStoryPopup : public CalendarTransitionPopup, public ZVVoiceDelegate {
public:
    // Character code to voice code, by whether the day's letter is within reach.
    static constexpr const char* MAIL_VOICE_LIST = "calendar/plist/mail_archieved_voice.plist";
    static constexpr const char* MAIL_NOT_ARCHIEVED_VOICE_LIST = "calendar/plist/mail_not_archieved_voice.plist";
    static constexpr float BGM_TURN_UP_VOLUME = 0.5f;

    static NormalStoryPopup* createWithData(CalendarDateModel* model);

    // Every voice it prepared is let go.
    ~NormalStoryPopup() override;
    bool initWithData(CalendarDateModel* model);

    void setupReadStoryByTicketPopup(const engine::Vec2& centre);
    void setupReadStoryByPointPopup(const engine::Vec2& centre);
    void setupEmptyPointPopup(const engine::Vec2& centre);
    void setupOnGoingMissionPopup(const engine::Vec2& centre);
    void setupMailInfo(const engine::Vec2& centre);

    // Plays the voice, stopping the others, whatever the flag says (a voice that cannot play
    // ends at once).
    void voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool ready) override;
    // Releases the voice and turns the music up.
    void voicePlayerDidFinishPlaying(ZVVoicePlayer* player) override;

    // Leaving the scene (closing is no screen change, so nobody else would) stops, detaches and
    // releases every voice it prepared, and turns the music up.
    void onExit() override;

    TNXButton* getReadButton() const { return _readButton; }
    NinePatchTouchableSprite* getBalloon() const { return _balloon; }
    // Null when the day's character has no voice line with a text.
    TNXButton* getVoiceButton() const { return _voiceButton; }
    // The last voice the voice button prepared, while the voice manager holds it; else null.
    ZVVoicePlayer* getVoicePlayer() const { return _voices.latest(); }

private:
    // The love-letter page shown, or the popup's first state.
    void _showMailPage(bool open);

    TNXButton* _readButton = nullptr;             // child of mainLayer
    NinePatchTouchableSprite* _balloon = nullptr; // child of mainLayer
    TNXButton* _voiceButton = nullptr;            // child of mainLayer
    // The love-letter page's buttons, children of subLayer.
    NinePatchTouchableSprite* _returnButton = nullptr;
    TNXButton* _shopButton = nullptr;
    TNXButton* _itemBoxButton = nullptr;
    std::string _voiceCode;
    VoiceHandleList _voices;
};
