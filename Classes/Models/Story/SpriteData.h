#pragma once

// One character sprite sheet loaded for a ticket: its frame list and its texture. The reference
// count tells how many holders the sheet has: the story model's loaded sheets hold one, and each
// character record one more per time it was given the sheet.

#include <string>

#include "engine/Ref.h"

class SpriteData : public engine::Ref {
public:
    static SpriteData* create(const std::string& plistFileName, const std::string& texFileName);
    bool init(const std::string& plistFileName, const std::string& texFileName);

    virtual std::string getPlistFileName() const { return _plistFileName; }
    virtual std::string getTexFileName() const { return _texFileName; }

private:
    std::string _plistFileName;
    std::string _texFileName;
};
