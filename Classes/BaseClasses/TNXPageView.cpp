#include "TNXPageView.h"

#include "engine/Director.h"
#include "engine/Layout.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace {

const char* const kAutoScrollKey = "TNXPageView::runAutoScroll";

} // namespace

TNXPageView* TNXPageView::create() {
    auto* view = new (std::nothrow) TNXPageView();
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool TNXPageView::init() {
    _curPageIdx = -1;
    if (!engine::PageView::init()) return false;
    // The engine keeps one listener: the loop's rotation runs first, then the owner's.
    engine::PageView::addEventListener([this](engine::Ref* sender, EventType type) { _onPageTurned(sender, type); });
    return true;
}

double TNXPageView::_now() { return engine::Director::getInstance()->getClockTime(); }

void TNXPageView::_onPageTurned(engine::Ref* sender, EventType type) {
    if (_isLoop) runLoop(sender, type);
    if (_ownerListener) _ownerListener(sender, type);
}

// ---- touches ----

bool TNXPageView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!engine::PageView::onTouchBegan(touch, event)) return false;
    if (_isAutoScroll) unschedule(kAutoScrollKey);
    return true;
}

void TNXPageView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (_touchStartTime == 0) _touchStartTime = _now();
    engine::PageView::onTouchMoved(touch, event);
}

void TNXPageView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    engine::PageView::onTouchEnded(touch, event);
    if (_isAutoScroll) _scheduleAutoScroll();
}

void TNXPageView::handleReleaseLogic(engine::Touch*) {
    // A touch that never moved is timed from 0, so it is never a flick.
    const double elapsed = _now() - _touchStartTime;
    _touchStartTime = 0;
    // Before the first scroll the row rests as if page 0 were current.
    const ssize_t current = shownIndex();
    engine::Layout* page = getPage(current);
    if (!page) return;
    const ssize_t count = getPageCount();
    const float x = page->getPositionX();
    const float half = _contentSize.width / 2;
    const bool quick = elapsed < _timeThresholdForFlick;
    if (x <= -half || (x <= -_distanceThresholdForFlick && quick)) {
        if (current >= count - 1)
            movePages(-x);
        else
            scrollToPage(current + 1);
    } else if (x >= half || (x >= _distanceThresholdForFlick && quick)) {
        if (current <= 0)
            movePages(-x);
        else
            scrollToPage(current - 1);
    } else if (!_isLoop) {
        scrollToPage(current);
    } else {
        // Scrolling back would count as a turn in the loop's bookkeeping: put the row back.
        movePages(-x);
    }
}

// ---- scrolling and rendering ----

void TNXPageView::scrollToPage(ssize_t index) {
    const ssize_t count = getPageCount();
    if (index < 0 || index >= count) return;
    engine::PageView::scrollToPage(index);

    if (_isLoop) {
        const int i = static_cast<int>(index), n = static_cast<int>(count);
        if (i == 0 && _lastLoopTarget == -1) {
            _lastLoopTarget = 0;
            _loopIndex = 0;
        } else if (i == 0 && _loopIndex == 0) {
            _lastLoopTarget = 0;
            _loopIndex = n - 1;
        } else if ((i == 0 && _loopIndex != -1) || _lastLoopTarget > i) {
            _lastLoopTarget = i;
            _loopIndex = _loopIndex - 1 < 0 ? n - 1 : _loopIndex - 1;
        } else if (_lastLoopTarget < i || (_lastLoopTarget == i && i == n - 1)) {
            _lastLoopTarget = i;
            _loopIndex = _loopIndex + 1 > n - 1 ? 0 : _loopIndex + 1;
        }
    }

    const int i = static_cast<int>(index);
    if (getPage(index)->getChildrenCount() == 0) renderPage(i);
    if (!_isNeighboursRendered) {
        const int total = _totalNumberOfPageViews;
        if (i == 0 && total >= 2) {
            renderPage(1);
            renderPage(total - 1);
        } else if (i == total - 1 && total > 1) {
            renderPage(i - 1);
            renderPage(0);
        } else if (i > 0 && i < total - 1) {
            renderPage(i - 1);
            renderPage(i + 1);
        }
        _isNeighboursRendered = true;
    }
}

void TNXPageView::renderPage(int index) {
    engine::Layout* page = getPage(index);
    if (!page || page->getChildrenCount() > 0 || !_renderPage) return;
    _renderPage(page, index);
}

void TNXPageView::releasePageResource(int index) {
    engine::Layout* page = getPage(index);
    if (!page) return;
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    for (engine::Node* child : page->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
            if (sprite->getTexture()) cache->removeTexture(sprite->getTexture());
    page->removeAllChildrenWithCleanup(true);
}

void TNXPageView::lazyLoadingPage(int index) {
    const int total = _totalNumberOfPageViews;
    if (total <= 1) return;
    if (total == 2) {
        renderPage((index + 1) % 2);
        return;
    }
    if (total >= 4) {
        releasePageResource((index - 2 + total) % total);
        releasePageResource((index + 2 + total) % total);
    }
    if (index > 0 && index < total - 1) {
        renderPage(index - 1);
        renderPage(index + 1);
    } else if (index == 0) {
        renderPage(1);
        renderPage(total - 1);
    } else if (index == total - 1) {
        renderPage(index - 1);
        renderPage(0);
    }
}

// ---- auto-scroll and loop ----

void TNXPageView::setAutoScroll(float seconds) {
    if (getPageCount() <= 2) return;
    _autoScrollInterval = seconds;
    _isAutoScroll = true;
    _scheduleAutoScroll();
}

void TNXPageView::_scheduleAutoScroll() {
    schedule([this](float elapsed) { runAutoScroll(elapsed); }, _autoScrollInterval, kAutoScrollKey);
}

void TNXPageView::runAutoScroll(float) {
    ssize_t next = _curPageIdx + 1;
    if (!_isLoop && next > getPageCount() - 1) next = 0;
    scrollToPage(next);
}

void TNXPageView::setLoop() { _isLoop = true; }

void TNXPageView::runLoop(engine::Ref*, EventType) {
    const ssize_t count = getPageCount();
    if (count < 2) return;
    if (_curPageIdx == 0) {
        engine::Layout* last = getPage(count - 1);
        last->retain();
        removePage(last);
        insertPage(last, 0);
        last->release();
    } else if (_curPageIdx == count - 1) {
        engine::Layout* first = getPage(0);
        first->retain();
        removePage(first);
        addPage(first);
        first->release();
    }
}

void TNXPageView::setSwallow(bool swallow) { setSwallowTouches(swallow); }

void TNXPageView::setPageViewEnable(int index, bool enabled) {
    engine::Layout* page = getPage(index);
    if (!page) return;
    page->setTouchEnabled(enabled);
    page->setVisible(enabled);
}
