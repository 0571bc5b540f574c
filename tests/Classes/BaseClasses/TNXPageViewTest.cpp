/*
 * Drives a pager with injected touches and fixed runs of frames, then checks where its pages come
 * to rest, which pages get filled and how the loop reorders the row. The fixture builds each pager
 * with a render callback that logs indexes to `rendered` and a listener that logs the current page
 * to `turns`. Tests act, run enough frames for the movement to finish, and compare these logs and
 * the page positions with literal values. Both logs belong to the fixture and not to a pager, so a
 * test that measures several calls clears `rendered` in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/TNXPageView.h"
#include "EngineTest.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Layout.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

class TNXPageViewTest : public bnetest::EngineTest {
protected:
    // The base set-up runs first because the UI scene is started from `_package`, which this class
    // inherits.
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
    }
    // A pager of 750 x 400 at (0, 100) with pages named A, B, C... and a render callback that
    // fills a page with a sprite of its own picture.
    TNXPageView* makePager(int count) {
        TNXPageView* pager = TNXPageView::create();
        pager->setContentSize(engine::Size(750, 400));
        pager->setPosition(0, 100);
        for (int i = 0; i < count; ++i) {
            engine::Layout* page = engine::Layout::create();
            page->setContentSize(engine::Size(750, 400));
            // Page 0 is "A" and page 3 is "D". The name travels with the page when the row
            // rotates, so it identifies a page whose index has changed.
            page->setName(std::string(1, char('A' + i)));
            pager->addPage(page);
            bnetest::writePicture(_package, picture(i), 8, 8);
        }
        pager->setTotalNumberOfPageViews(count);
        // The callback captures the fixture, so it may only run while the test is alive. It loads
        // a picture that the loop above has already written.
        pager->setRenderPage([this](engine::Layout* page, int index) {
            rendered += std::to_string(index) + " ";
            page->addChild(engine::Sprite::create(picture(index)));
        });
        // The event type is ignored, so each event the pager sends adds one entry to `turns`.
        pager->addEventListener([this](engine::Ref* sender, engine::PageView::EventType) {
            turns.push_back(int(static_cast<TNXPageView*>(sender)->getCurPageIndex()));
        });
        scene->addChild(pager);
        return pager;
    }
    static std::string picture(int index) { return "pages/p" + std::to_string(index) + ".png"; }
    // Joins the page names in row order: "DABC" means that page D now stands in front of A.
    static std::string order(TNXPageView* pager) {
        std::string out;
        for (engine::Layout* page : pager->getPages()) out += page->getName();
        return out;
    }
    // The 15 frames, 0.25 s, let the scroll finish, so the next step starts from a page at rest.
    void settleOn(TNXPageView* pager, int index) {
        pager->scrollToPage(index);
        runFrames(15);
    }
    // A swipe from (600, 300) by dx: the first move, `frames` frames, the rest of the move and
    // the release.
    static void swipe(float dx, int frames) {
        // Only a seventh of the way is covered before the frames run; the rest arrives together
        // with the release. For dx = -70 the finger goes to 590, waits, then jumps to 530, so
        // `frames` alone sets how long the swipe lasts.
        engine::InputInjector::touchBegan(0, Vec2(600, 300));
        engine::InputInjector::touchMoved(0, Vec2(600 + dx / 7, 300));
        runFrames(frames);
        engine::InputInjector::touchMoved(0, Vec2(600 + dx, 300));
        engine::InputInjector::touchEnded(0, Vec2(600 + dx, 300));
    }

    engine::Scene* scene = nullptr;
    // Indexes in the order of rendering, each followed by a space, so "1 5 " checks both the set
    // and the order.
    std::string rendered;
    std::vector<int> turns;
};

} // namespace

// The cases enclose the limits from both sides. 70 in 0.1 s is 700 a second and turns the page, 70
// in 0.3 s is about 233 a second and does not, and 50 in 0.05 s is fast but too short. A slow drag
// of 400 turns because half of the 750 wide page is 375.
TEST_F(TNXPageViewTest, AReleaseTurnsThePageByDistanceOrByAQuickFlick) {
    struct Case {
        const char* name;
        int from;
        float dx;
        int frames; // from the first move to the release
        int to;
        bool atOnce; // put back in the release itself
    } cases[] = {
        {"70 left in 0.1 s", 0, -70, 6, 1, false},
        {"70 left in 0.3 s slides back", 0, -70, 18, 0, false},
        {"50 left in 0.05 s, under the distance", 0, -50, 3, 0, false},
        {"400 left slowly, past half the page", 0, -400, 30, 1, false},
        {"70 right in 0.1 s", 1, 70, 6, 0, false},
        {"the last page flicked left snaps back", 2, -70, 6, 2, true},
        {"the last page dragged past half snaps back", 2, -400, 30, 2, true},
        {"the first page flicked right snaps back", 0, 70, 6, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNXPageView* pager = makePager(3);
        settleOn(pager, c.from);
        swipe(c.dx, c.frames);
        engine::Layout* current = pager->getPage(pager->getCurPageIndex());
        // No frame has run since the release, so a position of 0 here shows a jump back and not a
        // slide.
        if (c.atOnce) {
            EXPECT_FLOAT_EQ(current->getPositionX(), 0);
        }
        runFrames(15);
        EXPECT_EQ(pager->getCurPageIndex(), c.to);
        EXPECT_FLOAT_EQ(pager->getPage(c.to)->getPositionX(), 0);
        // Takes the pager off the scene so that the touches of the next case reach only the new
        // one.
        pager->removeFromParent();
    }
}

// `target` is an index into the row as it stands at the call, while `loopIndex` numbers the pages
// as they were added. After each step the page at `current` is therefore the letter at
// `loopIndex`: in the third step C is reached at index 3, A moves from DABC to the end, and C
// (logical 2) stands at index 2 of ABCD.
TEST_F(TNXPageViewTest, TheLoopRotatesThePagesAndCountsTheLogicalPage) {
    TNXPageView* pager = makePager(4);
    pager->setLoop();
    struct Step {
        int target;
        int loopIndex;
        const char* order; // after the page turn and its rotation
        int current;
    } steps[] = {
        {0, 0, "DABC", 1}, // rule 1: the first scroll; page 0 rotates the last page in front
        {2, 1, "DABC", 2}, // rule 4: forwards
        {3, 2, "ABCD", 2}, // rule 4; the last page rotates page 0 to the end
        {3, 3, "BCDA", 2}, // rule 4: the same last page again
        {3, 0, "CDAB", 2}, // rule 4, wrapping to 0
        {1, 3, "CDAB", 1}, // rule 3: backwards, wrapping to the last
        {1, 3, "CDAB", 1}, // rule 5: nothing changes
        {0, 2, "BCDA", 1}, // rule 3: to page 0
        {0, 1, "ABCD", 1}, // rule 3
        {0, 0, "DABC", 1}, // rule 3
        {0, 3, "CDAB", 1}, // rule 2: page 0 with the logical page at 0
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.target);
        pager->scrollToPage(s.target);
        // The logical page is read before any frame runs, as it changes within the scroll call;
        // the row is compared only once the turn is over.
        EXPECT_EQ(pager->getLoopTypeIndex(), s.loopIndex);
        runFrames(15);
        EXPECT_EQ(order(pager), s.order);
        EXPECT_EQ(pager->getCurPageIndex(), s.current);
        // The page on screen stays in place while the row rotates under it.
        EXPECT_FLOAT_EQ(pager->getPage(s.current)->getPositionX(), 0);
    }
    // The owner's listener heard every turn, after the rotation.
    EXPECT_EQ(turns, (std::vector<int>{1, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1}));
}

TEST_F(TNXPageViewTest, AShortDragInTheLoopPutsThePageBack) {
    TNXPageView* pager = makePager(4);
    pager->setLoop();
    settleOn(pager, 0);
    const int loopIndex = pager->getLoopTypeIndex();
    // 40 in 0.5 s is too short and too slow to turn. The position is checked before any frame
    // runs, so in a loop the page jumps back instead of sliding.
    swipe(-40, 30);
    EXPECT_FLOAT_EQ(pager->getPage(pager->getCurPageIndex())->getPositionX(), 0);
    runFrames(15);
    EXPECT_EQ(pager->getLoopTypeIndex(), loopIndex);
}

TEST_F(TNXPageViewTest, LazyLoadingKeepsTheNeighboursFilledAndEmptiesThePagesTwoAway) {
    TNXPageView* pager = makePager(6);
    pager->lazyLoadingPage(0);
    // The row counts as a ring, so the neighbours of page 0 among six are 1 and 5. Page 0 itself
    // is not rendered by this call.
    EXPECT_EQ(rendered, "1 5 ");
    // Fills the pages two away from page 0 on both sides, 2 and 6 - 2 = 4, so that the next call
    // has something to empty.
    pager->renderPage(2);
    pager->renderPage(4);
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    // Without this check the later test for a missing texture would also pass if the picture had
    // never been cached.
    ASSERT_NE(cache->getTextureForKey(picture(2)), nullptr);
    rendered.clear();
    pager->lazyLoadingPage(0);
    EXPECT_EQ(rendered, ""); // 1 and 5 are filled already
    EXPECT_EQ(pager->getPage(2)->getChildrenCount(), 0u);
    EXPECT_EQ(pager->getPage(4)->getChildrenCount(), 0u);
    EXPECT_EQ(pager->getPage(1)->getChildrenCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey(picture(2)), nullptr);

    TNXPageView* two = makePager(2);
    rendered.clear();
    two->lazyLoadingPage(1);
    // With two pages the previous and the next page are the same one, which must be filled only
    // once.
    EXPECT_EQ(rendered, "0 ");
}

// The first scroll fills its target and both neighbours, wrapping at the ends; a later one fills
// just its target. After "3 2 4 ", going to 1 renders "1 " and leaves page 0 empty. A single page
// has no neighbours, and scrolling to it again renders nothing.
TEST_F(TNXPageViewTest, TheFirstScrollFillsItsNeighboursOnce) {
    struct Case {
        int pages, first;
        const char* firstRendered;
        int second;
        const char* secondRendered;
    } cases[] = {
        {5, 3, "3 2 4 ", 1, "1 "},
        {5, 0, "0 1 4 ", 2, "2 "},
        {5, 4, "4 3 0 ", 1, "1 "},
        {1, 0, "0 ", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        TNXPageView* pager = makePager(c.pages);
        rendered.clear();
        pager->scrollToPage(c.first);
        EXPECT_EQ(rendered, c.firstRendered);
        rendered.clear();
        pager->scrollToPage(c.second);
        EXPECT_EQ(rendered, c.secondRendered);
        pager->removeFromParent();
    }
}

TEST_F(TNXPageViewTest, AutoScrollAdvancesWithMoreThanTwoPagesAndPausesWhileTouched) {
    TNXPageView* two = makePager(2);
    settleOn(two, 0);
    two->setAutoScroll(1);
    // More than two intervals of one second pass, yet two pages are too few to advance.
    runFrames(130);
    EXPECT_EQ(two->getCurPageIndex(), 0);
    two->removeFromParent();

    TNXPageView* pager = makePager(3);
    settleOn(pager, 0);
    pager->setAutoScroll(1);
    std::vector<int> pages;
    for (int second = 0; second < 3; ++second) {
        runFrames(60);
        pages.push_back(int(pager->getCurPageIndex()));
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 0})); // after the last page comes the first

    engine::InputInjector::touchBegan(0, Vec2(600, 300));
    // The finger is held for two and a half intervals, which would turn the page twice if the
    // timer still ran.
    runFrames(150);
    EXPECT_EQ(pager->getCurPageIndex(), 0);
    engine::InputInjector::touchEnded(0, Vec2(600, 300));
    // Just over one interval after the release, so exactly one turn is expected.
    runFrames(70);
    EXPECT_EQ(pager->getCurPageIndex(), 1);

    // A cancelled touch does not start it again.
    engine::InputInjector::touchBegan(0, Vec2(600, 300));
    engine::InputInjector::touchCancelled(0, Vec2(600, 300));
    runFrames(150);
    EXPECT_EQ(pager->getCurPageIndex(), 1);
}

TEST_F(TNXPageViewTest, APageCanBeDisabledAndTheListenerSwallowingChanged) {
    TNXPageView* pager = makePager(3);
    pager->setPageViewEnable(1, false);
    EXPECT_FALSE(pager->getPage(1)->isVisible());
    EXPECT_FALSE(pager->getPage(1)->isTouchEnabled());
    pager->setPageViewEnable(1, true);
    EXPECT_TRUE(pager->getPage(1)->isVisible());
    EXPECT_TRUE(pager->getPage(1)->isTouchEnabled());
    pager->setSwallow(false);
    EXPECT_FALSE(pager->isSwallowTouches());
    // A pager without pages has no current page and reports -1.
    EXPECT_EQ(TNXPageView::create()->getCurPageIndex(), -1);
}
