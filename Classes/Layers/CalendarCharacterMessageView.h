#pragma once

// The panel at the top of the calendar that introduces the selected day: the character's
// thumbnail (a touch plays the day's voice line), the day's title and preview, and a ribbon
// with the episode number or the route's name; a badge on the thumbnail marks a character the
// player has cleared. Its images but the thumbnail are frames of its own sheet, in the
// sprite-frame cache while the view lives. Main thread, but for the voice reports, which may
// come from any thread and have their work done on the main thread.

#include <string>

#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/Buttons/TouchableSprite.h"
#include "UtilClasses/VoiceHandleList.h"
#include "UtilClasses/ZVVoiceDelegate.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class CalendarDateModel;
class ZVVoicePlayer;

class CalendarCharacterMessageView : public engine::Node, public ZVVoiceDelegate {
public:
    static constexpr const char* SPRITE_SHEET = "calendar/charaView/charaView.plist";
    static constexpr float BGM_TURN_UP_VOLUME = 0.5f;

    // cleared: the player has cleared the character (a badge on every thumbnail).
    static CalendarCharacterMessageView* createWithCharaCode(const std::string& charaCd, bool cleared);

    // Every voice it prepared stops reporting to it.
    ~CalendarCharacterMessageView() override;
    bool initWithCharaCode(const std::string& charaCd, bool cleared);

    // The selected day; the model is only read.
    void updateView(const CalendarDateModel* model);
    // A new thumbnail; a touch on it plays the voice of the day shown, if it has one.
    void setChara(const std::string& charaCd);
    void setTitle(const std::string& title);
    void setText(const std::string& text);

    // Plays the voice, stopping the others, whatever the flag says (a voice that cannot play
    // ends at once).
    void voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool ready) override;
    // Releases the voice and turns the music up.
    void voicePlayerDidFinishPlaying(ZVVoicePlayer* player) override;

    TouchableSprite* getThumbnail() const { return _thumbnail; }
    // The last voice a thumbnail touch prepared, while the voice manager holds it; else null.
    ZVVoicePlayer* getVoicePlayer() const { return _voices.latest(); }

private:
    TouchableSprite* _thumbnail = nullptr; // child of the view
    BaseLabel* _titleLabel = nullptr;      // child of the view
    BaseLabel* _textLabel = nullptr;       // child of the view
    engine::Sprite* _ribbon = nullptr;     // child of the view
    std::string _voiceCode;
    VoiceHandleList _voices;
    bool _cleared = false;
};
