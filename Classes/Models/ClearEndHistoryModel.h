/*
 * Holds a plain record that is created empty and filled through its setters, which store any value
 * unchecked; a date or character id of 0 and an empty name are also what an unfilled record
 * returns.
 */
#pragma once

// One ending the player cleared: when, with which character, and the ending's name.

#include <string>

#include "engine/Ref.h"

class ClearEndHistoryModel : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(ClearEndHistoryModel);

    bool init() { return true; }

    virtual int getDate() const { return _date; }
    virtual void setDate(int date) { _date = date; }
    virtual int getCharacterId() const { return _characterId; }
    virtual void setCharacterId(int characterId) { _characterId = characterId; }
    virtual std::string getClearEndName() const { return _clearEndName; }
    virtual void setClearEndName(const std::string& name) { _clearEndName = name; }

private:
    int _date = 0;
    int _characterId = 0;
    std::string _clearEndName;
};
