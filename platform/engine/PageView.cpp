/*
 * Keeps a row of pages one view width apart and moves it by drag or timed slide. The row's place
 * is held in the pages' own x positions, so a slide can start wherever a drag left it. Inserting
 * or removing a page notes the shown page and its x first, changes the list, then has layoutPages
 * rebuild the row around them. A touch release usually leads to scrollToPage, which only sets up
 * the slide; update carries it out frame by frame and fires the event on arrival.
 */
#include "engine/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace engine {

bool PageView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void PageView::onEnter() {
    Layout::onEnter();
    // Here rather than in init: a cleanup on the way out drops it.
    scheduleUpdate();
}

// Pages are spaced anew for the new width but not resized. The shown page keeps its x, so a slide
// or drag under way isn't cut short.
void PageView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    Layout* shown = getPage(shownIndex());
    layoutPages(shown, shown ? shown->getPositionX() : 0);
}

// Gives null for an index outside the row, including the -1 that shownIndex returns for an empty
// one.
Layout* PageView::getPage(ssize_t idx) const {
    return idx >= 0 && idx < getPageCount() ? _pages.at(size_t(idx)) : nullptr;
}

ssize_t PageView::shownIndex() const {
    if (_pages.empty()) return -1;
    return std::clamp<ssize_t>(_curPageIdx, 0, getPageCount() - 1);
}

void PageView::layoutPages(Layout* shown, float shownX) {
    const ssize_t c = shownIndex();
    if (c < 0) return;
    // With width 100, the shown page at index 1 and shownX -30, three pages land at -130, -30 and
    // 70. If another page has taken the index, the row is laid out at rest instead.
    const bool kept = shown && _pages.at(size_t(c)) == shown;
    if (!kept) _isAutoScrolling = false; // the page it went to is gone
    const float base = kept ? shownX : 0;
    const float width = _contentSize.width;
    for (ssize_t i = 0; i < getPageCount(); ++i)
        _pages.at(size_t(i))->setPosition(base + static_cast<float>(i - c) * width, 0);
}

// ---- pages ----

void PageView::addPage(Layout* page) { insertPage(page, getPageCount()); }

void PageView::insertPage(Layout* page, ssize_t idx) {
    if (!page || idx < 0 || _pages.contains(page) || page->getParent()) {
        log("PageView: the page is null, placed already or the index negative");
        return;
    }
    // Taken before the insert, since afterwards the same index may name another page.
    Layout* shown = getPage(shownIndex());
    const float shownX = shown ? shown->getPositionX() : 0;
    idx = std::min(idx, getPageCount());
    _pages.insert(size_t(idx), page);
    addChild(page);
    // With page 1 current, an insert at 1 makes it 2, still the same page; an insert at 2 changes
    // nothing. An index of -1 stays, so a page inserted at 0 before the first scroll becomes the
    // shown one.
    if (_curPageIdx >= 0 && idx <= _curPageIdx) ++_curPageIdx;
    layoutPages(shown, shownX);
}

void PageView::removePage(Layout* page) {
    const ptrdiff_t idx = _pages.getIndex(page);
    if (idx < 0) return;
    Layout* shown = getPage(shownIndex());
    const float shownX = shown ? shown->getPositionX() : 0;
    // Removing the current page itself leaves the index alone, so the next page slips into it; the
    // check against the count below handles the last page.
    if (_curPageIdx > idx) --_curPageIdx;
    // Keeps the page valid through removeChild, after the list has let go of it.
    page->retain();
    _pages.erase(size_t(idx));
    removeChild(page);
    page->release();
    if (_pages.empty())
        _curPageIdx = -1;
    else if (_curPageIdx >= getPageCount())
        _curPageIdx = getPageCount() - 1;
    // The removed page may be gone by now; layoutPages only compares the pointer and uses the x
    // read earlier.
    layoutPages(shown, shownX);
}

void PageView::removePageAtIndex(ssize_t idx) {
    if (Layout* page = getPage(idx)) removePage(page);
}

