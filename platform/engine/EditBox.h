#pragma once
// A one-field text input: a nine-patch background, a placeholder shown while the text is empty,
// and the text typed through the platform keyboard. A tap on the box opens the keyboard; while
// it is open the keyboard types (insertText, deleteBackward) and its return key closes it. The
// delegate hears the start and end of editing, each change and the return key. Headless, tests
// and the host are the keyboard. Main thread only.

#include <string>

#include "engine/Color.h"
#include "engine/Widget.h"

namespace engine {

class EditBox;
class Label;
class Scale9Sprite;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) { (void)editBox; }
    virtual void editBoxEditingDidEnd(EditBox* editBox) { (void)editBox; }
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) {
        (void)editBox;
        (void)text;
    }
    virtual void editBoxReturn(EditBox* editBox) { (void)editBox; }
};

class EditBox : public Widget {
public:
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };

    // Null when the background cannot be made. The pressed and disabled images are looks only.
    static EditBox* create(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed = nullptr,
                           Scale9Sprite* disabled = nullptr);
    static EditBox* create(const Size& size, const std::string& normalImage);
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal);

    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeHolder; }
    void setFont(const std::string& fontName, float fontSize);
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    void setFontColor(const Color4B& color);
    void setPlaceholderFontColor(const Color4B& color);
    // In characters; 0 or less is no limit. Typing stops at it.
    void setMaxLength(int maxLength) { _maxLength = maxLength; }
    int getMaxLength() const { return _maxLength; }
    // Single-line input drops line breaks from what is typed; numeric input types digits only.
    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    KeyboardReturnType getReturnType() const { return _returnType; }
    // Not owned.
    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }

    // The keyboard. Typing while it is closed does nothing.
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return _editing; }
    // The text is cut at the maximum length; a change reaches the delegate.
    void insertText(const std::string& text);
    // Removes the last character.
    void deleteBackward();
    // Ends editing, then reports the return key.
    void pressReturn();

    Label* getTextLabel() const { return _textLabel; }
    Label* getPlaceholderLabel() const { return _placeholderLabel; }
    Scale9Sprite* getBackground() const { return _background; }

    void setContentSize(const Size& size) override;
    void onTouchEnded(Touch* touch, Event* event) override;

private:
    void _textChanged();
    void _refreshLabels();

    std::string _text;
    std::string _placeHolder;
    int _maxLength = 0;
    InputMode _inputMode = InputMode::ANY;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    EditBoxDelegate* _delegate = nullptr;
    bool _editing = false;
    Scale9Sprite* _background = nullptr; // child
    Label* _textLabel = nullptr;         // child
    Label* _placeholderLabel = nullptr;  // child
};

} // namespace engine
