// The title with the sample pack's top atlas: what it shows with and without controls, and
// where its taps go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/Buttons/TNXButton.h"
#include "EngineTest.h"
#include "Layers/TitleLayer.h"
#include "PackFixtures.h"
#include "UiFixtures.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

class Taps : public TitleLayerDelegate {
public:
    void onStartTapped(engine::Ref*) override { heard.push_back("start"); }
    void onHandoffTapped(engine::Ref*) override { heard.push_back("handoff"); }
    void onContactUsTapped(engine::Ref*) override { heard.push_back("contact"); }
    void onCacheClearTapped(engine::Ref*) override { heard.push_back("cacheClear"); }
    std::vector<std::string> heard;
};

void collectTexts(engine::Node* node, std::vector<std::string>& texts) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) texts.push_back(label->getString());
    for (engine::Node* child : node->getChildren()) collectTexts(child, texts);
}

class TitleLayerTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _scene = bnetest::startUiScene(_package);
        bnetest::writePackageFiles(_package, "top/");
    }

    TitleLayer* show(bool hideControls) {
        TitleLayer* title = TitleLayer::create("AB12CD", hideControls, &_taps);
        EXPECT_NE(title, nullptr);
        _scene->addChild(title);
        runFrames(40); // faded in
        return title;
    }

    static Vec2 worldOf(engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

    engine::Scene* _scene = nullptr;
    Taps _taps;
};

} // namespace

TEST_F(TitleLayerTest, HiddenControlsLeaveTheVersionAndTheLogoAndNoTap) {
    TitleLayer* title = show(true);
    ASSERT_EQ(title->getChildrenCount(), 1u);
    engine::Node* content = title->getChildren()[0];
    EXPECT_EQ(content->getOpacity(), 255);
    std::vector<std::string> texts;
    collectTexts(title, texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Version:", 0), 0u);
    EXPECT_EQ(content->getChildrenCount(), 2u) << "version line and logo";
    EXPECT_EQ(title->getStartButton(), nullptr);
    engine::InputInjector::tap({375, 200});
    engine::InputInjector::tap({375, 700});
    EXPECT_TRUE(_taps.heard.empty());
}

TEST_F(TitleLayerTest, TheStartButtonATapAnywhereAndTheCacheClearButtonReachTheDelegate) {
    TitleLayer* title = show(false);
    std::vector<std::string> texts;
    collectTexts(title, texts);
    EXPECT_EQ(texts.back(), "ID:AB12CD");
    ASSERT_NE(title->getStartButton(), nullptr);
    ASSERT_NE(title->getCacheClearButton(), nullptr);
    EXPECT_EQ(title->getHandoffButton()->getParent(), nullptr) << "laid out, not shown";
    EXPECT_EQ(title->getContactButton()->getParent(), nullptr);

    // The bottom row: three 160-point buttons in a 750-point row, four gaps of 67.5.
    EXPECT_EQ(title->getCacheClearButton()->getPosition(), Vec2(67.5f, 50 + 0.1f * 20));
    EXPECT_EQ(title->getHandoffButton()->getPosition(), Vec2(160 + 135, 50 + 0.1f * 20));
    EXPECT_EQ(title->getContactButton()->getPosition(), Vec2(320 + 202.5f, 50 + 0.1f * 20));

    const Vec2 cacheClear = worldOf(title->getCacheClearButton()) + Vec2(80, 30);
    engine::InputInjector::tap(worldOf(title->getStartButton()));
    engine::InputInjector::tap({375, 700});
    engine::InputInjector::tap(cacheClear);
    // Where the hidden hand-over button would be: the full-screen tap has it.
    engine::Node* row = title->getCacheClearButton()->getParent();
    engine::InputInjector::tap(row->convertToWorldSpace(title->getHandoffButton()->getPosition()) + Vec2(80, 30));
    EXPECT_EQ(_taps.heard, (std::vector<std::string>{"start", "start", "cacheClear", "start"}));

    title->enableButtons(false);
    engine::InputInjector::tap(worldOf(title->getStartButton()));
    engine::InputInjector::tap({375, 700});
    engine::InputInjector::tap(cacheClear);
    EXPECT_EQ(_taps.heard.size(), 4u) << "nothing after enableButtons(false)";
    title->enableButtons(true);
    engine::InputInjector::tap(cacheClear);
    EXPECT_EQ(_taps.heard.back(), "cacheClear");
}

TEST_F(TitleLayerTest, TheStartButtonBlinks) {
    TitleLayer* title = show(false);
    TNXButton* start = title->getStartButton();
    runFrames(60 - 40); // 1 s after the start of the blink
    EXPECT_NEAR(start->getOpacity(), 100, 6);
    runFrames(60);
    EXPECT_NEAR(start->getOpacity(), 255, 6);
}
