#pragma once

// The field lesson's animation effect: an SSEffect without a character code that knows the
// two cut-in voice codes (the start and action voice codes of the lesson row) and puts them into its voice
// commands for "{cutin1}" and "{cutin3}".

#include <functional>
#include <string>

#include "SSEffect.h"

class FieldLessonSSEffect : public SSEffect {
public:
    static constexpr const char* FIRST_CUTIN_PLACEHOLDER = "{cutin1}";
    static constexpr const char* SECOND_CUTIN_PLACEHOLDER = "{cutin3}";

    // Null when init fails.
    static FieldLessonSSEffect* create(const std::string& filePath, const std::string& projectName, int loopCount,
                                       bool allowSkip, const std::string& firstCutinCode,
                                       const std::string& secondCutinCode);

    using SSEffect::init;
    bool init(const std::string& filePath, const std::string& projectName, int loopCount, bool allowSkip,
              const std::string& firstCutinCode, const std::string& secondCutinCode);
    void preloadAllVoice(const std::function<void(bool)>& callback) override;

    // The voice map of the project file at path ("spritestudio/..."), the cut-in codes put in.
    static VoiceMap getVoiceCodes(const std::string& path, const std::string& firstCutinCode,
                                  const std::string& secondCutinCode);

    const std::string& getFirstCutinCode() const { return _firstCutinCode; }
    const std::string& getSecondCutinCode() const { return _secondCutinCode; }

private:
    std::string _firstCutinCode;
    std::string _secondCutinCode;
};
