#pragma once

// One row of the animation-effect master "spritestudio/json/ss_effect.json": the project file
// (a folder under "spritestudio/" and a file name with its extension), the project name the
// animation kit holds it under, the default animation and the loop count. Numbers may come as
// strings of digits; a missing key reads as 0 or "".

#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"

class SSEffectInfo : public engine::Ref {
public:
    static constexpr const char* KEY_SS_EFFECT_ID = "ss_effect_id";
    static constexpr const char* KEY_SPRITE_STUDIO_CD = "sprite_studio_cd";
    static constexpr const char* KEY_DIRECTORY_PATH = "directory_path";
    static constexpr const char* KEY_FILE_NAME = "file_name";
    static constexpr const char* KEY_FILE_NAME_EXT = "file_name_ext";
    static constexpr const char* KEY_LOOP_COUNT = "loop_count";
    static constexpr const char* KEY_ANIMATION_NAME = "animation_name";

    static SSEffectInfo* create();

    bool init() { return true; }
    void setDataFromMap(const engine::ValueMap& map);

    virtual int getEffectId() const { return _effectId; }
    virtual void setEffectId(int effectId) { _effectId = effectId; }
    virtual std::string getEffectCd() const { return _effectCd; }
    virtual void setEffectCd(std::string effectCd) { _effectCd = std::move(effectCd); }
    virtual std::string getDirectoryPath() const { return _directoryPath; }
    virtual void setDirectoryPath(std::string directoryPath) { _directoryPath = std::move(directoryPath); }
    virtual std::string getFileName() const { return _fileName; }
    virtual void setFileName(std::string fileName) { _fileName = std::move(fileName); }
    virtual std::string getFileNameExt() const { return _fileNameExt; }
    virtual void setFileNameExt(std::string fileNameExt) { _fileNameExt = std::move(fileNameExt); }
    // Repetitions after the first play; -1 without end.
    virtual int getLoopCount() const { return _loopCount; }
    virtual void setLoopCount(int loopCount) { _loopCount = loopCount; }
    virtual std::string getAnimationName() const { return _animationName; }
    virtual void setAnimationName(std::string animationName) { _animationName = std::move(animationName); }

private:
    int _effectId = -1;
    std::string _effectCd;
    std::string _directoryPath;
    std::string _fileName;
    std::string _fileNameExt;
    int _loopCount = 0;
    std::string _animationName;
};
