#pragma once

// One row of the character master "chara/json/chara.json".

#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"

class CharacterModel : public engine::Ref {
public:
    static CharacterModel* createWithValueMap(const engine::ValueMap& row);

    // Every key of the row is required; a missing one reads as the value's default. The
    // delivered flag is decided here, at the user model's server time of this moment.
    bool initWithValueMap(const engine::ValueMap& row);

    virtual std::string getThumbnailImage() const { return _thumbnailImage; }
    virtual int getCharaId() const { return _charaId; }
    virtual std::string getCharaCd() const { return _charaCd; }
    virtual std::string getCharaFullname() const { return _charaFullname; }
    virtual std::string getCharaName() const { return _charaName; }
    virtual std::string getDescription() const { return _description; }
    virtual int getUnionType() const { return _unionType; }
    virtual int getBattleType() const { return _battleType; }
    virtual int getStoryStart() const { return _storyStart; }
    virtual bool getIsDelivered() const { return _isDelivered; }

    // Whether a character whose story starts at storyStart is delivered at that server time.
    static bool isDeliveredAt(int storyStart, int serverTime);

private:
    std::string _thumbnailImage;
    int _charaId = -1;
    std::string _charaCd;
    std::string _charaFullname;
    std::string _charaName;
    std::string _description;
    int _unionType = 5;
    int _battleType = 1;
    int _storyStart = -1;
    bool _isDelivered = false;
};
