#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "Layers/LayerEndroll.h"
#include "ModelTest.h"
#include "ResponseItems.h"
#include "SoundFixtures.h"
#include "StoryFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/UserConfig.h"
#include "contentpack/Manifest.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"

using bnetest::jsonMap;
using engine::test::kFrame;
using engine::test::runFrames;

namespace {

const char* const kSoundMaster = R"([
    {"sound_id": 2, "sound_type": "BGM", "file_name": "yf_BGM1011_vantrel.mp3", "loop_count": -1, "volume": 0.8, "start": 0, "end": 0},
    {"sound_id": 3, "sound_type": "BGM", "file_name": "yf_BGM2001_story.mp3", "loop_count": 0, "volume": 0.8, "start": 0, "end": 0}])";

class Opener : public EndrollDelegate {
public:
    void didFinishEndroll(LayerEndroll* endroll) override { finished.push_back(endroll); }
    std::vector<LayerEndroll*> finished;
};

// A 750 x 1334 screen: the roll is the lower half, 667 high.
class LayerEndrollTest : public bnetest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        bnetest::story::dropStorySingletons();
        scene = bnetest::startUiScene(_package);
        // Stored encrypted, as the game's top pictures are.
        bnetest::writeFile(_package + LayerEndroll::SKIP_BUTTON_IMAGE,
                           contentpack::encryptResource(
                               bnetest::encodePng(bnetest::makePixels(100, 50, [](int, int) { return 0xFFFFFFFFu; }))));
        bnetest::writePicture(_package, "bg_end.png", 800, 800);
        bnetest::writePicture(_package, "c01_end.png", 600, 700);
    }
    void TearDown() override {
        bnetest::story::dropStorySingletons();
        ModelTest::TearDown();
    }

    LayerEndroll* open(const std::string& json) {
        LayerEndroll* endroll = LayerEndroll::create(EndrollModel::create(jsonMap(json)));
        endroll->setDelegate(&opener);
        scene->addChild(endroll);
        return endroll;
    }
    // Starts the roll and the clock of its items: an action started now first moves a frame later.
    void play(LayerEndroll* endroll) {
        endroll->play();
        startedAt = engine::Director::getInstance()->getTotalTime() + kFrame;
    }
    double rollTime() const { return engine::Director::getInstance()->getTotalTime() - startedAt; }
    void runTo(double seconds) {
        engine::test::runUntil([&] { return rollTime() >= seconds - 1e-6; }, 60);
    }
    // Runs until the roll has told its opener, noting each item that rolled, in order.
    std::vector<EndrollRollItemInterface*> rollToEnd(LayerStaffroll* roll) {
        std::vector<EndrollRollItemInterface*> rolled;
        engine::test::runUntil(
            [&] {
                EndrollRollItemInterface* now = roll->getCurrentItem();
                if (now && (rolled.empty() || rolled.back() != now)) rolled.push_back(now);
                return !opener.finished.empty();
            },
            120);
        return rolled;
    }
    EndrollRollItemInterface* closingLine(LayerStaffroll* roll) {
        // The closing item is the one that is no staff unit.
        for (engine::Node* child : roll->getChildren())
            if (auto* item = dynamic_cast<EndrollAdditionalItem*>(child)) return item;
        return nullptr;
    }
    static std::string units(int count) {
        std::string list;
        for (int i = 0; i < count; ++i)
            list += std::string(i ? "," : "") + R"({"grid_type": 1, "title": "第)" + std::to_string(i + 1) + R"(部"})";
        return R"({"staff_units": [)" + list + "]}";
    }

    engine::Scene* scene = nullptr;
    Opener opener;
    double startedAt = 0;
};

} // namespace

