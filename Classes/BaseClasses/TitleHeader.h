#pragma once

// The header bar of full-screen screens, placed at their origin: a black strip over the top 100
// points of the visible area, the header template, a title bar with a centred white title and a
// back button on the left whose taps go to the delegate. Screens keep the height of
// getTitleHeaderSize free below it. A missing picture shows nothing in its place. Main thread.

#include <string>

#include "engine/Node.h"

class TNXButton;
class TitleHeaderDelegate;

namespace engine {
class Label;
}

class TitleHeader : public engine::Node {
public:
    // The delegate may be null and is not owned.
    static TitleHeader* create(const std::string& title, TitleHeaderDelegate* delegate);
    ~TitleHeader() override;

    using engine::Node::init;
    bool init(const std::string& title, TitleHeaderDelegate* delegate);

    // Visibility and touches of the back button change together.
    void showBackButton();
    void hideBackButton();
    // The whole bar; the back button's touches follow, its own visibility stays.
    void showTitleHeader();
    void hideTitleHeader();
    void setTitle(const std::string& title);
    void setDelegate(TitleHeaderDelegate* delegate) { _delegate = delegate; }
    // The header template's size; the header's own content size stays zero.
    engine::Size getTitleHeaderSize() const { return _headerSize; }
    void touchedOnBackButton();

    engine::Label* getTitleLabel() const { return _titleLabel; }
    TNXButton* getBackButton() const { return _backButton; }

private:
    engine::Node* _headerNode = nullptr;  // the only child
    engine::Label* _titleLabel = nullptr; // child of the header node
    TNXButton* _backButton = nullptr;     // child of the header node
    engine::Size _headerSize;
    TitleHeaderDelegate* _delegate = nullptr;
};
