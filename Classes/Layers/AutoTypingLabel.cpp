/*
 * Types by replacing the label's whole string with a longer prefix on each tick of one scheduled
 * callback. For a new page resetStatus comes first, because it also clears the text, then
 * setTypingText, then startTyping. typing and isTypingFinished both end in _finish, which stops
 * the tick.
 */
#include "AutoTypingLabel.h"

#include "UtilClasses/Print.h"
#include "UtilClasses/StrUtils.h"
#include "engine/FileUtils.h"

AutoTypingLabel* AutoTypingLabel::create(const std::string& text, const std::string& fontName, float fontSize) {
    return engine::createAutoreleasedBy<AutoTypingLabel>([&](AutoTypingLabel* label) {
        if (!label->init()) return false;
        label->setSystemFontName(fontName);
        label->setSystemFontSize(fontSize);
        label->setDimensions(0, 0);
        label->setString(text);
        return true;
    });
}

AutoTypingLabel* AutoTypingLabel::create(const engine::TTFConfig& config, const std::string& text) {
    return engine::createAutoreleasedBy<AutoTypingLabel>([&](AutoTypingLabel* label) {
        if (!label->init() || !engine::FileUtils::getInstance()->isFileExist(config.fontFilePath) ||
            !label->setTTFConfig(config))
            return false;
        label->setMaxLineWidth(0);
        label->setString(text);
        return true;
    });
}

void AutoTypingLabel::resetStatus() {
    _typingText.clear();
    _isFinished = false;
    _count = 0;
}

// Resets neither the count nor the finished flag: after a completed page, a start without
// resetStatus ends on its first tick and the callback does not run.
void AutoTypingLabel::startTyping() {
    setCurrentPageText();
    _scheduleTyping();
}

void AutoTypingLabel::setCurrentPageText() {
    _pageText = _typingText;
    Print::log("%s / text = %s", __PRETTY_FUNCTION__, _pageText.c_str());
    Print::log("%s / characterCount = %d", __PRETTY_FUNCTION__, StrUtils::wordCount(_pageText.c_str()));
}

void AutoTypingLabel::_scheduleTyping() {
    schedule([this](float dt) { typing(dt); }, TYPING_INTERVAL, TYPING_KEY);
}

void AutoTypingLabel::typing(float) {
    ++_count;
    // The count has to pass the length: a page of 3 characters grows on ticks 1 to 3 and finishes
    // on tick 4, about 0.2 s after the start.
    if (_count > StrUtils::wordCount(_typingText.c_str()) || _isFinished) {
        _finish();
        return;
    }
    setString(_typingText.substr(0, static_cast<size_t>(StrUtils::getStringCount(_count, _typingText.c_str()))));
}

bool AutoTypingLabel::isTypingFinished() {
    if (_isFinished) return true;
    setString(_typingText);
    _finish();
    return false;
}

void AutoTypingLabel::_finish() {
    unschedule(TYPING_KEY);
    if (_isFinished) return;
    // Set before the callback runs, so a callback that asks isTypingFinished gets true and does
    // not complete the page again.
    _isFinished = true;
    if (_finishedCallback) _finishedCallback();
}

// The count is kept, so resumeTyping goes on from the same character.
void AutoTypingLabel::stopTyping() { unschedule(TYPING_KEY); }

void AutoTypingLabel::resumeTyping() { _scheduleTyping(); }

void AutoTypingLabel::removeAutoTyping() { stopActionByTag(AUTO_TYPING_ACTION_TAG); }

void AutoTypingLabel::onEnter() {
    Print::log("%s / onEnter", __PRETTY_FUNCTION__);
    engine::Label::onEnter();
}
