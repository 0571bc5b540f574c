#pragma once

// A row of the field lesson table "lesson/json/field_lesson.json" by field lesson animation id:
// the lesson's character and the voice codes of its two cut-ins and of the win (the cut-in
// codes also name their text images). An id, a key or a file the table lacks leaves the codes
// empty (logged). The file is read once per model. Main thread only.

#include <string>

#include "engine/Ref.h"

class FieldLessonModel : public engine::Ref {
public:
    static constexpr const char* MASTER_FILE = "lesson/json/field_lesson.json";
    static constexpr const char* KEY_CHARA_CD = "chara_cd";
    static constexpr const char* KEY_START_VOICE_CD = "start_voice_cd";
    static constexpr const char* KEY_ACTION_VOICE_CD = "action_voice_cd";
    static constexpr const char* KEY_WIN_VOICE_CD = "win_voice_cd";

    // Never null but when memory runs out.
    static FieldLessonModel* create(const std::string& animationId);

    bool init(const std::string& animationId);

    virtual std::string getCharaCd() const { return _charaCd; }
    virtual std::string getStartVoiceCd() const { return _startVoiceCd; }
    virtual std::string getActionVoiceCd() const { return _actionVoiceCd; }
    virtual std::string getWinVoiceCd() const { return _winVoiceCd; }

private:
    std::string _charaCd;
    std::string _startVoiceCd;
    std::string _actionVoiceCd;
    std::string _winVoiceCd;
};
