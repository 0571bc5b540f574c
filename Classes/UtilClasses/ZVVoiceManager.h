#pragma once

// Every voice line of the game is played through this singleton. Here: the voice master, voice
// code to VoiceModel, loaded on first use. Main thread.

#include <string>

#include "Models/VoiceModel.h"
#include "engine/Ref.h"
#include "engine/RefMap.h"

class ZVVoiceManager : public engine::Ref {
public:
    // Lives until the process ends.
    static ZVVoiceManager* getInstance();

    // Files one row per element of "voice/json/voice_mst.json" under its voice code; a later row
    // with the same code replaces the earlier one. A missing or empty file loads nothing.
    void loadMaster();
    void reloadMaster();
    // Loads the master first when nothing is loaded; null when the code has no row.
    VoiceModel* getVoiceModelByVoiceCd(const std::string& voiceCd);

private:
    ZVVoiceManager() = default;

    engine::RefMap<std::string, VoiceModel*> _voiceModels;
};
