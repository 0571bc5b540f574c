#pragma once

// A layer around one engine scroll view over a container, with two optional decorations:
// nudging arrow buttons that scroll a horizontal view by one step (the move distance, the view
// width by default) and show only while there is more content that way, and edge gradients
// that show while content is hidden beyond an edge. Main thread only.

#include <functional>

#include "engine/Layer.h"
#include "engine/ScrollView.h"

class TNXButton;

namespace engine {
class Sprite;
}

class CustomScrollView : public engine::Layer, public engine::ScrollViewDelegate {
public:
    enum gradientType : int {
        GRADIENT_NONE = 0,
        GRADIENT_HORIZONTAL = 1, // left and right edges
        GRADIENT_VERTICAL = 2,   // bottom and top edges
    };
    using TapCallback = std::function<void()>;

    static constexpr const char* ARROW_LEFT_IMAGE = "loading/arrow_left.png";
    static constexpr const char* ARROW_RIGHT_IMAGE = "loading/arrow_right.png";
    static constexpr const char* GRADIENT_IMAGE = "base/tableview_grad.png";
    static constexpr float STEP_DURATION = 0.3f;

    static CustomScrollView* create(engine::Size viewSize, engine::Size contentSize, engine::Node* container,
                                    bool horizontal);
    ~CustomScrollView() override;

    using engine::Layer::init;
    bool init(engine::Size viewSize, engine::Size contentSize, engine::Node* container, bool horizontal);

    engine::ScrollView* getScrollowView() const { return _scrollView; }

    void addArrow();
    // Before addArrow; (0, 0) stands for the default place.
    void setLeftArrowPosition(engine::Vec2 position) { _leftArrowPosition = position; }
    void setRightArrowPosition(engine::Vec2 position) { _rightArrowPosition = position; }
    void setMoveDistance(float distance) { _moveDistance = distance; }
    void setDidTapLeftArrowCallback(TapCallback callback) { _didTapLeftArrowCallback = std::move(callback); }
    void setDidTapRightArrowCallback(TapCallback callback) { _didTapRightArrowCallback = std::move(callback); }
    TNXButton* getLeftArrow() const { return _leftArrow; }
    TNXButton* getRightArrow() const { return _rightArrow; }

    // Nothing while a scroll animates, the player drags or the content is at that end.
    void didTapLeftArrow();
    void didTapRightArrow();
    void checkArrowBtnAllowDisplay();

    void addGradient(gradientType type);
    void checkGradient();
    void displayGradient(engine::Sprite* gradient);
    void hideGradient(engine::Sprite* gradient);
    // Left (type 1) or bottom (type 2); right or top.
    engine::Sprite* getFirstGradient() const { return _firstGradient; }
    engine::Sprite* getSecondGradient() const { return _secondGradient; }

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

private:
    void _step(float to, float duration, const TapCallback& callback);

    engine::ScrollView* _scrollView = nullptr; // a child
    float _moveDistance = 0;
    TNXButton* _leftArrow = nullptr; // children
    TNXButton* _rightArrow = nullptr;
    engine::Size _scrollContentSize;
    engine::Vec2 _leftArrowPosition, _rightArrowPosition;
    TapCallback _didTapLeftArrowCallback, _didTapRightArrowCallback;
    gradientType _gradientType = GRADIENT_NONE;
    engine::Sprite* _firstGradient = nullptr; // children
    engine::Sprite* _secondGradient = nullptr;
};
