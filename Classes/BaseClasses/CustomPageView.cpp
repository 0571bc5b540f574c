/*
 * Builds a panel of pages around a TNXPageView, either from ready nodes or from a number of empty
 * pages that a render callback can fill. The page view must exist before arrows and dots, which
 * take their measures from it. Its events arrive in didScrollPageView, which updates
 * _currentPageIndex first, since the dots, arrow scales and page enabling are derived from it, and
 * then tells the owner's callbacks. In the infinite loop the index comes from getLoopTypeIndex,
 * and the arrows are no longer hidden at the ends.
 */
#include "CustomPageView.h"

#include <climits>

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/TNXPageView.h"
#include "UtilClasses/FontUtils.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layout.h"
#include "engine/Log.h"

namespace {

constexpr float kNudgeDistance = 5;
constexpr float kNudgeDelay = 0.3f;
constexpr float kNudgeDuration = 0.5f;
constexpr float kFadeDuration = 0.2f;
// Below this share of the page view's width the dots' start gives way to the counter.
constexpr float kCounterThreshold = 0.15f;
// The y of the dots on a screen 1334 points high; updatePageDot shifts it for other heights.
constexpr float kDotsBaseY = 270;

} // namespace

CustomPageView* CustomPageView::create(engine::Size viewSize, engine::Size pageSize,
                                       const std::vector<engine::Node*>& pages, int defaultPage) {
    auto* view = new (std::nothrow) CustomPageView();
    if (view && view->init(viewSize, pageSize, pages, defaultPage)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

CustomPageView* CustomPageView::create(engine::Size viewSize, engine::Size pageSize, int pageCount, int defaultPage) {
    auto* view = new (std::nothrow) CustomPageView();
    if (view && view->init(viewSize, pageSize, pageCount, defaultPage)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool CustomPageView::init(engine::Size viewSize, engine::Size pageSize, const std::vector<engine::Node*>& pages,
                          int defaultPage) {
    if (!engine::Layer::init()) return false;
    _defaultPage = defaultPage;
    setContentSize(viewSize);
    for (engine::Node* node : pages)
        if (node) _pageNodes.pushBack(node);
    // An empty list still succeeds but leaves the panel without a page view, which is why many
    // methods here test _pageView first.
    if (_pageNodes.empty()) return true;
    // The panel starts at page 0; _defaultPage comes into play in onEnterTransitionDidFinish.
    initPageView(pageSize);
    initPagingButton();
    updatePageDot();
    setIsPagingButtonAnimation(true);
    return true;
}

bool CustomPageView::init(engine::Size viewSize, engine::Size pageSize, int pageCount, int defaultPage) {
    if (!engine::Layer::init()) return false;
    _pageCount = pageCount;
    _defaultPage = defaultPage;
    setContentSize(viewSize);
    // Unlike the variant with nodes, a panel without pages is refused here, and create returns
    // null.
    if (pageCount <= 0) return false;
    initPageView(pageSize, pageCount, defaultPage);
    initPagingButton();
    updatePageDot();
    setIsPagingButtonAnimation(true);
    // Only the default page is enabled at the start; didScrollPageView renews this after turns
    // when there are arrows.
    switchEnableExclusiveCurrentPage(false);
    return true;
}

void CustomPageView::initPageView(engine::Size pageSize) {
    creatTNXPageView(pageSize, getContentSize());
    _currentPageIndex = 0;
    _pageView->setDefaultPage(0);
    _pageView->setTotalNumberOfPageViews(static_cast<int>(_pageNodes.size()));
    createLayoutFromVector();
}

// Fills the page view with empty layouts of its own size, so the page count and the scroll range
// are right before any content has been rendered.
void CustomPageView::initPageView(engine::Size pageSize, int count, int defaultPage) {
    creatTNXPageView(pageSize, getContentSize());
    for (int i = 0; i < count; ++i) {
        engine::Layout* page = engine::Layout::create();
        page->setContentSize(_pageView->getContentSize());
        _pageView->addPage(page);
    }
    _currentPageIndex = defaultPage;
    _pageView->setDefaultPage(defaultPage);
    _pageView->setTotalNumberOfPageViews(count);
}

void CustomPageView::creatTNXPageView(engine::Size pageSize, engine::Size viewSize) {
    _pageView = TNXPageView::create();
    _pageView->setTouchEnabled(true);
    _pageView->setContentSize(pageSize);
    _pageView->setLocalZOrder(0);
    // Hangs from the panel's top edge, centred.
    _pageView->setAnchorPoint(engine::Vec2::ANCHOR_TOP_LEFT);
    // In a panel 640 wide, pages 500 wide start at 320 - 250 = 70, which leaves 70 points on
    // either side.
    _pageView->setPosition(viewSize.width / 2 - pageSize.width / 2, viewSize.height);
    _pageView->addEventListener(
        [this](engine::Ref* sender, engine::PageView::EventType type) { didScrollPageView(sender, type); });
    addChild(_pageView);
}

// Wraps each node in a layout of the page's size, in the order of _pageNodes, and places it at the
// middle: 250, 300 on a page of 500 by 600.
void CustomPageView::createLayoutFromVector() {
    if (!_pageView) return;
    const engine::Size size = _pageView->getContentSize();
    for (engine::Node* node : _pageNodes) {
        engine::Layout* page = engine::Layout::create();
        page->setContentSize(size);
        _pageView->addPage(page);
        node->setPosition(size.width / 2, size.height / 2);
        page->addChild(node);
    }
}

void CustomPageView::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // An index of -1 is taken to mean that no page has been chosen yet. A page reached earlier is
    // kept, and panels made from a page count are left alone, as they have no nodes.
    if (!_pageNodes.empty() && _pageView && _pageView->getCurPageIndex() == -1) _pageView->scrollToPage(_defaultPage);
}

void CustomPageView::setDoRenderPageCallback(RenderPageCallback callback) {
    // The page view holds the callback, so without a page view it is dropped.
    if (_pageView) _pageView->setRenderPage(std::move(callback));
}

// ---- arrows ----

void CustomPageView::initPagingButton() {
    // Zero means the panel was made from nodes, so they are counted now; the other init has
    // already set the number.
    if (_pageCount == 0) _pageCount = static_cast<int>(_pageNodes.size());
    // A single page gets no arrows, so code that uses both must ask _hasBothArrows first.
    if (_pageCount <= 1) return;
    const engine::Size view = getContentSize();
    // The middle of the page view, which hangs from the top: a panel 800 high with pages 600 high
    // gives 800 - 300 = 500.
    const float y = view.height - _pageView->getContentSize().height / 2;
    TNXButton* back = TNXButton::create(ARROW_LEFT_IMAGE, ARROW_LEFT_IMAGE, "", 0, SEButtonTypeManager::OK);
    back->setPosition(back->getContentSize().width / 2 + 10, y);
    setBackButton(back, true);
    TNXButton* next = TNXButton::create(ARROW_RIGHT_IMAGE, ARROW_RIGHT_IMAGE, "", 0, SEButtonTypeManager::OK);
    next->setPosition(view.width - next->getContentSize().width / 2 - 10, y);
    setNextButton(next, true);
}

// Replaces the arrow; null just removes the old one. The button must be positioned before the
// call, because its position is stored as the resting place of the swing. The second argument is
// ignored.
void CustomPageView::setNextButton(TNXButton* button, bool) {
    if (_nextButton) _nextButton->removeFromParent();
    _nextButton = button;
    if (!button) return;
    _nextButtonPosition = button->getPosition();
    button->setTouchBeganCallback([this](engine::Ref* sender) { didTouchBeganNextButton(sender); });
    button->setTouchEndCallback([this](engine::Ref* sender) { didTouchEndNextButton(sender); });
    button->setLocalZOrder(ARROW_Z_ORDER);
    addChild(button);
}

// Works as setNextButton does, with its own resting place and callbacks.
void CustomPageView::setBackButton(TNXButton* button, bool) {
    if (_backButton) _backButton->removeFromParent();
    _backButton = button;
    if (!button) return;
    _backButtonPosition = button->getPosition();
    button->setTouchBeganCallback([this](engine::Ref* sender) { didTouchBeganBackButton(sender); });
    button->setTouchEndCallback([this](engine::Ref* sender) { didTouchEndBackButton(sender); });
    button->setLocalZOrder(ARROW_Z_ORDER);
    addChild(button);
}

void CustomPageView::changeNextBtnSprite(const std::string& normal, const std::string& pressed,
                                         const std::string& disabled) {
    if (_nextButton) _nextButton->changeSprite(normal, pressed, disabled);
}

void CustomPageView::changeBackBtnSprite(const std::string& normal, const std::string& pressed,
                                         const std::string& disabled) {
    if (_backButton) _backButton->changeSprite(normal, pressed, disabled);
}

void CustomPageView::setArrowsVisible(bool visible) {
    // Remembered so that didScrollPageView does not bring back arrows the owner has hidden.
    _isArrowsVisible = visible;
    if (_nextButton) _nextButton->setVisible(visible);
    if (_backButton) _backButton->setVisible(visible);
}

void CustomPageView::setArrorwsScale(float scale) {
    // Remembered because updatePageDot sets the scale to 0 at the ends and needs the value to
    // return to.
    _arrowsScale = scale;
    if (_nextButton) _nextButton->setScale(scale);
    if (_backButton) _backButton->setScale(scale);
}

void CustomPageView::setIsPagingButtonAnimation(bool animate) {
    if (!_hasBothArrows()) return;
    _nextButton->stopAllActions();
    _backButton->stopAllActions();
    // A stopped arrow may stand anywhere in its swing. Without this reset the new swing would take
    // that point as its rest, and the arrow would creep away with each restart.
    _nextButton->setPosition(_nextButtonPosition);
    _backButton->setPosition(_backButtonPosition);
    if (!animate) return;
    _backButton->runAction(getPagingButtonAnimation(_backButton->getPosition(), false));
    _nextButton->runAction(getPagingButtonAnimation(_nextButton->getPosition(), true));
}

// Builds one arrow's swing: a single wait of 0.3 seconds, then half a second inwards and half a
// second back, over and over. A next arrow resting at x 600 moves to 595 and returns. The wait
// stands outside the repeat, so it is not played between swings.
engine::FiniteTimeAction* CustomPageView::getPagingButtonAnimation(engine::Vec2 position, bool towardsLeft) {
    const engine::Vec2 inwards = position + engine::Vec2(towardsLeft ? -kNudgeDistance : kNudgeDistance, 0);
    auto* swing = engine::Sequence::create(
        engine::EaseInOut::create(engine::MoveTo::create(kNudgeDuration, inwards), 2.0f),
        engine::EaseInOut::create(engine::MoveTo::create(kNudgeDuration, position), 2.0f), nullptr);
    // The largest count plays as endless.
    return engine::Sequence::create(engine::DelayTime::create(kNudgeDelay), engine::Repeat::create(swing, UINT_MAX),
                                    nullptr);
}

// Holds the arrow still under the finger; the end of the touch starts the swing again.
void CustomPageView::didTouchBeganNextButton(engine::Ref*) { _nextButton->stopAllActions(); }

void CustomPageView::didTouchBeganBackButton(engine::Ref*) { _backButton->stopAllActions(); }

// Turns one page on. In the loop the page view's own index is simply raised; otherwise the last
// page is followed by the first: with 5 pages, index 4 gives 5, which is above 4 and becomes 0.
void CustomPageView::didTouchEndNextButton(engine::Ref*) {
    if (!_nextButton->isVisible()) return;
    if (_isInfiniteLoop) {
        _pageView->scrollToPage(_pageView->getCurPageIndex() + 1);
    } else {
        const int next = _currentPageIndex + 1;
        _pageView->scrollToPage(next > _pageView->getPageCount() - 1 ? 0 : next);
    }
    setIsPagingButtonAnimation(true);
}

// The mirror of the next arrow: with 5 pages, index 0 gives -1, which becomes 4.
void CustomPageView::didTouchEndBackButton(engine::Ref*) {
    if (!_backButton->isVisible()) return;
    if (_isInfiniteLoop) {
        _pageView->scrollToPage(_pageView->getCurPageIndex() - 1);
    } else {
        const int back = _currentPageIndex - 1;
        _pageView->scrollToPage(back < 0 ? _pageView->getPageCount() - 1 : back);
    }
    setIsPagingButtonAnimation(true);
}

// ---- page turns ----

void CustomPageView::didScrollPageView(engine::Ref*, engine::PageView::EventType type) {
    // The callbacks may take the panel off the screen; it lives until the frame ends.
    retain();
    autorelease();
    if (_isInfiniteLoop) {
        // In the loop the page view's index is not used directly; getLoopTypeIndex supplies the
        // one for dots and callback. Each event is reported as a change, even if the index is the
        // same.
        _currentPageIndex = _pageView->getLoopTypeIndex();
        updatePageIndex();
        if (_didChangePageCallback) _didChangePageCallback(_currentPageIndex);
        return;
    }
    const int shown = static_cast<int>(_pageView->getCurPageIndex());
    // An event that leaves the page as it was, such as a drag that falls back, is reported
    // separately and redraws nothing.
    if (_currentPageIndex == shown) {
        if (_pageUnchangedCallback) _pageUnchangedCallback(_currentPageIndex);
    } else {
        // Must precede updatePageIndex, which picks the selected dot and the arrow scales by it.
        _currentPageIndex = shown;
        updatePageIndex();
        // Content is requested only for a page actually turned to, and only if a render callback
        // has been set.
        if (_pageView->getRenderPage() && type == engine::PageView::EventType::TURNING)
            _pageView->lazyLoadingPage(shown);
        if (_didChangePageCallback) _didChangePageCallback(_currentPageIndex);
    }
    if (_hasBothArrows()) {
        if (_isArrowsVisible) {
            // With 3 pages, page 0 hides the back arrow and page 2 the next arrow. This runs after
            // the change callback, so a callback that hides the arrows is respected.
            _backButton->setVisible(shown > 0);
            _nextButton->setVisible(shown < _pageView->getPageCount() - 1);
        }
        switchEnableExclusiveCurrentPage(false);
    }
}

// Gives the current page the opposite of the others. With page 1 of 3 current, false enables page
// 1 and disables 0 and 2; true does the reverse.
void CustomPageView::switchEnableExclusiveCurrentPage(bool enabled) {
    if (!_pageView) return;
    for (int i = 0; i < static_cast<int>(_pageView->getPageCount()); ++i)
        _pageView->setPageViewEnable(i, i == _currentPageIndex ? !enabled : enabled);
}

// ---- dots ----

void CustomPageView::setIsShowDot(bool show) {
    _isShowDot = show;
    updatePageDot();
}

// While this is set, updatePageDot leaves the scales of the arrows alone.
void CustomPageView::setWillRotate(bool willRotate) {
    _willRotate = willRotate;
    updatePageDot();
}

void CustomPageView::setPageViewArray(const std::vector<engine::Node*>& pages) {
    _pageNodes.clear();
    for (engine::Node* node : pages)
        if (node) _pageNodes.pushBack(node);
    createLayoutFromVector();
    updatePageDot();
}

void CustomPageView::updatePageIndex() { updatePageDot(); }

// Adjusts the arrows, then builds the dots anew: the old layer is found by its tag and removed, so
// repeated calls do not stack up rows.
void CustomPageView::updatePageDot() {
    if (auto* old = dynamic_cast<engine::Layer*>(getChildByTag(DOT_LAYER_TAG))) old->removeFromParent();
    if (!_pageView) return;
    const int count = static_cast<int>(_pageView->getPageCount());
    if (!_willRotate && _hasBothArrows() && !_isInfiniteLoop) {
        // A scale of 0 hides the arrow at its end of the row without touching its visible flag.
        // With 3 pages and index 2, next gets 0 and back its normal scale.
        _nextButton->setScale(_currentPageIndex == count - 1 ? 0 : _arrowsScale);
        _backButton->setScale(_currentPageIndex == 0 ? 0 : _arrowsScale);
    }
    // Tested after the arrows, which need their scale even without dots. A panel made from a page
    // count has no nodes and so shows no dots.
    if (!_isShowDot || _pageNodes.size() <= 1) return;

    const engine::Size view = getContentSize();
    auto* dots = engine::Layer::create();
    dots->setContentSize(engine::Size(view.width, 20));
    dots->setTag(DOT_LAYER_TAG);
    dots->setPosition(0, 0);
    addChild(dots, DOT_LAYER_Z_ORDER);

    // Screens taller or shorter than the design height move the row with their centre.
    const float d = 1334 - engine::Director::getInstance()->getVisibleSize().height;
    // A visible height of 1136 gives d = 198 and y = 270 - 99 = 171.
    const float y = kDotsBaseY - d / 2;
    const int halfRow = count * 35 / 2;
    // Reckons 35 points a dot and starts about half of that inside the row, at the first dot's
    // middle. In a panel 640 wide, 5 pages give 175 / 2 = 87 in whole numbers and a start of 320 -
    // 87 + 17 = 250.
    const float start = view.width / 2 - static_cast<float>(halfRow) + 17;
    // With panel and pages both 640 wide the limit is 96: 13 pages start at 320 - 227 + 17 = 110
    // and keep their dots, while 14 start at 92 and get the counter.
    if (start < kCounterThreshold * _pageView->getContentSize().width) {
        // The index counts from 0, so the first of 14 pages reads "1 / 14".
        const std::string text = engine::format("%ld / %ld", long(_currentPageIndex) + 1, long(count));
        engine::Label* counter = engine::Label::createWithTTF(FontUtils::getConfig(14), text);
        if (!counter) return;
        counter->setTextColor(engine::Color4B::BLACK);
        counter->setPosition(view.width / 2, y);
        dots->addChild(counter);
        return;
    }
    for (int i = 0; i < count; ++i) {
        BaseSprite* dot = BaseSprite::create(i == _currentPageIndex ? DOT_SELECTED_IMAGE : DOT_NORMAL_IMAGE, false);
        // A dot without its picture leaves a gap; the others keep their places, as x depends on i
        // alone.
        if (!dot) continue;
        dot->setPosition(start + static_cast<float>(i) * DOT_SPACING, y);
        dots->addChild(dot);
    }
}

// ---- fades and the loop ----

void CustomPageView::_enableCascadeOpacity() {
    setCascadeOpacityEnabled(true);
    _pageView->setCascadeOpacityEnabled(true);
    for (engine::Layout* page : _pageView->getPages()) {
        page->setCascadeOpacityEnabled(true);
        for (engine::Node* child : page->getChildren()) child->setCascadeOpacityEnabled(true);
    }
}

void CustomPageView::tableViewFadeOut() {
    if (!_pageView) return;
    _enableCascadeOpacity();
    // The callback is looked up when the fade ends, so one set while it is running is still
    // called.
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeDuration), engine::CallFunc::create([this] {
                                           if (_didFinishedFadeOutCallback) _didFinishedFadeOutCallback();
                                       }),
                                       nullptr));
}

void CustomPageView::tableViewFadeIn() {
    if (!_pageView) return;
    _enableCascadeOpacity();
    // Starts from fully transparent, whatever the opacity was; the cascade is already on, so the
    // pages vanish along with the panel.
    setOpacity(0);
    runAction(engine::Sequence::create(engine::FadeIn::create(kFadeDuration), engine::CallFunc::create([this] {
                                           if (_didFinishedFadeInCallback) _didFinishedFadeInCallback();
                                       }),
                                       nullptr));
}

void CustomPageView::setPageViewInfiniteLoop() {
    // Panels with two pages or fewer stay as they are, and the call has no effect.
    if (!_pageView || _pageView->getPageCount() <= 2) return;
    for (TNXButton* arrow : {_nextButton, _backButton}) {
        if (!arrow) continue;
        // An arrow may be hidden or scaled to 0 at an end of the row. Once the loop is on, page
        // turns no longer restore either, so both are put right here.
        arrow->setVisible(true);
        arrow->setScale(_arrowsScale);
    }
    _isInfiniteLoop = true;
    _pageView->setLoop();
}
