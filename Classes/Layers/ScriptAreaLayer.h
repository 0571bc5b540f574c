#pragma once

// The story screen's text window: the window picture (which takes the taps on the window), the
// name plate above it with the speaker's name, and the typing text inside the window. Its
// content size is always the window picture's. Main thread only.

#include <functional>
#include <string>

#include "AutoTypingLayer.h"
#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/TouchableSprite.h"
#include "Models/Story/StorySceneModel.h"
#include "engine/Label.h"
#include "engine/Node.h"

class ScriptAreaLayer : public engine::Node {
public:
    static constexpr const char* TEXT_WINDOW_IMAGE = "story/main/story_text_window.png";
    static constexpr const char* NAME_WINDOW_IMAGE = "story/main/story_name_window.png";

    ENGINE_CREATE_FUNC(ScriptAreaLayer)
    bool init() override;

    // Runs when a touch ends inside the window picture.
    void setTouchEndCallback(const TouchableSprite::Callback& callback);
    void setAutoTypingFinishedCallback(const std::function<void()>& callback);
    void setTypingFinished(bool finished);
    bool isTypingFinished() const;

    // An empty speaker hides the name plate.
    void startTyping(const std::string& speaker, const std::string& text);
    void pauseTyping();
    void resumeTyping();
    // Every kind of window shows the same two pictures.
    void changeTextwindow(StorySceneModel::TextwindowType type);
    int getSpeakerFontSize(const std::string& speaker) const;

    TouchableSprite* getWindowSprite() const { return _windowSprite; }
    AutoTypingLayer* getTypingLayer() const { return _typingLayer; }
    BaseSprite* getNameWindow() const { return _nameWindow; }
    engine::Label* getSpeakerLabel() const { return _speakerLabel; }

private:
    TouchableSprite* _windowSprite = nullptr; // child
    AutoTypingLayer* _typingLayer = nullptr;  // child of the window sprite
    engine::Label* _speakerLabel = nullptr;   // child of the name plate, or null
    BaseSprite* _nameWindow = nullptr;        // child
};
