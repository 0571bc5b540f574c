#pragma once

// One entry of the end roll's staff list: a role and the person's name.

#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"

class EndrollStaffModel : public engine::Ref {
public:
    static EndrollStaffModel* create(const engine::ValueMap& staff);

    // A missing or empty "name" is logged and kept empty.
    virtual bool init(const engine::ValueMap& staff);
    virtual std::string getPost() const { return _post; }
    virtual std::string getName() const { return _name; }

private:
    engine::ValueMap _staffData;
    std::string _post;
    std::string _name;
};
