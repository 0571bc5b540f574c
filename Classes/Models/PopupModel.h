#pragma once

// A popup described in data: its kind and what it shows. Nothing builds one yet.

#include "engine/Ref.h"
#include "engine/Value.h"

class PopupModel : public engine::Ref {
public:
    static PopupModel* create(const engine::ValueMap& popup);
    virtual bool init(const engine::ValueMap& popup);

    int getType() const { return _type; }
    const engine::ValueMap& getData() const { return _data; }

private:
    int _type = 0;
    engine::ValueMap _data;
};
