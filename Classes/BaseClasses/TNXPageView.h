#pragma once

// The game's horizontal pager: the engine's page view with a flick rule (a swipe of at least
// the distance threshold that took less than the time threshold from its first move turns the
// page even short of half a page), lazy filling and releasing of page contents through a
// render callback, advancing on a timer, and an endless loop that rotates the row of pages so
// that the current page never stands at either end. Drags are timed on the engine's clock.
// Main thread only.

#include <functional>

#include "engine/PageView.h"

namespace engine {
class Layout;
}

class TNXPageView : public engine::PageView {
public:
    using RenderPageCallback = std::function<void(engine::Layout* page, int index)>;

    static constexpr double DEFAULT_TIME_THRESHOLD = 0.25;
    static constexpr float DEFAULT_DISTANCE_THRESHOLD = 60.0f;

    static TNXPageView* create();
    // No page yet: the current page index is -1 until the first scroll.
    bool init() override;

    // The engine's animated scroll plus the loop's bookkeeping and the rendering of the page
    // (and, the first time, of its neighbours).
    void scrollToPage(ssize_t index);

    // Fills an empty page through the render callback.
    void renderPage(int index);
    // Drops the page's contents and the textures of its sprites.
    void releasePageResource(int index);
    // Keeps the page's two neighbours filled (wrapping around) and empties the pages two away.
    void lazyLoadingPage(int index);

    // Only with more than 2 pages. A touch pauses it until the touch ends.
    void setAutoScroll(float seconds);
    void runAutoScroll(float elapsed);

    void setLoop();
    void runLoop(engine::Ref* sender, EventType type);
    // The logical page shown while the loop is on.
    int getLoopTypeIndex() const { return _loopIndex; }

    // The owner's page-turn listener; with the loop on it runs after the rotation.
    void addEventListener(const ccPageViewCallback& callback) { _ownerListener = callback; }

    void setSwallow(bool swallow);
    // Touches and visibility of the page.
    void setPageViewEnable(int index, bool enabled);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    virtual double getTimeThresholdForFlick() const { return _timeThresholdForFlick; }
    virtual void setTimeThresholdForFlick(double seconds) { _timeThresholdForFlick = seconds; }
    virtual float getDistanceThresholdForFlick() const { return _distanceThresholdForFlick; }
    virtual void setDistanceThresholdForFlick(float points) { _distanceThresholdForFlick = points; }
    virtual int getTotalNumberOfPageViews() const { return _totalNumberOfPageViews; }
    virtual void setTotalNumberOfPageViews(int count) { _totalNumberOfPageViews = count; }
    virtual int getDefaultPage() const { return _defaultPage; }
    virtual void setDefaultPage(int page) { _defaultPage = page; }
    virtual int getCurPage() const { return _curPage; }
    virtual void setCurPage(int page) { _curPage = page; }
    virtual RenderPageCallback getRenderPage() const { return _renderPage; }
    virtual void setRenderPage(RenderPageCallback callback) { _renderPage = std::move(callback); }

protected:
    void handleReleaseLogic(engine::Touch* touch) override;
    void _onPageTurned(engine::Ref* sender, EventType type);
    void _scheduleAutoScroll();
    static double _now();

    double _timeThresholdForFlick = DEFAULT_TIME_THRESHOLD;
    float _distanceThresholdForFlick = DEFAULT_DISTANCE_THRESHOLD;
    int _totalNumberOfPageViews = 0;
    int _defaultPage = 0;
    int _curPage = 0;
    RenderPageCallback _renderPage;
    double _touchStartTime = 0; // 0: no drag being timed
    bool _isNeighboursRendered = false;
    float _autoScrollInterval = 0;
    bool _isAutoScroll = false;
    bool _isLoop = false;
    int _loopIndex = 0;
    int _lastLoopTarget = -1;
    ccPageViewCallback _ownerListener;
};
