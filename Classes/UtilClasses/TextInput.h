#pragma once
// A handle to a native text field that the Java activity draws over the game, known to both
// sides by its tag. The field exists from init to remove; the handle is autoreleased by create
// and kept by its owner while it uses the field. Hiding keeps the text. Main thread.

#include <cstdint>
#include <string>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/Ref.h"

class TextInput : public engine::Ref {
public:
    // Sets the text (and sends the colour again) only when text is not empty. flag goes to the
    // Java side as it is.
    static TextInput* create(const engine::Rect& rect, const std::string& text, const std::string& placeholder,
                             int fontSize, const engine::Color4B& color, engine::TextHAlignment alignment, bool flag,
                             bool wrap);
    // Makes the tag and opens the field.
    bool init(const engine::Rect& rect, const std::string& placeholder, int fontSize, const engine::Color4B& color,
              engine::TextHAlignment alignment, bool flag);

    virtual int32_t getTag() const { return _tag; }
    virtual void setTag(int32_t tag) { _tag = tag; }

    // The field's text; "" while it still equals the placeholder.
    std::string getText() const;
    void setText(const std::string& text);
    void setFontColor(const engine::Color4B& color);
    void hide();
    void show();
    void setWrapEnabled(bool wrap);
    void setTextInputIsEnable(bool enabled);
    // Emoji are the Java side's business: no effect.
    void setEmoji(bool enabled);
    // Closes the field on the Java side; the handle stays with its owner.
    void remove();

    // Hides (true) or shows again (false) every native field at once.
    static void hideAll(bool hide);
    static void showAll();

    // A new tag: the wall clock in milliseconds plus the rectangle's x * y and area, plus a
    // random 31-bit number, all wrapping in 32 bits.
    static int32_t makeTag(const engine::Rect& rect);

private:
    int32_t _tag = 0;
    std::string _placeholder;
};
