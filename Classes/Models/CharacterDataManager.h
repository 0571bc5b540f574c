#pragma once

// The character master "chara/json/chara.json", in file order, with lookups by index, id, code
// and name. Characters of union type 0 are never handed out. Loaded on the first query while it
// is empty, so a missing file is tried again on every query. Main thread.

#include <string>

#include "CharacterModel.h"
#include "engine/Ref.h"
#include "engine/RefVector.h"

class CharacterDataManager : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(CharacterDataManager);

    bool init() { return true; }

    void loadMaster();
    void reLoadMaster() { loadMaster(); }

    // all false: only the characters delivered at the user model's server time of this call.
    engine::RefVector<CharacterModel*> getCharacterModelList(bool all);
    int getCharacterCount(bool all);
    // Among all characters; null for an index out of range.
    CharacterModel* getCharacterModelAtIndex(int index);
    // Among the delivered characters.
    CharacterModel* getCharacterModelByCharacterID(int id);
    CharacterModel* getCharacterModelByCharacterCode(const std::string& code);
    // The first whose full name, name or description is the text.
    CharacterModel* getCharacterModelByCharacterName(const std::string& name);

private:
    engine::RefVector<CharacterModel*> _master;
};
