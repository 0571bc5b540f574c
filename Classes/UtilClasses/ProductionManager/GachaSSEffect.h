#pragma once

// The card draw's animation effect: an SSEffect without tap skipping that knows the best
// rarity of the draw and puts its sound into the frames' sound commands, where a
// "{se_rarity}" (a value, or an element of an array, of "se", "se_loop" or "se_loop_stop")
// names 2010 for rarities 1 to 4, 2011 for 5 and no sound for 0 or any rarity outside 0 to 5.

#include <string>

#include "SSEffect.h"

class GachaSSEffect : public SSEffect {
public:
    static constexpr const char* SE_RARITY_PLACEHOLDER = "{se_rarity}";
    // The sound of "{se_rarity}" by rarity; -1 names none.
    static constexpr int SE_BY_RARITY[6] = {-1, 2010, 2010, 2010, 2010, 2011};

    // Null when init fails.
    static GachaSSEffect* create(const std::string& filePath, const std::string& projectName, int rarity);

    using SSEffect::init;
    // Plays once, without tap skipping and without a character code.
    bool init(const std::string& filePath, const std::string& projectName, int rarity);

    // loop: without end until something else plays; else once.
    using SSEffect::play;
    void play(const std::string& animationName, bool loop);
    void userDataCallback(animkit::Player* player, const animkit::UserData* data,
                          const std::string& charaCode) override;

    int getRarity() const { return _rarity; }
    // The sound "{se_rarity}" names at a rarity; -1 for none.
    static int seByRarity(int rarity);

private:
    int _rarity = -1;
};
