#pragma once

// An emotion effect of the story stage: the animation kit's radiation effect played from its
// first frame, endlessly, at a point of the layer. The icon name and the flag are kept but
// change nothing shown. Nothing in the story screen creates one.

#include <string>

#include "engine/Layer.h"

namespace animkit {
class Player;
}

class StoryEmotinalIcon : public engine::Layer {
public:
    static constexpr const char* PROJECT_FILE = "spritestudio/effect/storyeffect/storyeffect.ssbp";
    static constexpr const char* PROJECT_NAME = "storyeffect";
    static constexpr const char* ANIMATION_NAME = "storyeffect_radiation_01/anime_1";

    static StoryEmotinalIcon* createWithIconInfo(const std::string& iconName, int x, int y, bool flag);
    virtual bool initWithIconInfo(const std::string& iconName, int x, int y, bool flag);

    const std::string& getIconName() const { return _iconName; }
    animkit::Player* getPlayer() const { return _player; }

private:
    std::string _iconName;
    int _x = 0;
    int _y = 0;
    bool _flag = false;
    animkit::Player* _player = nullptr; // a child
};
