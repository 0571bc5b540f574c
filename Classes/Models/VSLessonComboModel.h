#pragma once

// The combo of a VS lesson from the combo table "lesson/json/vs_lesson.json", keyed by the
// character of the player's main card: a friend combo when the entry's "friend" lists the
// partner card's character, else a rival combo when its "rival" lists the rival's main
// character, else none, each with the voice codes of its cut-ins (without a combo only the
// entry's own first code). A character, a key or a file the table lacks leaves no combo and
// empty codes (logged). The file is read once per model. Main thread only.

#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"

class VSLessonComboModel : public engine::Ref {
public:
    static constexpr const char* MASTER_FILE = "lesson/json/vs_lesson.json";
    static constexpr const char* KEY_VOICE_CD1 = "voice_cd1";
    static constexpr const char* KEY_VOICE_CD2 = "voice_cd2";
    static constexpr const char* KEY_FRIEND = "friend";
    static constexpr const char* KEY_RIVAL = "rival";

    enum ComboType : int { COMBO_NONE = 0, COMBO_FRIEND = 1, COMBO_RIVAL = 2 };

    // The partner's code may be empty. Never null but when memory runs out.
    static VSLessonComboModel* create(const std::string& mainCharaCode, const std::string& partnerCharaCode,
                                      const std::string& rivalCharaCode);

    bool init(const std::string& mainCharaCode, const std::string& partnerCharaCode, const std::string& rivalCharaCode);

    virtual int getComboType() const { return _comboType; }
    virtual std::string getCutinVoiceCd1() const { return _cutinVoiceCd1; }
    virtual std::string getCutinVoiceCd2() const { return _cutinVoiceCd2; }

private:
    // The combo of kind under the character in the entry; false when the entry has none.
    bool _takeCombo(const engine::ValueMap& entry, const char* kind, const std::string& charaCode, int comboType);

    int _comboType = COMBO_NONE;
    std::string _cutinVoiceCd1;
    std::string _cutinVoiceCd2;
};
