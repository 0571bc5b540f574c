#pragma once
// One thing the host saw on its road, as the tests read it (the transcript prints the same
// events for people). Fields keep the order they were seen in.

#include <string>
#include <utility>
#include <vector>

namespace host {

struct RoadEvent {
    enum class Kind {
        Screen,        // a screen entered: id its LayerType, name its route (web screens) or ""
        Request,       // an envelope the server received: name its actions, fields action -> data
        Download,      // a file fetched from the server: name its path
        TitleCall,     // a ticket's title call began: id the ticket
        Scene,         // a story scene on stage: id the scene, fields what it shows
        Resume,        // a story began at its saved scene, not its first: id the scene
        Choices,       // a question shown: id the scene, fields answer number -> words
        Chosen,        // an answer taken: id its number, name its words
        SavedPosition, // the saved story position changed: id the scene (-1 cleared)
        Route,         // where the story screen went at the end of its ticket: id the LayerType
        Dialog,        // a platform dialog: name its title, fields "message"
        Step,          // a script step carried out: name the step as written
        // The calendar (CalendarWatch):
        Calendar,       // its days built: id the day count, name the character, fields "mode",
                        // "holdings", then index -> the day
        DaySelected,    // a day selected: id its index, name the day
        CalendarVoice,  // the current day's voice plays: id the day's index, name its code
        Popup,          // a calendar popup shown: id its tag, name its kind, fields "buttons"
        PopupResult,    // that popup gone: id the result code it left, name its kind, fields "tag"
        StoryArguments, // a story screen entered: id the ticket, fields its arguments by key
        // The animation effects:
        Animation,    // an effect began an animation: name "project pack/animation", id its loops (0 endless)
        Command,      // a frame's command run: id the frame, name the animation, fields "command"
        Skip,         // an animation jumped to its last frame: id that frame, name the animation, fields "from"
        AnimationEnd, // an animation played to its end: name the animation
        Voice,        // an effect's command started a voice: name its code
        EffectTap,    // the player tapped an animation that waited for it: name the animation
        // The story's stage (StagingWatch):
        Staging, // a staging feature the stage played: id the scene, name the feature, fields how
        // The nickname registration (Registration):
        Registration, // a moment of the nickname registration: name "typed", "refused", "confirmed" or
                      // "announced", fields "nickname" and (refused, announced) "message", the popup's text
        // The collection:
        CollectionPage,  // a collection screen's page: id the LayerType, name its title, fields what it lists
        CollectionPopup, // a popup over a collection screen: id the LayerType, name its title, fields its
                         // "text" and "picture" parts in order
        Music,           // the music playing changed: id its sound id (-1 none)
    };
    using Fields = std::vector<std::pair<std::string, std::string>>;

    Kind kind = Kind::Step;
    int id = 0;
    std::string name;
    Fields fields;

    // The first field of the key, "" when there is none.
    std::string field(const std::string& key) const {
        for (const auto& [k, v] : fields)
            if (k == key) return v;
        return {};
    }
    static const char* kindName(Kind kind);
};

} // namespace host
