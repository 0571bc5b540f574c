#pragma once
// A horizontal row of pages (layouts) as wide as the view, of which one, the current page, is
// at rest in the view.
//
// Layout: page i stands at x = (i - current) x the view's width, y = 0. Before the first scroll
// there is no current page (index -1) and the pages rest as if page 0 were current. Adding,
// inserting and removing pages lays the row out again around the page that is shown, which
// keeps its place (and its index follows it): a page inserted at or before it pushes its
// index up, a page removed before it pulls it down; when the shown page itself is removed,
// the next one (the previous one at the end) takes its place.
//
// Motion: scrollToPage makes the page current at once and slides the row at an even speed so
// that the page arrives in SCROLL_DURATION, whatever the distance (a page at rest arrives in
// the next frame); on arrival the page-turn event goes to the one listener (a second replaces
// the first). A drag moves every page by
// the finger's horizontal travel (no limit at the ends) and stops a slide under way. The
// release logic, run when a touch ends or is cancelled: past half a page to the left the next
// page comes, past half to the right the previous one; at either end of the row the pages are
// put back at once instead (no event); otherwise the current page slides back. Drawing is
// clipped to the view. Main thread only.

#include <functional>
#include <sys/types.h>

#include "engine/Layout.h"
#include "engine/RefVector.h"

namespace engine {

class PageView : public Layout {
public:
    enum class EventType { TURNING };
    using ccPageViewCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float SCROLL_DURATION = 0.2f;

    ENGINE_CREATE_FUNC(PageView)
    // Touch enabled, clipping on.
    bool init() override;
    void onEnter() override;
    void setContentSize(const Size& size) override;

    // A null page, one of this view's pages or a node with a parent is refused.
    void addPage(Layout* page);
    // An index past the end appends; a negative one is refused.
    void insertPage(Layout* page, ssize_t idx);
    void removePage(Layout* page);
    void removePageAtIndex(ssize_t idx);
    void removeAllPages();

    // Out-of-range indexes are ignored.
    void scrollToPage(ssize_t idx);
    // Moves every page by the offset at once.
    void movePages(float offset);
    bool isScrolling() const { return _isAutoScrolling; }

    ssize_t getCurPageIndex() const { return _curPageIdx; }
    const RefVector<Layout*>& getPages() const { return _pages; }
    Layout* getPage(ssize_t idx) const;
    ssize_t getPageCount() const { return static_cast<ssize_t>(_pages.size()); }

    void addEventListener(const ccPageViewCallback& callback) { _eventCallback = callback; }

    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // A page's touch is followed as the view's own.
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch, Event* event) override;

    void update(float dt) override;

protected:
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    // The index of the page at rest in the view: the current one, page 0 before the first scroll.
    ssize_t shownIndex() const;
    // Places the row around the current page; `shown` keeps `shownX` when it is still current.
    void layoutPages(Layout* shown, float shownX);
    void pageTurningEvent();

    RefVector<Layout*> _pages; // children as well
    ssize_t _curPageIdx = -1;
    bool _isAutoScrolling = false;
    float _autoScrollDistance = 0; // the whole slide
    float _autoScrollDone = 0;     // how much of it is made
    double _autoScrollElapsed = 0;
    Touch* _interceptedTouch = nullptr;
    ccPageViewCallback _eventCallback;
};

} // namespace engine
