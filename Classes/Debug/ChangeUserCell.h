#pragma once

// One row of the debug user switcher: a pale green band with the user's name.

#if defined(BNE_DEBUG_TOOLS)

#include <string>

#include "engine/TableViewCell.h"

namespace engine {
class Label;
}

class ChangeUserCell : public engine::TableViewCell {
public:
    static constexpr float WIDTH = 640;
    static constexpr float HEIGHT = 70;

    static ChangeUserCell* create();
    bool init() override;

    void setName(const std::string& name);
    const std::string& getUUID() const { return _uuid; }
    void setUUID(const std::string& uuid) { _uuid = uuid; }
    engine::Label* getNameLabel() const { return _nameLabel; }

private:
    std::string _uuid;
    engine::Label* _nameLabel = nullptr;
};

#endif