TEST_F(LayerEndrollTest, TheScreenHoldsThePicturesAboveTheRollAndTheSkipButton) {
    LayerEndroll* endroll = open(R"({"background_img_hash": "bg_end", "background_img_extension": "png",
                                     "chara_img": "c01_end.png", "staff_units": [{"grid_type": 1, "title": "A"}]})");
    ASSERT_NE(endroll, nullptr);
    LayerStaffroll* roll = endroll->getStaffroll();
    EXPECT_EQ(roll->getContentSize(), engine::Size(750, 667));
    EXPECT_EQ(roll->getPosition(), engine::Vec2::ZERO);
    EXPECT_EQ(roll->getLocalZOrder(), 0);
    EXPECT_EQ(roll->getDelegate(), endroll);

    std::vector<std::string> pictures;
    for (engine::Node* child : endroll->getChildren()) {
        auto* sprite = dynamic_cast<BaseSprite*>(child);
        if (!sprite || sprite == endroll->getSkipButton()) continue;
        EXPECT_EQ(sprite->getTextureRect(), engine::Rect(0, 0, 750, 667));
        EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
        EXPECT_EQ(sprite->getPosition(), engine::Vec2(375, 667));
        pictures.push_back(std::to_string(sprite->getLocalZOrder()) + " " +
                           std::to_string(static_cast<int>(sprite->getTexture()->getContentSize().width)));
    }
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(pictures, (std::vector<std::string>{"1 800", "2 600"}));

    TNXButton* skip = endroll->getSkipButton();
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->getAnchorPoint(), engine::Vec2::ANCHOR_BOTTOM_RIGHT);
    EXPECT_EQ(skip->getPosition(), engine::Vec2(740, 1324));
    EXPECT_EQ(skip->getLocalZOrder(), 3);

    // Without picture names there are no pictures.
    LayerEndroll* bare = open(R"({"chara_img": ""})");
    for (engine::Node* child : bare->getChildren())
        EXPECT_TRUE(child == bare->getStaffroll() || child == bare->getSkipButton());
}

TEST_F(LayerEndrollTest, AFreezeUnitStopsInTheMiddleForASecond) {
    // 40 entries in two columns: 20 rows of 20, a unit 400 high.
    std::string staffs;
    for (int i = 0; i < 40; ++i) staffs += std::string(i ? "," : "") + R"({"post": "役", "name": "名"})";
    LayerEndroll* endroll =
        open(R"({"staff_units": [{"grid_type": 2, "freeze_flg": true, "staffs": [)" + staffs + "]}]}");
    LayerStaffroll* roll = endroll->getStaffroll();
    EndrollRollItemInterface* unit = roll->getStaffUnits().at(0);
    ASSERT_EQ(unit->getContentSize().height, 400);
    EXPECT_EQ(unit->getPosition(), engine::Vec2(375, -200));

    play(endroll);
    const struct {
        double time;
        float y;
    } marks[] = {{0, -200}, {2, 0}, {5, 300}, {5.35, 333.5}, {6.3, 333.5}, {6.5, 350}, {11.5, 850}};
    for (const auto& m : marks) {
        runTo(m.time);
        EXPECT_NEAR(unit->getPositionY(), m.y, 1e-2) << m.time;
        EXPECT_FLOAT_EQ(unit->getPositionX(), 375);
        EXPECT_EQ(unit->getParent(), roll);
    }
    // 867 at 11.67 s: out at the top, and the closing line comes up.
    runTo(11.68);
    EXPECT_EQ(unit->getParent(), nullptr);
    EXPECT_NE(roll->getCurrentItem(), nullptr);
    EXPECT_NE(roll->getCurrentItem(), unit);
}

TEST_F(LayerEndrollTest, ItemsRollOneAfterAnotherThenTheOpenerHearsOnce) {
    LayerEndroll* endroll = open(units(3));
    LayerStaffroll* roll = endroll->getStaffroll();
    const auto& list = roll->getStaffUnits();
    play(endroll);
    EXPECT_EQ(roll->getCurrentItem(), list.at(0));
    // The next one waits just below the edge.
    EXPECT_EQ(roll->getNextItem(), list.at(1));
    EXPECT_EQ(list.at(1)->getPosition(), engine::Vec2(375, -15));

    const std::vector<EndrollRollItemInterface*> rolled = rollToEnd(roll);
    ASSERT_EQ(rolled.size(), 4u);
    EXPECT_EQ(rolled[0], list.at(0));
    EXPECT_EQ(rolled[1], list.at(1));
    EXPECT_EQ(rolled[2], list.at(2));
    EXPECT_NE(dynamic_cast<EndrollAdditionalItem*>(rolled[3]), nullptr);
    // Three units of 697 points, then the closing line's 687 and its second in the middle; each
    // hand-over may cost up to two frames (the end is seen at a frame, the next move starts at
    // the one after).
    const double expected = 3 * 6.97 + 6.87 + 1;
    EXPECT_GE(rollTime(), expected);
    EXPECT_LE(rollTime(), expected + 8 * kFrame);
    EXPECT_EQ(opener.finished, std::vector<LayerEndroll*>{endroll});
    EXPECT_EQ(roll->getChildrenCount(), 0u);
    runFrames(120);
    EXPECT_EQ(opener.finished.size(), 1u);
}

