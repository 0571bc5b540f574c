#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "ImageFixtures.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Log.h"
#include "engine/PageView.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using namespace engine;
using engine::test::runFrames;

namespace {

class PageViewTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // A page view of 750 x 400 at (0, 100) with `count` pages named p0, p1...
    PageView* makePager(PageView* pager, int count) {
        pager->setContentSize(Size(750, 400));
        pager->setPosition(0, 100);
        for (int i = 0; i < count; ++i) pager->addPage(page("p" + std::to_string(i)));
        pager->addEventListener([this](Ref* sender, PageView::EventType type) {
            EXPECT_EQ(type, PageView::EventType::TURNING);
            turns.push_back(static_cast<PageView*>(sender)->getCurPageIndex());
        });
        scene->addChild(pager);
        return pager;
    }
    static Layout* page(const std::string& name) {
        Layout* page = Layout::create();
        page->setContentSize(Size(750, 400));
        page->setName(name);
        return page;
    }
    // The names of the pages in order, each with its x.
    static std::string row(PageView* pager) {
        std::string out;
        for (Layout* p : pager->getPages()) out += p->getName() + "@" + std::to_string(int(p->getPositionX())) + " ";
        return out;
    }
    // Settled on the page, with no turn recorded.
    void settleOn(PageView* pager, ssize_t index) {
        pager->scrollToPage(index);
        runFrames(12);
        turns.clear();
    }
    // A drag from the middle of the view by dx in four moves, one a frame, then the release.
    static void drag(float dx) {
        InputInjector::touchBegan(1, Vec2(375, 300));
        for (int i = 1; i <= 4; ++i) {
            InputInjector::touchMoved(1, Vec2(375 + dx * float(i) / 4, 300));
            runFrames(1);
        }
        InputInjector::touchEnded(1, Vec2(375 + dx, 300));
    }

    Scene* scene = nullptr;
    std::vector<ssize_t> turns;
};

} // namespace

TEST_F(PageViewTest, AScrollMakesThePageCurrentAtOnceAndSettlesInAFifthOfASecond) {
    PageView* pager = makePager(PageView::create(), 4);
    // Before the first scroll no page is current, and the row rests as if page 0 were.
    EXPECT_EQ(pager->getCurPageIndex(), -1);
    EXPECT_EQ(row(pager), "p0@0 p1@750 p2@1500 p3@2250 ");
    EXPECT_EQ(pager->getPageCount(), 4);
    EXPECT_EQ(pager->getPage(3)->getName(), "p3");
    EXPECT_EQ(pager->getPage(4), nullptr);

    pager->scrollToPage(2);
    EXPECT_EQ(pager->getCurPageIndex(), 2);
    EXPECT_TRUE(pager->isScrolling());
    runFrames(6);
    EXPECT_EQ(row(pager), "p0@-750 p1@0 p2@750 p3@1500 ");
    runFrames(5);
    EXPECT_TRUE(turns.empty());
    runFrames(1);
    EXPECT_EQ(row(pager), "p0@-1500 p1@-750 p2@0 p3@750 ");
    EXPECT_EQ(turns, std::vector<ssize_t>{2});
    runFrames(12);
    EXPECT_EQ(turns.size(), 1u);

    pager->scrollToPage(4);
    pager->scrollToPage(-1);
    EXPECT_EQ(pager->getCurPageIndex(), 2);
    EXPECT_FALSE(pager->isScrolling());

    // A scroll to the page at rest settles at the next frame, and is a turn all the same.
    pager->scrollToPage(2);
    runFrames(1);
    EXPECT_EQ(turns.size(), 2u);
}

