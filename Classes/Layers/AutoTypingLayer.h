#pragma once

// The story text of one scene, typed letter by letter. The text is broken into lines that fit
// the layer's width (closing punctuation may not begin a line: it hangs past the edge), one
// label per line with its letters hidden; the per-frame step uncovers them at the pace of the
// auto-play flag and the typing speed, a tap completes lines, and the finished callback runs
// 0.3 s after the last line. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "AutoTypingText.h"
#include "engine/Color.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/RefVector.h"
#include "engine/TTFConfig.h"

namespace engine {
class Event;
class Touch;
} // namespace engine

class AutoTypingLayer : public engine::Layer {
public:
    using Callback = std::function<void()>;

    static AutoTypingLayer* create(const engine::TTFConfig& config);

    AutoTypingLayer();
    ~AutoTypingLayer() override;
    using engine::Layer::init;
    bool init(const engine::TTFConfig& config);

    virtual Callback getAutoTypingFinishedCallback() const { return _finishedCallback; }
    virtual void setAutoTypingFinishedCallback(const Callback& callback) { _finishedCallback = callback; }
    // Nothing in the game sets it.
    virtual Callback getTouchEndCallback() const { return _touchEndCallback; }
    virtual void setTouchEndCallback(const Callback& callback) { _touchEndCallback = callback; }
    virtual engine::TTFConfig getTTFConfig() const { return _ttfConfig; }
    virtual void setTTFConfig(const engine::TTFConfig& config) { _ttfConfig = config; }
    virtual engine::RefVector<AutoTypingText*> getTextList() const { return _textList; }
    virtual void setTextList(const engine::RefVector<AutoTypingText*>& list) { _textList = list; }

    // Drops the previous text, even one still typing, and starts typing this one. A stopped
    // layer stays stopped.
    void showText(const std::string& text);
    void stopTyping() { _isStopped = true; }
    void resumeTyping() { _isStopped = false; }

    // Written and read by the text window.
    bool isTypingFinished() const { return _isTypingFinished; }
    void setTypingFinished(bool finished) { _isTypingFinished = finished; }
    // The labels of the current text, one per line, in line order.
    const engine::RefVector<engine::Label*>& getLabels() const { return _labels; }

    void update(float dt) override;
    // Claims every touch without swallowing it: the window and the screen below still see it.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch*, engine::Event*) {}

    // Frames to wait after a step in auto play, by typing speed 0..4.
    static constexpr int AUTO_PLAY_WAIT[5] = {6, 5, 2, 1, 0};
    // Frames to wait after a step in normal reading.
    static constexpr int READING_WAIT = 2;
    static constexpr float FINISHED_CALLBACK_DELAY = 0.3f;

private:
    // Breaks the text into the line list.
    void initTextList(const std::string& text);
    // Whether the candidate line, laid out in the trial label (the layer's font, wrapping at
    // the layer's width), no longer fits on one line of that width.
    bool _overflows(engine::Label* trial, const std::string& candidate) const;
    engine::Label* _createLineLabel(const std::string& text) const;
    void _createAllLabels();
    void _setLabelColor(engine::Label* label, const std::vector<engine::Color3B>& colors);
    void typing();
    void _onFinishTyping();
    static bool _isNoStartCharacter(const std::string& character);

    Callback _finishedCallback;
    Callback _touchEndCallback;
    bool _isTypingFinished = true;
    engine::TTFConfig _ttfConfig;
    engine::RefVector<AutoTypingText*> _textList;
    int _lineIndex = 0;
    int _characterIndex = 0;
    int _waitCount = 0;
    bool _isSkip = false;
    bool _isStopped = false;
    AutoTypingText* _currentText = nullptr; // in _textList
    engine::Label* _currentLabel = nullptr; // in _labels
    engine::RefVector<engine::Label*> _labels;
};