void PageView::removeAllPages() {
    const RefVector<Layout*> pages = _pages;
    _pages.clear();
    for (Layout* page : pages) removeChild(page);
    _curPageIdx = -1;
    _isAutoScrolling = false;
}

// ---- motion ----

void PageView::movePages(float offset) {
    for (Layout* page : _pages) page->setPositionX(page->getPositionX() + offset);
}

void PageView::scrollToPage(ssize_t idx) {
    if (idx < 0 || idx >= getPageCount()) return;
    _curPageIdx = idx;
    // The target's x, negated, is the travel that brings it to 0: a page at 200 gives -200.
    _autoScrollDistance = -_pages.at(size_t(idx))->getPositionX();
    _autoScrollDone = 0;
    _autoScrollElapsed = 0;
    _isAutoScrolling = true;
}

void PageView::update(float dt) {
    if (!_isAutoScrolling) return;
    _autoScrollElapsed += dt;
    // A page already at rest arrives at once.
    const bool arrived = _autoScrollDistance == 0 || _autoScrollElapsed >= SCROLL_DURATION - Scheduler::TIME_EPSILON;
    const float target =
        arrived ? _autoScrollDistance : _autoScrollDistance * static_cast<float>(_autoScrollElapsed / SCROLL_DURATION);
    // Moves by the difference from the last frame. For a distance of -200, a quarter of the
    // duration gives a target of -50; if -30 is done, the row moves -20.
    movePages(target - _autoScrollDone);
    _autoScrollDone = target;
    if (!arrived) return;
    // Cleared before the event, so a listener that calls scrollToPage starts a new slide that
    // stays on.
    _isAutoScrolling = false;
    // Exactly at rest, whatever the float sums left over.
    Layout* current = getPage(_curPageIdx);
    layoutPages(current, 0);
    pageTurningEvent();
}

void PageView::pageTurningEvent() {
    // The listener may take the view off the screen; it lives until the frame ends.
    retain();
    autorelease();
    if (_eventCallback) _eventCallback(this, EventType::TURNING);
}

// ---- touches ----

void PageView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(touch);
}

void PageView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(touch);
}

void PageView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    handleReleaseLogic(touch);
}

void PageView::interceptTouchEvent(TouchEventType type, Widget*, Touch* touch, Event* event) {
    switch (type) {
    case TouchEventType::BEGAN:
        if (onTouchBegan(touch, event)) _interceptedTouch = touch;
        break;
    case TouchEventType::MOVED:
        if (touch == _interceptedTouch) onTouchMoved(touch, event);
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        // Other touches are ignored until the followed one ends, so they can't trigger the release
        // logic.
        if (touch != _interceptedTouch) break;
        _interceptedTouch = nullptr;
        if (type == TouchEventType::ENDED)
            onTouchEnded(touch, event);
        else
            onTouchCancelled(touch, event);
        break;
    }
}

void PageView::handleMoveLogic(Touch* touch) {
    // Both points are converted to the view's space, so the row keeps up with the finger when the
    // view is scaled: at scale 2, 20 world units move it 10.
    const float offset =
        convertToNodeSpace(touch->getLocation()).x - convertToNodeSpace(touch->getPreviousLocation()).x;
    // A purely vertical move in the view's space leaves a running slide alone.
    if (offset == 0) return;
    _isAutoScrolling = false; // the finger takes the row over
    movePages(offset);
}

void PageView::handleReleaseLogic(Touch*) {
    const ssize_t c = shownIndex();
    if (c < 0) return;
    const float x = _pages.at(size_t(c))->getPositionX();
    const float half = _contentSize.width / 2;
    // The limit itself counts: at width 100, x = -50 already turns to the next page and x = 50 to
    // the previous one.
    if (x <= -half) {
        if (c >= getPageCount() - 1)
            movePages(-x);
        else
            scrollToPage(c + 1);
    } else if (x >= half) {
        if (c <= 0)
            movePages(-x);
        else
            scrollToPage(c - 1);
    } else {
        // Even a page at rest goes through here, so a plain tap also ends in a turning event on
        // the next update.
        scrollToPage(c);
    }
}

} // namespace engine
