// The caution notice on the simulated clock: black for 2.8 s, each picture 0.5 s in, its
// seconds shown and 0.5 s out, then a plain replace by the title screen.

#include <gtest/gtest.h>

#include "EngineTest.h"
#include "Layers/LayerNotice.h"
#include "Layers/LayerTop.h"
#include "Layers/SceneMain.h"
#include "UiFixtures.h"
#include "engine/Director.h"

using engine::Director;
using engine::test::runFrames;

namespace {

constexpr int kNotice = 5;
constexpr int kTitle = 1;

int frames(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }

class LayerNoticeTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const auto& [path, seconds] : LayerNotice::getDefaultNotices())
            bnetest::writePicture(_package, path, 75, 133);
    }

    // A SceneMain on the notice, its table replaced before it runs when asked.
    LayerNotice* start(const LayerNotice::NoticeTable* table = nullptr) {
        _scene = SceneMain::create(kNotice, {});
        auto* notice = dynamic_cast<LayerNotice*>(_scene->getCurrentMainLayer());
        if (notice && table) notice->setNotices(*table);
        engine::Director::getInstance()->runWithScene(_scene);
        return notice;
    }
    engine::Node* picture(LayerNotice* notice) const { return notice->getChildByTag(LayerNotice::NOTICE_TAG); }

    SceneMain* _scene = nullptr;
};

} // namespace

TEST_F(LayerNoticeTest, BlackThenEachNoticeFadesInStaysAndFadesOutThenTheTitle) {
    LayerNotice* notice = start();
    ASSERT_NE(notice, nullptr);
    notice->retain();
    // The screen base's opaque black behind the notices.
    EXPECT_EQ(notice->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(notice->getOpacity(), 255);
    runFrames(1);
    engine::Node* first = picture(notice);
    ASSERT_NE(first, nullptr);
    first->retain(); // looked at after the screen has let it go
    EXPECT_EQ(first->getLocalZOrder(), LayerNotice::NOTICE_Z_ORDER);
    const engine::Size window = Director::getInstance()->getWinSize();
    EXPECT_EQ(first->getPosition(), engine::Vec2(window.width / 2, window.height / 2));

    runFrames(frames(2.8) - 2);
    EXPECT_EQ(first->getOpacity(), 0) << "black for 2.8 s";
    runFrames(frames(0.5) + 2);
    EXPECT_EQ(first->getOpacity(), 255) << "faded in";
    runFrames(frames(1.5) - 2);
    EXPECT_EQ(first->getOpacity(), 255) << "shown for 1.5 s";
    EXPECT_EQ(notice->getNoticeIndex(), 0);
    runFrames(frames(0.5) + 2);

    // The second one follows at once, in the first one's place.
    EXPECT_EQ(notice->getNoticeIndex(), 1);
    engine::Node* second = picture(notice);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->getParent(), nullptr);
    runFrames(frames(0.5) + 2);
    EXPECT_EQ(second->getOpacity(), 255);
    const double switchAt = 2.8 + 2.5 + 2.5;
    ASSERT_TRUE(engine::test::runUntil([&] { return _scene->getCurrentLayerType() != kNotice; }));
    EXPECT_NEAR(Director::getInstance()->getTotalTime(), switchAt, 4.0 / 60);

    // Replaced, not pushed, and at once.
    EXPECT_EQ(_scene->getCurrentLayerType(), kTitle);
    EXPECT_NE(dynamic_cast<LayerTop*>(_scene->getCurrentMainLayer()), nullptr);
    EXPECT_EQ(_scene->getLayerStackSize(), 1u);
    EXPECT_EQ(notice->getParent(), nullptr);
    first->release();
    notice->release();
}

TEST_F(LayerNoticeTest, AOneEntryTableGoesToTheTitleAfterThatEntry) {
    const LayerNotice::NoticeTable one = {{LayerNotice::getDefaultNotices()[1].first, 1.0f}};
    start(&one);
    ASSERT_TRUE(engine::test::runUntil([&] { return _scene->getCurrentLayerType() != kNotice; }));
    EXPECT_EQ(_scene->getCurrentLayerType(), kTitle);
    EXPECT_NEAR(Director::getInstance()->getTotalTime(), 2.8 + 0.5 + 1.0 + 0.5, 4.0 / 60);
}
