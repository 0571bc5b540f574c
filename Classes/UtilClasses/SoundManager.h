#pragma once

// The one entry point for music and sound effects. Here: the sound master, sound id to
// SoundModel, and the lookup of the rows available at the user model's server time. A node that
// is never added to the scene; it runs detached so that its delayed actions still run. Main
// thread.

#include "Models/SoundModel.h"
#include "engine/Node.h"
#include "engine/RefMap.h"

class SoundManager : public engine::Node {
public:
    // Created on the first call (on the main thread), with the master loaded; lives until the
    // process ends.
    static SoundManager* getInstance();

    bool init() override;

    // Files one row per element of "sound/json/sound.json" under its sound id; a later row with
    // the same id replaces the earlier one. A missing or empty file loads nothing.
    void loadMaster();
    // Empties the master and loads it again. Called from another thread (a download completion
    // on the HTTP worker), it runs on the main thread in a coming frame instead, since the rows
    // handed out there would be released under their readers.
    void reloadMaster();
    // Loads the master first when nothing is loaded; null when the id has no row or the row is
    // outside its availability window.
    SoundModel* getSoundBySoundId(int soundId);

private:
    engine::RefMap<int, SoundModel*> _soundModels;
};
