#pragma once

// The small badge at a button's corner: a number on a background whose width follows its
// digits (never more than "99"), or a heart with a count picture of 0 to 5 on it. The badge
// draws what it is told; the buttons decide when it shows. Main thread only.

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class Batch : public engine::Node {
public:
    static constexpr int NUMBER_FONT_SIZE = 24;
    static constexpr int LARGEST_HEART_COUNT = 5;

    // From the top right corner of the button that carries it.
    static constexpr float CORNER_INSET = 12;

    // numberForm true: the number form; false: the heart form.
    static Batch* create(int value, bool numberForm);
    // The badge a button makes on first use: 0 in the heart form, hidden, a child of the button
    // at (width - 12, height - 12) of its content size now.
    static Batch* createAtCornerOf(engine::Node* button);
    bool init(int value, bool numberForm);

    // Switches freely between the forms; the hidden part keeps its last content.
    void set(int value, bool numberForm);
    engine::Label* getLabel() const { return _label; }
    engine::Sprite* getBackground() const { return _background; }
    // The count picture of the heart form.
    engine::Sprite* getCountImage() const { return _countImage; }
    // Tints the number, the count picture and the background.
    void setColor(const engine::Color3B& color) override;

private:
    using engine::Node::init;

    engine::Sprite* _background = nullptr; // child of the badge
    engine::Label* _label = nullptr;       // child of the background
    engine::Sprite* _countImage = nullptr; // child of the background
};
