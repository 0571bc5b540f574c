#pragma once

// A label that types a page of text one character every 0.05 s and reports the complete page.
// The story window types with AutoTypingLayer; nothing in the game makes one of these.
// Main thread only.

#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/TTFConfig.h"

class AutoTypingLabel : public engine::Label {
public:
    using Callback = std::function<void()>;

    static constexpr float TYPING_INTERVAL = 0.05f;
    // The tag of the label's typing action, which removeAutoTyping stops.
    static constexpr int AUTO_TYPING_ACTION_TAG = 9876;

    static AutoTypingLabel* create(const std::string& text, const std::string& fontName, float fontSize);
    // Null unless the font file is found and the label takes the configuration.
    static AutoTypingLabel* create(const engine::TTFConfig& config, const std::string& text);

    // The page typed by the next startTyping.
    void setTypingText(const std::string& text) { _typingText = text; }
    const std::string& getTypingText() const { return _typingText; }

    void resetStatus();
    void startTyping();
    void setCurrentPageText();
    void typing(float dt);
    // True once the page is complete; otherwise completes it at once and answers false.
    bool isTypingFinished();
    void stopTyping();
    void resumeTyping();
    void removeAutoTyping();
    void setTypingFinishedCallback(const Callback& callback) { _finishedCallback = callback; }

    void onEnter() override;

private:
    static constexpr const char* TYPING_KEY = "AutoTypingLabel::typing";

    void _scheduleTyping();
    // Marks the page complete; the callback runs on the first completion only.
    void _finish();

    std::string _typingText;
    std::string _pageText;
    bool _isFinished = false;
    int _count = 0;
    Callback _finishedCallback;
};