TEST_F(PageViewTest, TheReleaseTurnsPastHalfAPageAndSnapsBackAtTheEnds) {
    struct Case {
        const char* name;
        ssize_t start;
        float dx;
        bool snapsAtOnce; // the pages are at rest right after the release, without a turn
        ssize_t settled;
    } cases[] = {
        {"past half to the left the next page comes", 1, -400, false, 2},
        {"past half to the right the previous page comes", 1, 400, false, 0},
        {"less than half slides back", 1, -300, false, 1},
        {"the first page dragged to the right", 0, 400, true, 0},
        {"the last page dragged to the left", 3, -400, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageView* pager = makePager(PageView::create(), 4);
        settleOn(pager, c.start);
        drag(c.dx);
        if (c.snapsAtOnce) {
            EXPECT_FALSE(pager->isScrolling());
            EXPECT_FLOAT_EQ(pager->getPage(c.start)->getPositionX(), 0);
        } else {
            EXPECT_TRUE(pager->isScrolling());
        }
        runFrames(12);
        EXPECT_EQ(pager->getCurPageIndex(), c.settled);
        EXPECT_FLOAT_EQ(pager->getPage(c.settled)->getPositionX(), 0);
        EXPECT_EQ(turns, c.snapsAtOnce ? std::vector<ssize_t>{} : std::vector<ssize_t>{c.settled});
        pager->removeFromParent();
        turns.clear();
    }
}

TEST_F(PageViewTest, ADragOnAPageThatTakesTouchesStillMovesTheRow) {
    PageView* pager = makePager(PageView::create(), 3);
    settleOn(pager, 1);
    Layout* middle = pager->getPage(1);
    middle->setTouchEnabled(true);
    drag(-400);
    EXPECT_EQ(middle->getTouchBeganPosition(), Vec2(375, 300)); // the page took the touch
    runFrames(12);
    EXPECT_EQ(turns, std::vector<ssize_t>{2});

    // A hidden page takes nothing; the view follows the finger itself.
    turns.clear();
    Layout* last = pager->getPage(2);
    last->setTouchEnabled(true);
    last->setVisible(false);
    drag(400);
    EXPECT_EQ(last->getTouchBeganPosition(), Vec2::ZERO);
    runFrames(12);
    EXPECT_EQ(turns, std::vector<ssize_t>{1});

    // Outside the view nothing moves.
    InputInjector::touchBegan(1, Vec2(375, 50));
    InputInjector::touchMoved(1, Vec2(0, 50));
    InputInjector::touchEnded(1, Vec2(0, 50));
    EXPECT_FALSE(pager->isScrolling());
    EXPECT_EQ(row(pager), "p0@-750 p1@0 p2@750 ");
}

TEST_F(PageViewTest, PagesInsertedAndRemovedAroundTheCurrentOneLeaveItInPlace) {
    PageView* pager = makePager(PageView::create(), 3);
    settleOn(pager, 1);
    pager->insertPage(page("a"), 0);
    EXPECT_EQ(pager->getCurPageIndex(), 2);
    EXPECT_EQ(row(pager), "a@-1500 p0@-750 p1@0 p2@750 ");
    pager->insertPage(page("b"), 3);
    pager->insertPage(page("c"), 99);
    EXPECT_EQ(pager->getCurPageIndex(), 2);
    EXPECT_EQ(row(pager), "a@-1500 p0@-750 p1@0 b@750 p2@1500 c@2250 ");

    pager->removePage(pager->getPage(0));
    EXPECT_EQ(pager->getCurPageIndex(), 1);
    EXPECT_EQ(row(pager), "p0@-750 p1@0 b@750 p2@1500 c@2250 ");
    // The current page removed: the next one takes its place.
    pager->removePageAtIndex(1);
    EXPECT_EQ(pager->getCurPageIndex(), 1);
    EXPECT_EQ(row(pager), "p0@-750 b@0 p2@750 c@1500 ");
    // At the end of the row, the previous one.
    settleOn(pager, 3);
    pager->removePageAtIndex(3);
    EXPECT_EQ(pager->getCurPageIndex(), 2);
    EXPECT_EQ(row(pager), "p0@-1500 b@-750 p2@0 ");

    // A page with a parent, or one of the view's, is refused.
    {
        LogCapture capture({LogSink::Engine});
        pager->addPage(pager->getPage(0));
        Layout* owned = page("owned");
        scene->addChild(owned);
        pager->addPage(owned);
        pager->insertPage(page("negative"), -1);
        EXPECT_EQ(capture.lines().size(), 3u);
    }
    EXPECT_EQ(pager->getPageCount(), 3);

    // Inserted during a scroll, the row moves on to the same page.
    pager->scrollToPage(0);
    runFrames(6);
    pager->insertPage(page("d"), 0);
    EXPECT_EQ(pager->getCurPageIndex(), 1);
    runFrames(6);
    EXPECT_EQ(turns, std::vector<ssize_t>{1});
    EXPECT_EQ(row(pager), "d@-750 p0@0 b@750 p2@1500 ");

    pager->removeAllPages();
    EXPECT_EQ(pager->getCurPageIndex(), -1);
    EXPECT_EQ(pager->getChildrenCount(), 0u);
}

TEST_F(PageViewTest, ASecondPageTurnListenerReplacesTheFirst) {
    PageView* pager = makePager(PageView::create(), 3);
    int second = 0;
    pager->addEventListener([&second](Ref*, PageView::EventType) { ++second; });
    pager->scrollToPage(1);
    runFrames(12);
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(second, 1);
}

namespace {

// Counts what the view's own handlers see and keeps every release at rest.
class CountingPager : public PageView {
public:
    ENGINE_CREATE_FUNC(CountingPager)
    bool onTouchBegan(Touch* touch, Event* event) override {
        log += "began ";
        return PageView::onTouchBegan(touch, event);
    }
    void onTouchMoved(Touch* touch, Event* event) override {
        log += "moved ";
        PageView::onTouchMoved(touch, event);
    }
    void onTouchEnded(Touch* touch, Event* event) override {
        log += "ended ";
        PageView::onTouchEnded(touch, event);
    }
    std::string log;

protected:
    void handleReleaseLogic(Touch*) override {
        log += "release ";
        scrollToPage(getCurPageIndex() < 0 ? 0 : getCurPageIndex());
    }
};

} // namespace

TEST_F(PageViewTest, TheTouchHandlersAndTheReleaseLogicCanBeOverridden) {
    auto* pager = static_cast<CountingPager*>(makePager(CountingPager::create(), 3));
    drag(-600);
    EXPECT_EQ(pager->log, "began moved moved moved moved ended release ");
    runFrames(12);
    EXPECT_EQ(turns, std::vector<ssize_t>{0});

    // A cancelled touch runs the release logic too.
    pager->log.clear();
    InputInjector::touchBegan(1, Vec2(375, 300));
    InputInjector::touchCancelled(1, Vec2(375, 300));
    EXPECT_EQ(pager->log, "began release ");
}

TEST_F(PageViewTest, PagesAreDrawnInsideTheViewOnly) {
    PageView* pager = PageView::create();
    pager->setContentSize(Size(2, 2));
    pager->setPosition(1, 1);
    Layout* only = Layout::create();
    only->setContentSize(Size(2, 2));
    Sprite* red = bnetest::solidSprite(4, 4, Color3B::RED);
    red->setPosition(-1, -1);
    only->addChild(red);
    pager->addPage(only);
    auto* root = Node::create();
    root->addChild(pager);
    bnetest::Pixels p = bnetest::drawNode(root, 4, 4);
    EXPECT_EQ(p.at(1, 2), 0xFF0000FFu);
    EXPECT_EQ(p.at(0, 0), 0u);
    EXPECT_EQ(p.at(3, 1), 0u);
    pager->setClippingEnabled(false);
    EXPECT_EQ(bnetest::drawNode(root, 4, 4).at(0, 0), 0xFF0000FFu);
}
