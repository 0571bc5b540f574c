#pragma once

// The game's list: the engine's table view with edge gradients that show while content is
// hidden beyond the top or bottom edge, and entry, exit and cell-removal animations a screen
// arms (setEnterAnimationType, setExitAnimationType) and starts later. An armed animation
// keeps touches off until it has finished. Main thread only.

#include <vector>

#include "BaseClasses/TNXTableViewDelegate.h"
#include "engine/TableView.h"

namespace engine {
class Action;
class FiniteTimeAction;
class Sprite;
} // namespace engine

class TNXTableView : public engine::TableView {
public:
    enum EnterAnimationType : int {
        ENTER_NONE = 0,
        ENTER_CELL_SLIDE_IN = 1,
        ENTER_EXPAND_DOWN = 2,
        ENTER_FADE_IN = 3,
    };
    enum ExitAnimationType : int {
        EXIT_NONE = 0,
        EXIT_FADE_OUT = 1,
    };

    static constexpr const char* GRADIENT_IMAGE = "base/tableview_grad.png";
    static constexpr int GRADIENT_Z_ORDER = 10;
    static constexpr float GRADIENT_FADE_DURATION = 0.08f;
    static constexpr float SLIDE_IN_STAGGER = 0.075f;
    static constexpr float SLIDE_IN_DURATION = 0.15f;
    static constexpr float ENTER_EXIT_DURATION = 0.2f;
    static constexpr float REMOVE_DELAY = 0.1f;
    static constexpr float REMOVE_MOVE_DURATION = 0.2f;

    // A tag of -1 leaves the node's tag unset.
    static TNXTableView* create(engine::TableViewDataSource* dataSource, engine::Size viewSize, int tag);

    using engine::TableView::init;
    virtual bool init(engine::TableViewDataSource* dataSource, engine::Size viewSize, int tag);

    void setEnterAnimationType(EnterAnimationType type);
    // Puts the table or its cells into the start state of the type and turns touches off.
    void prepareEnterAnimation();
    // Only after prepareEnterAnimation, and once per preparation.
    void startEnterAnimation();
    void setExitAnimationType(ExitAnimationType type);
    void prepareExitAnimation();
    void startExitAnimation();

    void prepareExpandDownAnimation();
    void expandDownAnimation();
    engine::FiniteTimeAction* getExpandDownAnimation();
    void prepareFadeInAnimation();
    void fadeInAnimation();
    engine::FiniteTimeAction* getFadeInAnimation();
    void fadeOutAnimation();
    engine::FiniteTimeAction* getFadeOutAnimation();
    void prepareCellSlideInAnimation();
    void cellSlideInAnimation();
    engine::FiniteTimeAction* getCellSlideInAnimation(int order, engine::Vec2 cellPosition);
    engine::FiniteTimeAction* getFadeAnimation(int opacity);

    // While false both gradients stay hidden and scrolling leaves them alone.
    void setIsGradientValid(bool valid);
    bool isGradientValid() const { return _isGradientValid; }

    // Scrolls so that the row's lower-left corner comes to the view's lower-left corner (the
    // row becomes the lowest visible one), within the range of offsets. An index of no row
    // changes nothing.
    void setContentOffsetByCellIndexInDuration(int index, float seconds);

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidScrollGradient();

    TNXTableViewDelegate* getTNXTableViewDelegate() const { return _tnxDelegate; }
    void setTNXTableViewDelegate(TNXTableViewDelegate* delegate) { _tnxDelegate = delegate; }

    // Hands the indexes to the delegate; nothing for an empty list or without a delegate.
    void removeCellsByAnimation(const std::vector<int>& indexes);
    void removeCellAtIndexByAnimation(int index);
    // Moves the cell of fromIndex to the place of toIndex.
    void startRemoveCellAnimation(int fromIndex, int toIndex);

    engine::Sprite* getTopGradient() const { return _topGradient; }
    engine::Sprite* getBottomGradient() const { return _bottomGradient; }

protected:
    void _finishEnterAnimation();
    void _enableCascadeOpacityOnCells();
    // The gradient fades towards the opacity unless it is there or another action runs on it.
    void _fadeGradient(engine::Sprite* gradient, uint8_t opacity);

    EnterAnimationType _enterAnimationType = ENTER_NONE;
    ExitAnimationType _exitAnimationType = EXIT_NONE;
    engine::Sprite* _topGradient = nullptr;    // a child of the container
    engine::Sprite* _bottomGradient = nullptr; // a child of the container
    TNXTableViewDelegate* _tnxDelegate = nullptr;
    bool _isEnterPrepared = false;
    bool _isExitPrepared = false;
    bool _isGradientValid = true;
};
