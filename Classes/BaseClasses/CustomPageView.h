#pragma once

// The ready-made paged panel: one TNXPageView dressed with a left and a right arrow that nudge
// inwards, a row of page dots (or a "current / total" counter when the dots would not fit),
// page-change callbacks, fades and an endless loop. Built from content nodes (one page each)
// or from a page count with pages filled on demand by a render callback. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/PageView.h"
#include "engine/RefVector.h"

class TNXButton;
class TNXPageView;

namespace engine {
class FiniteTimeAction;
class Layout;
} // namespace engine

class CustomPageView : public engine::Layer {
public:
    using PageCallback = std::function<void(long page)>;
    using FadeCallback = std::function<void()>;
    using RenderPageCallback = std::function<void(engine::Layout* page, int index)>;

    static constexpr int DOT_LAYER_TAG = 0;
    static constexpr int DOT_LAYER_Z_ORDER = 1010;
    static constexpr int ARROW_Z_ORDER = 1000;
    static constexpr float DOT_SPACING = 35;
    static constexpr const char* ARROW_LEFT_IMAGE = "loading/arrow_left.png";
    static constexpr const char* ARROW_RIGHT_IMAGE = "loading/arrow_right.png";
    static constexpr const char* DOT_SELECTED_IMAGE = "common/page_control/common_page_control_dot_selected.png";
    static constexpr const char* DOT_NORMAL_IMAGE = "common/page_control/common_page_control_dot_normal.png";

    static CustomPageView* create(engine::Size viewSize, engine::Size pageSize, const std::vector<engine::Node*>& pages,
                                  int defaultPage);
    // Null for a count of 0 or less.
    static CustomPageView* create(engine::Size viewSize, engine::Size pageSize, int pageCount, int defaultPage);

    using engine::Layer::init;
    // No nodes: an empty panel without a page view.
    bool init(engine::Size viewSize, engine::Size pageSize, const std::vector<engine::Node*>& pages, int defaultPage);
    bool init(engine::Size viewSize, engine::Size pageSize, int pageCount, int defaultPage);

    // Scrolls to the default page once the panel is on screen.
    void onEnterTransitionDidFinish() override;

    TNXPageView* getPageView() const { return _pageView; }

    void setDidChangePageCallback(PageCallback callback) { _didChangePageCallback = std::move(callback); }
    void setPageUnchangedCallback(PageCallback callback) { _pageUnchangedCallback = std::move(callback); }
    void setDidFinishedFadeInCallback(FadeCallback callback) { _didFinishedFadeInCallback = std::move(callback); }
    void setDidFinishedFadeOutCallback(FadeCallback callback) { _didFinishedFadeOutCallback = std::move(callback); }
    void setDoRenderPageCallback(RenderPageCallback callback);

    // The bool is not used.
    void setNextButton(TNXButton* button, bool unused);
    void setBackButton(TNXButton* button, bool unused);
    TNXButton* getNextButton() const { return _nextButton; }
    TNXButton* getBackButton() const { return _backButton; }
    void changeNextBtnSprite(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void changeBackBtnSprite(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void setArrowsVisible(bool visible);
    void setArrorwsScale(float scale);
    // Puts both arrows back at rest and, with true, nudges them inwards endlessly.
    void setIsPagingButtonAnimation(bool animate);
    engine::FiniteTimeAction* getPagingButtonAnimation(engine::Vec2 position, bool towardsLeft);

    void setIsShowDot(bool show);
    void setWillRotate(bool willRotate);
    void setPageViewArray(const std::vector<engine::Node*>& pages);
    void updatePageIndex();
    void updatePageDot();

    void tableViewFadeOut();
    void tableViewFadeIn();

    // Only with more than 2 pages.
    void setPageViewInfiniteLoop();
    // The current page gets !enabled, every other page enabled (touches and visibility).
    void switchEnableExclusiveCurrentPage(bool enabled);

    int getCurrentPageIndex() const { return _currentPageIndex; }

    void initPageView(engine::Size pageSize);
    void initPageView(engine::Size pageSize, int count, int defaultPage);
    void creatTNXPageView(engine::Size pageSize, engine::Size viewSize);
    void initPagingButton();
    void createLayoutFromVector();
    void didScrollPageView(engine::Ref* sender, engine::PageView::EventType type);
    void didTouchBeganNextButton(engine::Ref* sender);
    void didTouchEndNextButton(engine::Ref* sender);
    void didTouchBeganBackButton(engine::Ref* sender);
    void didTouchEndBackButton(engine::Ref* sender);

private:
    bool _hasBothArrows() const { return _nextButton && _backButton; }
    void _enableCascadeOpacity();

    TNXPageView* _pageView = nullptr; // a child
    engine::RefVector<engine::Node*> _pageNodes;
    bool _isShowDot = true;
    bool _willRotate = true;
    bool _isArrowsVisible = true;
    bool _isInfiniteLoop = false;
    int _pageCount = 0;
    int _defaultPage = 0;
    float _arrowsScale = 1.0f;
    TNXButton* _nextButton = nullptr; // children
    TNXButton* _backButton = nullptr;
    engine::Vec2 _nextButtonPosition, _backButtonPosition;
    PageCallback _didChangePageCallback;
    PageCallback _pageUnchangedCallback;
    FadeCallback _didFinishedFadeInCallback;
    FadeCallback _didFinishedFadeOutCallback;
    int _currentPageIndex = 0;
};
