#pragma once

// The end roll's file: the pictures of the upper half, the music and the staff units in roll
// order. An unreadable file gives a record without pictures, music or units.

#include <string>

#include "EndrollStaffUnitModel.h"
#include "engine/Ref.h"
#include "engine/RefVector.h"
#include "engine/Value.h"

class EndrollModel : public engine::Ref {
public:
    static EndrollModel* create(const std::string& path);
    static EndrollModel* create(const engine::ValueMap& endroll);

    virtual bool init(const engine::ValueMap& endroll);
    // The base name, "." and the extension; empty unless both are given.
    virtual std::string getBGFileName() const { return _bgFileName; }
    virtual std::string getCharacterFileName() const { return _characterFileName; }
    // -1 plays no music.
    virtual int getBGMID() const { return _bgmId; }
    virtual engine::RefVector<EndrollStaffUnitModel*> getStaffUnitModels() const { return _staffUnitModels; }

private:
    engine::ValueMap _endrollData;
    std::string _bgFileName;
    std::string _characterFileName;
    int _bgmId = -1;
    engine::RefVector<EndrollStaffUnitModel*> _staffUnitModels;
};
