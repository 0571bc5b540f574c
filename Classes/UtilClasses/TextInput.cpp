/*
 * Drives a native text field through TextInputAndroidManager, which is given this handle's tag
 * with each call on a single field. create makes the handle, whose init picks the tag and opens
 * the field, and then applies the wrap mode and any starting text. The handle keeps just the tag
 * and the placeholder; the text itself is read back from the Java side on request.
 */
#include "TextInput.h"

#include <sys/time.h>

#include <cmath>
#include <cstdlib>

#include "TextInputAndroidManager.h"

TextInput* TextInput::create(const engine::Rect& rect, const std::string& text, const std::string& placeholder,
                             int fontSize, const engine::Color4B& color, engine::TextHAlignment alignment, bool flag,
                             bool wrap) {
    TextInput* input = engine::createAutoreleased<TextInput>(rect, placeholder, fontSize, color, alignment, flag);
    if (!input) return nullptr;
    // The setters find the field by its tag, so they can run only after init has opened it.
    input->setWrapEnabled(wrap);
    if (!text.empty()) {
        input->setText(text);
        input->setFontColor(color);
    }
    return input;
}

bool TextInput::init(const engine::Rect& rect, const std::string& placeholder, int fontSize,
                     const engine::Color4B& color, engine::TextHAlignment alignment, bool flag) {
    // The tag must be set before show, which registers the field under it.
    setTag(makeTag(rect));
    _placeholder = placeholder;
    TextInputAndroidManager::show(getTag(), rect, placeholder, fontSize, color, alignment, flag);
    return true;
}

int32_t TextInput::makeTag(const engine::Rect& rect) {
    // At 1,700,000,000 seconds the product wraps to 3,487,918,080, which is -807,049,216 as a
    // signed number, so millis can be negative.
    timeval now{};
    gettimeofday(&now, nullptr);
    // Every step wraps in 32 bits instead of overflowing.
    const auto millis =
        static_cast<int32_t>(static_cast<uint32_t>(now.tv_sec) * 1000u + static_cast<uint32_t>(now.tv_usec / 1000));
    const float sum = static_cast<float>(millis) + rect.origin.x * rect.origin.y + rect.size.width * rect.size.height;
    // Converting a float that int64_t cannot hold is undefined, so a NaN, an infinity or a huge
    // rectangle counts as 0. The limit lies just below 2^63, about 9.22e18.
    const auto base = std::isfinite(sum) && std::fabs(sum) < 9.0e18f ? static_cast<int64_t>(sum) : int64_t{0};
    // Fields are made on the main thread, where every lrand48 of the game runs.
    const long random = lrand48(); // NOLINT(concurrency-mt-unsafe)
    return static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(random));
}

std::string TextInput::getText() const {
    std::string text = TextInputAndroidManager::getText(getTag());
    // Text typed by the player that equals the placeholder also reads as empty.
    return text == _placeholder ? std::string() : text;
}

void TextInput::setText(const std::string& text) { TextInputAndroidManager::setText(getTag(), text); }

void TextInput::setFontColor(const engine::Color4B& color) { TextInputAndroidManager::setFontColor(getTag(), color); }

void TextInput::hide() { TextInputAndroidManager::setHidden(getTag(), true); }

void TextInput::show() { TextInputAndroidManager::setHidden(getTag(), false); }

void TextInput::setWrapEnabled(bool wrap) { TextInputAndroidManager::setWrapEnabled(getTag(), wrap); }

void TextInput::setTextInputIsEnable(bool enabled) { TextInputAndroidManager::setTextInputIsEnable(getTag(), enabled); }

void TextInput::setEmoji(bool) {}

void TextInput::remove() { TextInputAndroidManager::remove(getTag()); }

void TextInput::hideAll(bool hide) { TextInputAndroidManager::hideAll(hide); }

void TextInput::showAll() { hideAll(false); }
