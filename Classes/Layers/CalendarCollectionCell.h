#pragma once

// One row of the story list by character: the character's banner, grey when the player may not
// open that character's calendar, with a coming-soon overlay while the character's story has
// not started. Main thread.

#include <string>

#include "engine/Geometry.h"
#include "engine/TableViewCell.h"

class CharacterModel;

class CalendarCollectionCell : public engine::TableViewCell {
public:
    static constexpr int BANNER_TAG = 1000;
    static constexpr const char* BANNER_SHEET = "calendar/collection/calendar/collection_calendar_atlas.plist";
    static constexpr const char* BANNER_TEXTURE = "calendar/collection/calendar/collection_calendar_atlas.png";
    static constexpr const char* COMING_SOON_FRAME = "calendar_collection_comingsoon.png";

    static CalendarCollectionCell* createWithCharaModel(CharacterModel* model);
    bool initWithCharaModel(CharacterModel* model);

    const std::string& getCharaCd() const { return _charaCd; }
    bool isActive() const { return _active; }
    static engine::Size getCellSize() { return engine::Size(708, 180); }

private:
    std::string _charaCd;
    bool _active = false;
};
