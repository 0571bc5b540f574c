/*
 * Turns a draw's rarity into a sound id when a frame's command arrives. userDataCallback has the
 * base parse the command, rewrites the placeholder under the three sound keys of that map and only
 * then passes it to runCommand, so voice and music keys go through unchanged.
 */
#include "GachaSSEffect.h"

#include <iterator>
#include <new>

#include "engine/Value.h"

namespace {

bool isPlaceholder(const engine::Value& value) {
    return value.getType() == engine::Value::Type::STRING &&
           value.asStringView() == GachaSSEffect::SE_RARITY_PLACEHOLDER;
}

// The value with every "{se_rarity}" (itself, or an element of it as an array) made the id.
void putSound(engine::Value& value, int soundId) {
    if (value.getType() == engine::Value::Type::VECTOR) {
        for (engine::Value& element : value.asValueVector())
            if (isPlaceholder(element)) element = engine::Value(soundId);
    } else if (isPlaceholder(value)) {
        value = engine::Value(soundId);
    }
}

} // namespace

GachaSSEffect* GachaSSEffect::create(const std::string& filePath, const std::string& projectName, int rarity) {
    auto* effect = new (std::nothrow) GachaSSEffect();
    if (effect && effect->init(filePath, projectName, rarity)) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

bool GachaSSEffect::init(const std::string& filePath, const std::string& projectName, int rarity) {
    if (!SSEffect::init(filePath, projectName, 1, false, "")) return false;
    _rarity = rarity;
    return true;
}

void GachaSSEffect::play(const std::string& animationName, bool loop) {
    // The base hands _loopCount to the player as it starts, so it is set first; it stays for later
    // plays too.
    _loopCount = loop ? 0 : 1;
    SSEffect::play(animationName);
}

int GachaSSEffect::seByRarity(int rarity) {
    // The range check keeps the index inside the table: 5 gives 2011, while 6 gives -1.
    if (rarity < 0 || rarity >= int(std::size(SE_BY_RARITY))) return -1;
    return SE_BY_RARITY[rarity];
}

void GachaSSEffect::userDataCallback(animkit::Player* /*player*/, const animkit::UserData* data,
                                     const std::string& /*charaCode*/) {
    engine::ValueMap command = parseCommand(data);
    const int soundId = seByRarity(_rarity);
    for (const char* key : {KEY_SE, KEY_SE_LOOP, KEY_SE_LOOP_STOP}) {
        auto found = command.find(key);
        // Ids written out as numbers in the command are kept.
        if (found != command.end()) putSound(found->second, soundId);
    }
    runCommand(command);
}