TEST_F(LayerEndrollTest, SkipFadesTheRollingUnitAndGoesOnWithTheClosingLine) {
    LayerEndroll* endroll = open(units(5));
    LayerStaffroll* roll = endroll->getStaffroll();
    const auto& list = roll->getStaffUnits();
    play(endroll);
    runTo(2 * 6.97 + 1);
    ASSERT_EQ(roll->getCurrentItem(), list.at(2));
    EndrollRollItemInterface* closing = nullptr;

    // The button's corner reaches 10 points into the screen's top.
    engine::InputInjector::tap(engine::Vec2(700, 1330));
    EXPECT_FALSE(endroll->getSkipButton()->isVisible());
    closing = closingLine(roll);
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(roll->getNextItem(), closing);
    EXPECT_EQ(closing->getPosition(), engine::Vec2(375, -10));
    const float stoppedAt = list.at(2)->getPositionY();
    runFrames(60);
    EXPECT_EQ(list.at(2)->getPositionY(), stoppedAt);
    EXPECT_NEAR(list.at(2)->getOpacity(), 255 / 2, 3);

    // A hidden button takes no touch.
    engine::InputInjector::tap(engine::Vec2(700, 1330));
    const std::vector<EndrollRollItemInterface*> rolled = rollToEnd(roll);
    EXPECT_EQ(rolled.front(), list.at(2));
    EXPECT_EQ(rolled.back(), closing);
    EXPECT_EQ(rolled.size(), 2u);
    // The fade of 2 s, then the closing line up to the middle, its second there, and out.
    const double expected = 2 * 6.97 + 1 + 2 + 6.87 + 1;
    EXPECT_GE(rollTime(), expected);
    EXPECT_LE(rollTime(), expected + 8 * kFrame);
    EXPECT_EQ(opener.finished.size(), 1u);
    EXPECT_EQ(list.at(3)->getOpacity(), 255);
}

TEST_F(LayerEndrollTest, ARollWithoutUnitsRollsItsClosingLineAndASkipThereEndsIt) {
    LayerEndroll* endroll = open("{}");
    LayerStaffroll* roll = endroll->getStaffroll();
    play(endroll);
    EndrollRollItemInterface* closing = roll->getCurrentItem();
    ASSERT_NE(closing, nullptr);
    EXPECT_TRUE(closing->getIsFreezeItem());
    runTo(3.435 + 0.5);
    EXPECT_FLOAT_EQ(closing->getPositionY(), 333.5f);
    endroll->skipToEnd();
    EXPECT_EQ(roll->getNextItem(), nullptr);
    runFrames(119);
    EXPECT_TRUE(opener.finished.empty());
    runFrames(2);
    EXPECT_EQ(opener.finished.size(), 1u);
    EXPECT_EQ(closing->getParent(), nullptr);
}

TEST_F(LayerEndrollTest, MusicPlaysWhenSwitchedOnAndTheRollHasSome) {
    bnetest::writePackSounds(_package);
    bnetest::writeFile(_package + "sound/json/sound.json", kSoundMaster);
    const struct {
        bool musicOn;
        int bgmId;
        int during, after; // the music id remembered as playing
    } cases[] = {
        {true, 2, 2, -1},
        // The roll's music stops at the end even when it never started.
        {false, 2, 3, -1},
        {true, -1, 3, 3},
        {false, -1, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.musicOn << " " << c.bgmId);
        SoundManager::getInstance()->playBgm(3, 0);
        runFrames(2);
        ASSERT_EQ(SoundManager::getInstance()->getPlayingBgmSoundId(), 3);
        UserConfig::getInstance()->setBgmEnabled(c.musicOn);
        opener.finished.clear();
        LayerEndroll* endroll = open(R"({"bgm_id": )" + std::to_string(c.bgmId) + "}");
        play(endroll);
        runFrames(2);
        EXPECT_EQ(SoundManager::getInstance()->getPlayingBgmSoundId(), c.during);
        endroll->skipToEnd();
        runFrames(125);
        ASSERT_EQ(opener.finished.size(), 1u);
        EXPECT_EQ(SoundManager::getInstance()->getPlayingBgmSoundId(), c.after);
        endroll->removeFromParent();
    }
}
