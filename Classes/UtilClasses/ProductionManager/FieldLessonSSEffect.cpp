/*
 * Adds the lesson's two cut-in codes to the base effect's voice handling. create passes them to
 * init, which stores them once the base init has succeeded; preloadAllVoice then reads the project
 * file, puts them in and starts the download. Frame commands still run in the base class, which
 * plays a slot only when the voice map holds it, so the map must be filled before play.
 */
#include "FieldLessonSSEffect.h"

#include <new>

FieldLessonSSEffect* FieldLessonSSEffect::create(const std::string& filePath, const std::string& projectName,
                                                 int loopCount, bool allowSkip, const std::string& firstCutinCode,
                                                 const std::string& secondCutinCode) {
    auto* effect = new (std::nothrow) FieldLessonSSEffect();
    if (effect && effect->init(filePath, projectName, loopCount, allowSkip, firstCutinCode, secondCutinCode)) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

bool FieldLessonSSEffect::init(const std::string& filePath, const std::string& projectName, int loopCount,
                               bool allowSkip, const std::string& firstCutinCode, const std::string& secondCutinCode) {
    if (!SSEffect::init(filePath, projectName, loopCount, allowSkip, "")) return false;
    _firstCutinCode = firstCutinCode;
    _secondCutinCode = secondCutinCode;
    return true;
}

void FieldLessonSSEffect::preloadAllVoice(const std::function<void(bool)>& callback) {
    setVoiceMap(getVoiceCodes(std::string(DIRECTORY) + "/" + _filePath, _firstCutinCode, _secondCutinCode));
    fetchVoiceMap(callback);
}

SSEffect::VoiceMap FieldLessonSSEffect::getVoiceCodes(const std::string& path, const std::string& firstCutinCode,
                                                      const std::string& secondCutinCode) {
    // The pairs apply in this order: with a first code of "v7", "{cutin1}_a" becomes "v7_a".
    return SSEffect::getVoiceCodes(path, VoicePlaceholders{{FIRST_CUTIN_PLACEHOLDER, firstCutinCode},
                                                           {SECOND_CUTIN_PLACEHOLDER, secondCutinCode}});
}
