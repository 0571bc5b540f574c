/*
 * Breaks marked-up text into lines, makes a label for each with its letters hidden, and then
 * reveals the letters from update. showText runs these steps in order and resets the typing state.
 * _textList and _labels are read with the same _lineIndex, so they have to stay parallel. A touch
 * sets _isSkip, which typing does not clear, so the line at hand and those after it appear whole,
 * one line per step. The last line leads to _onFinishTyping, which stops the updates and starts
 * the delayed callback.
 */
#include "AutoTypingLayer.h"

#include <algorithm>
#include <set>

#include "UtilClasses/ColoredUTF8StringReader.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/StrUtils.h"
#include "UtilClasses/UserConfig.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"

namespace {

// One line while the text is laid out.
struct LineRecord {
    std::string text;
    // One entry per character of text, not per byte; the two grow together.
    std::vector<engine::Color3B> colors;
    AutoTypingText::WrapMode wrapMode = AutoTypingText::WRAP_NORMAL;
};

constexpr float kFirstLineAbove = 10;
// Lines stand closer than their label height: a label 40 points high moves the next line down by
// 34.
constexpr double kLineAdvance = 0.85;

} // namespace

AutoTypingLayer* AutoTypingLayer::create(const engine::TTFConfig& config) {
    return engine::createAutoreleased<AutoTypingLayer>(config);
}

AutoTypingLayer::AutoTypingLayer() : _ttfConfig("", 12) {}

AutoTypingLayer::~AutoTypingLayer() = default;

bool AutoTypingLayer::init(const engine::TTFConfig& config) {
    if (!engine::Layer::init()) return false;
    setTTFConfig(config);
    // Lets a fade of the layer reach the line labels, which are its children.
    setCascadeOpacityEnabled(true);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerTouchOneByOne::createFor(this, false), this);
    return true;
}

// Characters that must not open a line; initTextList hangs them on the end of the full line
// instead. They are compared as strings because all but the plain "!" take several bytes in UTF-8.
bool AutoTypingLayer::_isNoStartCharacter(const std::string& character) {
    static const std::set<std::string> noStart = {"。", "、", "」", "）", "…", "ー", "～", "』", "!", "！"};
    return noStart.contains(character);
}

// ---- layout ----

engine::Label* AutoTypingLayer::_createLineLabel(const std::string& text) const {
    engine::Label* label = engine::Label::createWithTTF(_ttfConfig, text, engine::TextHAlignment::LEFT, 0);
    // Without its font file the text still lays out in the same metrics, so lines and labels
    // stay in step.
    if (!label) label = engine::Label::createWithSystemFont(text, "", _ttfConfig.fontSize);
    return label;
}

// Lays the candidate out in the trial label and reads the result: it overflows when the height is
// no longer that of one line, or when it is wider than the layer. Without a trial label nothing
// overflows, and only line breaks end a line.
bool AutoTypingLayer::_overflows(engine::Label* trial, const std::string& candidate) const {
    if (!trial) return false;
    trial->setString(candidate);
    const float width = getContentSize().width;
    const engine::Size size = trial->getContentSize();
    return size.height != trial->getLineHeight() || width < size.width;
}

void AutoTypingLayer::initTextList(const std::string& text) {
    ColoredUTF8StringReader* reader =
        ColoredUTF8StringReader::createWithColoredString(ColoredString::parseMarkedUpString(text));
    // One trial label measures every candidate line of this text, then goes.
    engine::Label* trial = _createLineLabel("");
    // The fixed width makes the trial label wrap, which _overflows sees as a changed height; a
    // height of 0 leaves it free to grow.
    if (trial) trial->setDimensions(getContentSize().width, 0);
    std::vector<LineRecord> lines;
    LineRecord current;
    current.colors.reserve(100);
    auto closeLine = [&](AutoTypingText::WrapMode mode) {
        current.wrapMode = mode;
        lines.push_back(std::move(current));
        // The record was moved from, so it gets a fresh value before the next character is added.
        current = LineRecord();
    };
    if (reader) {
        for (ColoredUTF8StringReader::ColoredChar c = reader->nextChar(); !c.empty(); c = reader->nextChar()) {
            if (c.character == "\n") {
                closeLine(AutoTypingText::WRAP_NORMAL);
                continue;
            }
            // With room for five characters, "あいうえおかき" becomes "あいうえお" and "かき", while "あいうえお。か"
            // becomes the hanging line "あいうえお。" and "か".
            if (!_overflows(trial, current.text + c.character)) {
                current.text += c.character;
                current.colors.push_back(c.color);
            } else if (_isNoStartCharacter(c.character)) {
                current.text += c.character;
                current.colors.push_back(c.color);
                closeLine(AutoTypingText::WRAP_HANGING);
            } else {
                closeLine(AutoTypingText::WRAP_NORMAL);
                current.text = c.character;
                current.colors.push_back(c.color);
            }
        }
    }
    // The last line usually has no break after it and is closed here; a text that ends in a break
    // gets no extra empty line.
    if (!current.text.empty()) closeLine(AutoTypingText::WRAP_NORMAL);

    _textList.clear();
    for (const LineRecord& line : lines) {
        ColoredString* coloredString = ColoredString::createWithStringAndColors(line.text, line.colors);
        // A line for which create gives null is left out of the list, so no label is made for it
        // either.
        if (AutoTypingText* typingText = AutoTypingText::create(coloredString, line.wrapMode))
            _textList.pushBack(typingText);
    }
}

