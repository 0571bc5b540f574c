#pragma once

// The title call of a story ticket that starts from its first scene: one fixed animation whose
// four pictures (background, character, upper and lower text) are swapped for the ticket's own,
// so every ticket shows its own title card with the same motion. A tap skips to the end; the
// end runs the play-end callback. A plain node despite its name. Main thread only.

#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/RefVector.h"
#include "engine/Texture2D.h"

class SSEffect;

class StorySubTitleCallLayer : public engine::Node {
public:
    // The animation, under "spritestudio/".
    static constexpr const char* FILE_PATH = "storyTitleCall/title_call.ssbp";
    static constexpr const char* PROJECT_NAME = "title_call";
    static constexpr const char* ANIMATION_NAME = "title_call/title_call_1";
    // The ticket's pictures and the cell maps they replace.
    static constexpr const char* BACKGROUND_FILE = "subtitle_bg.png";
    static constexpr const char* CHARACTER_FILE = "subtitle_chara.png";
    static constexpr const char* UPPER_TEXT_FILE = "subtitle_text_up.png";
    static constexpr const char* LOWER_TEXT_FILE = "subtitle_text_low.png";
    static constexpr const char* BACKGROUND_CELL_MAP = "background";
    static constexpr const char* CHARACTER_CELL_MAP = "character";
    static constexpr const char* UPPER_TEXT_CELL_MAP = "text_up";
    static constexpr const char* LOWER_TEXT_CELL_MAP = "text_low";

    // Null when the ticket has no title-call folder.
    static StorySubTitleCallLayer* create(int chapterId, int ticketId);

    using engine::Node::init;
    virtual bool init(int chapterId, int ticketId);

    // Sets the folder to "story/<chapter id>/story/subtitle/<ticket id>" and tells whether that
    // folder is there along the search paths.
    bool isExistFile(int chapterId, int ticketId);
    // From the start, with the title call's own animation.
    void play();
    void setPlayEndCallBack(std::function<void()> callback) { _playEndCallback = std::move(callback); }

    // Each loads one picture of the folder and swaps it into its cell map; a picture that does
    // not load leaves the cell map as it was.
    void changeBackGroundTexture();
    void changeCharacterTexture();
    void changeUpperTextTexture();
    void changeLowerTextTexture();

    const std::string& getFolder() const { return _folder; }
    SSEffect* getEffect() const { return _effect; }
    // The pictures swapped in, in order.
    const engine::RefVector<engine::Texture2D*>& getTextures() const { return _textures; }

private:
    void _changeTexture(const char* file, const char* cellMap);

    std::string _folder;
    SSEffect* _effect = nullptr; // a child
    std::function<void()> _playEndCallback;
    engine::RefVector<engine::Texture2D*> _textures;
};
