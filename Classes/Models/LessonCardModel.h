#pragma once

// A card of the card master "cards/json/mst.json" as the lesson result screens use it: its
// character, the battle and union type of that character (from the character master) and its
// three pictures under "cards/". The master's rows are kept in one process-wide cache that a
// screen fills once (loadCardMaster with force), reads for its few cards and releases again, so
// the largest master file is not held while the animation plays. A card code, a key or a
// character the masters lack leaves the defaults (logged). Main thread only.

#include <string>

#include "engine/Ref.h"

class LessonCardModel : public engine::Ref {
public:
    static constexpr const char* MASTER_FILE = "cards/json/mst.json";
    static constexpr const char* IMAGE_FOLDER = "cards/";
    static constexpr const char* KEY_CARDS = "cards";
    static constexpr const char* KEY_CD = "cd";
    static constexpr const char* KEY_CHARA_CD = "chara_cd";
    static constexpr const char* KEY_MINIGAME_THUMBNAIL_FILE_NAME = "minigame_thumbnail_file_name";
    static constexpr const char* KEY_CHARA_FILE_NAME = "chara_file_name";
    static constexpr const char* KEY_MINIGAME_CUT_IN_FILE_NAME = "minigame_cut_in_file_name";

    // Reads the master into the cache; without force only when the cache is empty.
    static void loadCardMaster(bool force);
    // Empties the cache and gives its storage back.
    static void releaseCardMasterCache();
    // The card of the code, from the cache (loaded first when empty); never null but when
    // memory runs out.
    static LessonCardModel* create(const std::string& cardCode);

    bool init(const std::string& cardCode);

    virtual std::string getCharaCode() const { return _charaCode; }
    virtual int getBattleType() const { return _battleType; }
    virtual int getUnionType() const { return _unionType; }
    virtual std::string getCardImgName() const { return _cardImgName; }
    virtual std::string getCardFullImgName() const { return _cardFullImgName; }
    virtual std::string getCutinImgName() const { return _cutinImgName; }

private:
    std::string _charaCode;
    int _battleType = 1;
    int _unionType = 5;
    std::string _cardImgName;
    std::string _cardFullImgName;
    std::string _cutinImgName;
};