// Matches colours to letters by index. When the lengths differ it logs the error and colours only
// the shared part: with 10 letters and 8 colours the last two letters keep the colour they had.
void AutoTypingLayer::_setLabelColor(engine::Label* label, const std::vector<engine::Color3B>& colors) {
    const int letters = label->getStringLength();
    const int count = static_cast<int>(colors.size());
    if (letters != count) Print::error("%s / 文字列の長さが合っていない", __PRETTY_FUNCTION__);
    for (int i = 0; i < std::min(letters, count); ++i) {
        if (engine::Node* letter = label->getLetter(i)) letter->setColor(colors[static_cast<size_t>(i)]);
    }
}

void AutoTypingLayer::_createAllLabels() {
    _labels.clear();
    // The first line starts above the layer's upper edge: with a layer 400 points high and labels
    // of 40, the tops lie at 410, 376 and 342.
    float top = getContentSize().height + kFirstLineAbove;
    for (AutoTypingText* line : _textList) {
        engine::Label* label = _createLineLabel(line->getLineText());
        if (!label) continue;
        label->setTextColor(engine::Color4B::BLACK);
        // A hanging line holds one character more than fits, so its letters are set closer
        // together.
        if (line->getWrapMode() == AutoTypingText::WRAP_HANGING) label->setAdditionalKerning(-1);
        _setLabelColor(label, line->getColors());
        label->setAnchorPoint(engine::Vec2::ANCHOR_TOP_LEFT);
        label->setPosition(0, top);
        addChild(label);
        // The complete line is laid out first and its letters are hidden singly, so typing only
        // switches them on and no letter shifts while the line fills.
        for (int i = 0; i < label->getStringLength(); ++i) {
            if (engine::Node* letter = label->getLetter(i)) letter->setVisible(false);
        }
        _labels.pushBack(label);
        top = static_cast<float>(top - kLineAdvance * label->getContentSize().height);
    }
}

// ---- typing ----

void AutoTypingLayer::showText(const std::string& text) {
    removeAllChildrenWithCleanup(true);
    initTextList(text);
    _createAllLabels();
    // _isStopped is not among the values reset here: while it is set, the new text is laid out but
    // no letter appears.
    _lineIndex = 0;
    _characterIndex = 0;
    _waitCount = 0;
    _isSkip = false;
    _isTypingFinished = false;
    _currentText = nullptr;
    _currentLabel = nullptr;
    scheduleUpdate();
}

void AutoTypingLayer::update(float) {
    UserConfig* config = UserConfig::getInstance();
    if (config->getDebugAutoPlayFlag()) _waitCount = 0;
    if (_isStopped) return;
    if (_waitCount > 0) {
        // A wait of n lets n updates pass, so steps come every n + 1 updates; a wait of 2 at 60
        // updates per second gives 20 letters per second.
        --_waitCount;
        return;
    }
    typing();
    // The wait is chosen anew after each step, so a changed auto play or speed setting counts from
    // the next letter on.
    if (!config->getAutoPlayFlag()) {
        _waitCount = READING_WAIT;
    } else {
        // The stored speed is loaded as it was written, which may lie outside the table.
        _waitCount = AUTO_PLAY_WAIT[std::clamp(config->getTypingIntervalIndex(), 0, 4)];
    }
}

void AutoTypingLayer::typing() {
    // A text without lines (empty, or only empty marks) has nothing to fetch.
    if (_lineIndex >= static_cast<int>(_textList.size()) || _lineIndex >= static_cast<int>(_labels.size())) {
        _onFinishTyping();
        return;
    }
    if (_characterIndex == 0) {
        _currentLabel = _labels.at(static_cast<size_t>(_lineIndex));
        _currentText = _textList.at(static_cast<size_t>(_lineIndex));
    }
    if (UserConfig::getInstance()->getDebugAutoPlayFlag()) _isSkip = true;

    const std::vector<engine::Color3B> colors = _currentText->getColors();
    if (!_isSkip) {
        // The index moves on even when there is no letter object at this position, so such a
        // character cannot hold up the line.
        if (engine::Node* letter = _currentLabel->getLetter(_characterIndex)) {
            letter->setVisible(true);
            if (_characterIndex < static_cast<int>(colors.size()))
                letter->setColor(colors[static_cast<size_t>(_characterIndex)]);
        }
        ++_characterIndex;
    } else {
        for (int i = 0; i < _currentLabel->getStringLength(); ++i) {
            if (engine::Node* letter = _currentLabel->getLetter(i)) letter->setVisible(true);
        }
        _setLabelColor(_currentLabel, colors);
    }

    // The index has to pass the length: a line of 5 characters shows its letters in steps 1 to 5
    // and ends in step 6, so the line end costs one more wait. A skipped line ends in the step
    // that shows it.
    const bool lineDone = _characterIndex > StrUtils::wordCount(_currentText->getLineText().c_str()) || _isSkip;
    if (!lineDone) return;
    _characterIndex = 0;
    ++_lineIndex;
    if (_lineIndex >= static_cast<int>(_textList.size())) _onFinishTyping();
}

void AutoTypingLayer::_onFinishTyping() {
    unscheduleUpdate();
    _isTypingFinished = true;
    if (!_finishedCallback) return;
    const float delay = UserConfig::getInstance()->getDebugAutoPlayFlag() ? 0.0f : FINISHED_CALLBACK_DELAY;
    // The action gets its own copy, so a callback set during the delay does not replace this one.
    // As the action belongs to the layer, removing the layer with cleanup before the delay ends
    // drops the call.
    Callback callback = _finishedCallback;
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(callback)));
}

// ---- touches ----

bool AutoTypingLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void AutoTypingLayer::onTouchMoved(engine::Touch*, engine::Event*) {}

void AutoTypingLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    // Nothing is revealed here: the flag acts in the next typing step, and clearing the wait lets
    // that step come with the next update. The touch callback therefore runs before the rest of
    // the line is shown.
    _isSkip = true;
    _waitCount = 0;
    if (_touchEndCallback) _touchEndCallback();
}
