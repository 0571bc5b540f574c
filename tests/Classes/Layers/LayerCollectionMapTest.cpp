// The world map and the relation chart: spots placed over the panorama by its scale, the
// popup and music of each spot, the first view and its arrows, and the way back to the
// collection top's world-view page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/CustomScrollView.h"
#include "BaseClasses/EasyPopup.h"
#include "BaseClasses/TitleHeader.h"
#include "CalendarFixtures.h"
#include "CollectionFixtures.h"
#include "EngineTest.h"
#include "Layers/LayerCollectionMap.h"
#include "Layers/LayerCollectionRelation.h"
#include "Layers/LayerCollectionTop.h"
#include "SheetFixtures.h"
#include "SoundFixtures.h"
#include "TempDir.h"
#include "UiFixtures.h"
#include "UtilClasses/SoundManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TextMetrics.h"
#include "engine/TextureCache.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::test::runFrames;

namespace {

// Layer type numbers: the screens are opened by them, and the way back is recognised by kTop.
constexpr int kTop = 336;
constexpr int kMap = 337;
constexpr int kRelation = 339;
constexpr float kHeader = bnetest::kCollectionHeaderHeight;
// The band of the panorama: the visible height less the header and the global menu.
constexpr float kBand = 1334 - kHeader - 110;
// The delayed start of a piece of music, with frames to spare.
constexpr int kMusicFrames = 40;

// Six ids share two files: 1001, 1011 and 1020 play one, 1005, 1019 and 1022 the other. The tests
// therefore compare the id being played, since the file name alone could not tell two themes
// apart. An id that a screen under test asks for needs its row here.
const char* const kMaster = R"([
    {"sound_id": 1001, "sound_type": "BGM", "file_name": "yf_BGM1011_vantrel.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0},
    {"sound_id": 1005, "sound_type": "BGM", "file_name": "yf_BGM2001_story.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0},
    {"sound_id": 1011, "sound_type": "BGM", "file_name": "yf_BGM1011_vantrel.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0},
    {"sound_id": 1019, "sound_type": "BGM", "file_name": "yf_BGM2001_story.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0},
    {"sound_id": 1020, "sound_type": "BGM", "file_name": "yf_BGM1011_vantrel.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0},
    {"sound_id": 1022, "sound_type": "BGM", "file_name": "yf_BGM2001_story.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0}])";

// Every spot 40 x 30, found in the sheets by its file name.
bnetest::SheetFrames mapSheet() {
    // The frames are given pointers into these strings, so the vector is static and outlives the
    // call. The next call clears it, which ends the life of the pointers handed out before.
    bnetest::SheetFrames sheet{LayerCollectionMap::SPOT_SHEET, {}};
    static std::vector<std::string> names;
    // SetUp calls this for each test; without the clear, the names of earlier tests would be added
    // to the sheet again.
    names.clear();
    for (const auto& area : LayerCollectionMap::AREAS) {
        const std::string path = area.button;
        // Keeps what follows the last slash, so "a/b.png" gives "b.png". Without a slash rfind
        // returns npos, npos + 1 wraps to 0, and the whole string is kept.
        names.push_back(path.substr(path.rfind('/') + 1));
    }
    // A second loop, because the pointers may only be taken once all the names are in: a push_back
    // that makes the vector grow moves the strings and can leave earlier c_str() pointers
    // dangling.
    for (const std::string& name : names) sheet.frames.push_back({name.c_str(), 40, 30});
    return sheet;
}
const bnetest::SheetFrames kRelationSheet{LayerCollectionRelation::SPOT_SHEET,
                                          {{"icon_01.png", 40, 30},
                                           {"icon_02.png", 40, 30},
                                           {"icon_03.png", 40, 30},
                                           {"icon_04.png", 40, 30},
                                           {"icon_05.png", 40, 30},
                                           {"icon_06.png", 40, 30},
                                           {"icon_07.png", 40, 30},
                                           {"icon_08.png", 40, 30},
                                           {"icon_09.png", 40, 30},
                                           {"icon_10.png", 40, 30},
                                           {"icon_11.png", 40, 30},
                                           {"icon_12.png", 40, 30},
                                           {"icon_13.png", 40, 30},
                                           {"icon_14.png", 40, 30}}};

// Fixture for both panorama screens. SetUp writes what they share, that is the header, arrows,
// spot sheets and sounds; the panorama and the popup pictures are left to each test, as their
// sizes decide the expected numbers.
class LayerCollectionMapTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::startUiScene(_package);
        bnetest::writeCollectionHeader(_package);
        bnetest::writePicture(_package, CustomScrollView::ARROW_LEFT_IMAGE, 40, 60);
        bnetest::writePicture(_package, CustomScrollView::ARROW_RIGHT_IMAGE, 40, 60);
        bnetest::writeSpriteSheet(_package, mapSheet());
        bnetest::writeSpriteSheet(_package, kRelationSheet);
        bnetest::writePackSounds(_package);
        bnetest::writeFile(_package + "sound/json/sound.json", kMaster);
        SoundManager::getInstance()->setMasterBgmVolume(1);
    }
    // Three panorama images of that size each, under the format ("%d" for 1 to 3).
    void writePanorama(const char* format, int width, int height) {
        // The tests write the same paths again with other sizes; a cached texture would keep the
        // old size and with it the old scale.
        engine::Director::getInstance()->getTextureCache()->removeAllTextures();
        for (int i = 1; i <= 3; ++i) {
            char path[64];
            // The format must hold exactly one integer conversion. The path has to fit in 63
            // characters, as snprintf cuts off the rest.
            std::snprintf(path, sizeof path, format, i);
            bnetest::writePicture(_package, path, width, height);
        }
    }
    // Null when the scene did not start or shows a layer of another class; _scene stays set for
    // the check of the way back.
    template <class Screen> Screen* open(int type) {
        _scene = bnetest::runCollectionScene(type);
        return _scene ? dynamic_cast<Screen*>(_scene->getCurrentMainLayer()) : nullptr;
    }
    // The popup shown on the running scene, once its show animation is over; null when none.
    static EasyPopup* shownPopup() {
        runFrames(30);
        // Only direct children of the running scene are looked at, and the first visible popup
        // wins. A hidden popup that is still attached counts as none.
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* popup = dynamic_cast<EasyPopup*>(child); popup && popup->isVisible()) return popup;
        return nullptr;
    }
    // Searches depth first below the node; the node's own size is not compared. The tests give
    // their popup pictures sizes of their own, so that finding a size amounts to finding the
    // picture.
    static bool holdsNodeOfSize(const engine::Node* node, engine::Size size) {
        for (const engine::Node* child : node->getChildren())
            if (child->getContentSize().equals(size) || holdsNodeOfSize(child, size)) return true;
        return false;
    }
    static void closePopup(EasyPopup* popup) {
        // The close button is looked up by its tag first and by its text only when no direct child
        // carries the tag, so one helper serves the popups of both screens.
        engine::Node* close = popup->getContentLayer()->getChildByTag(Popup::CLOSE_BUTTON_TAG);
        if (!close) close = bnetest::childWithText(popup->getContentLayer(), "");
        ASSERT_NE(close, nullptr);
        bnetest::tapAndSettle(close);
        // shownPopup runs another 30 frames before it looks, which gives the hide animation time
        // to end.
        EXPECT_EQ(shownPopup(), nullptr);
    }
    // Playback position of the current music, which tells a piece that kept playing from one that
    // was started again.
    static double musicPosition() { return engine::AudioEngine::getInstance()->getMusicState().position; }
    // Takes the header rather than the screen, because the map and the chart are different
    // classes. Call it last: afterwards the scene shows the collection top and the old screen
    // should not be used.
    void expectBackToWorldView(TitleHeader* header) {
        EXPECT_TRUE(header->getBackButton()->isVisible());
        bnetest::tapAndSettle(header->getBackButton());
        ASSERT_TRUE(bnetest::settledOn(_scene, kTop));
        EXPECT_EQ(bnetest::argumentsOf(_scene, kTop), (ValueMap{{"targetCategoryType", Value(2)}}));
    }

    bnetest::CollectionScene* _scene = nullptr;
};

} // namespace

TEST_F(LayerCollectionMapTest, AreasSitOnTheMapByItsScaleAndOpenTheirPopupAndMusic) {
    // Each image half the band high: the scale is 2, the panorama 3 x 1200 wide.
    writePanorama("collection/map/vantrel_map_%d.jpg", 600, int(kBand / 2));
    // No other size in this test is 220 x 140, so holdsNodeOfSize can pick out the detail picture
    // by it.
    for (const auto& area : LayerCollectionMap::AREAS) bnetest::writePicture(_package, area.detailImage, 220, 140);
    auto* screen = open<LayerCollectionMap>(kMap);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getImageScale(), 2.0f);
    EXPECT_EQ(screen->getTitleHeader()->getTitleLabel()->getString(), "地圖");
    EXPECT_EQ(screen->getTitleHeader()->getLocalZOrder(), 50);
    CustomScrollView* view = screen->getScrollView();
    EXPECT_EQ(view->getLocalZOrder(), 10);
    EXPECT_EQ(view->getPosition(), Vec2(0, 110));
    // 3 images x 600 wide x scale 2 = 3600; the height fills the band exactly, so the panorama
    // scrolls sideways only.
    EXPECT_EQ(view->getScrollowView()->getContentSize(), engine::Size(3600, kBand));

    // The buttons are expected in the order of AREAS with the index as tag, which is why
    // buttons[11] below can be checked against AREAS[11].
    const auto& buttons = screen->getAreaNode()->getChildren();
    ASSERT_EQ(buttons.size(), size_t(LayerCollectionMap::AREA_COUNT));
    for (size_t i = 0; i < buttons.size(); ++i) {
        const auto& area = LayerCollectionMap::AREAS[i];
        EXPECT_EQ(buttons[i]->getTag(), int(i));
        // The table's y still includes the header, so the header's height comes off before
        // scaling. Scaling first would put each spot one header height away from its place at
        // scale 2.
        EXPECT_EQ(buttons[i]->getPosition(), Vec2(area.x * 2, (area.y - kHeader) * 2)) << i;
        EXPECT_EQ(buttons[i]->getScale(), 2.0f);
        // The names and texts the story world gives, within their lengths.
        const std::u32string name = engine::decodeUtf8(area.name);
        // Lengths are counted in code points, not bytes: "魔法塔" is 3 here, though it takes 9 bytes
        // in UTF-8.
        EXPECT_GE(name.size(), 2u);
        EXPECT_LE(name.size(), 7u);
        EXPECT_LE(engine::decodeUtf8(area.description).size(), 88u);
    }

    // The magic tower: its own theme.
    auto* tower = dynamic_cast<TNXButton*>(buttons[11]);
    // The handler is called directly instead of tapping, so the spot need not be scrolled into
    // view first.
    screen->touchedOnArea(tower);
    EasyPopup* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getCloseButtonType(), Popup::CLOSE);
    ASSERT_NE(popup->getFrameNode(), nullptr);
    EXPECT_EQ(popup->getFrameNode()->getContentSize(), engine::Size(632, 800));
    const std::string texts = bnetest::popupTexts(popup);
    EXPECT_NE(texts.find("魔法塔"), std::string::npos) << texts;
    EXPECT_NE(texts.find(LayerCollectionMap::AREAS[11].description), std::string::npos) << texts;
    EXPECT_TRUE(holdsNodeOfSize(popup, engine::Size(220, 140))) << "the detail picture";
    // The music starts with a delay after the touch, so the playing id is read only once these
    // frames have run.
    runFrames(kMusicFrames);
    EXPECT_EQ(SoundManager::getInstance()->getPlayingBgmSoundId(), 1020);
    closePopup(popup);
    EXPECT_EQ(SoundManager::getInstance()->getPlayingBgmSoundId(), 1020) << "until the screen is left";

    // The same area again keeps the music going; another area of another theme changes it.
    const double before = musicPosition();
    screen->touchedOnArea(tower);
    runFrames(kMusicFrames);
    // Music that was started again would have gone back to the beginning instead of moving on from
    // the earlier position.
    EXPECT_GT(musicPosition(), before);
    closePopup(shownPopup());
    screen->touchedOnArea(buttons[4]);
    runFrames(kMusicFrames);
    // In the master above 1001 names the same file as 1020, so the change shows in the sound id
    // and not in the file.
    EXPECT_EQ(SoundManager::getInstance()->getPlayingBgmSoundId(), 1001);
    closePopup(shownPopup());

    expectBackToWorldView(screen->getTitleHeader());
}

TEST_F(LayerCollectionMapTest, TheFirstViewIsShiftedIntoThePanoramaAndKeptWithinIt) {
    // At 1000 wide the sum is 3000 and 1334 * 3000 / 1314 is about 3045.7: the map starts at
    // -761.4 and the chart at -507.6, both far from the right end at -2250. The narrow map wants
    // -228.4 but ends at 750 - 900 = -150, so it is held there. The narrow chart wants -167.5 with
    // its end at -240, so it is not held.
    const struct {
        const char* name;
        int width; // of each image, at scale 1
        float divisor;
        int type;
    } cases[] = {
        {"map", 1000, 4, kMap},
        {"map, narrow", 300, 4, kMap},
        {"chart", 1000, 6, kRelation},
        {"chart, narrow", 330, 6, kRelation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool map = c.type == kMap;
        writePanorama(map ? "collection/map/vantrel_map_%d.jpg" : "collection/relation/bg_0%d.png", c.width,
                      int(kBand));
        _scene = bnetest::runCollectionScene(c.type);
        ASSERT_NE(_scene, nullptr);
        // One of the two casts gives null in each case; the choice by map below uses only the one
        // that matches the opened type.
        auto* mapScreen = dynamic_cast<LayerCollectionMap*>(_scene->getCurrentMainLayer());
        auto* chartScreen = dynamic_cast<LayerCollectionRelation*>(_scene->getCurrentMainLayer());
        CustomScrollView* custom = map ? mapScreen->getScrollView() : chartScreen->getScrollView();
        engine::ScrollView* view = custom->getScrollowView();
        const float sum = 3.0f * float(c.width);
        const float wanted = 1334 * sum / 1314 / -c.divisor;
        // The lowest offset that still fills the 750 wide view; it is negative because the content
        // moves left.
        const float rightEnd = 750 - sum;
        EXPECT_FLOAT_EQ(view->getContentOffset().x, std::max(wanted, rightEnd));
        EXPECT_TRUE(custom->getLeftArrow()->isVisible());
        // A first view held at the right end has nothing further to show, so the arrow is expected
        // hidden in the narrow map case only.
        EXPECT_EQ(custom->getRightArrow()->isVisible(), wanted > rightEnd);
        // Moved without animation and checked with no frames run between, so the arrows have to
        // follow the offset at once.
        view->setContentOffset(Vec2::ZERO, false);
        EXPECT_FALSE(custom->getLeftArrow()->isVisible()) << "at the left end";
        EXPECT_TRUE(custom->getRightArrow()->isVisible());
        view->setContentOffset(Vec2(rightEnd, 0), false);
        EXPECT_FALSE(custom->getRightArrow()->isVisible()) << "at the right end";
    }
}

TEST_F(LayerCollectionMapTest, CharactersSitOnTheChartInTheirOrderAndShowTheirPicture) {
    writePanorama("collection/relation/bg_0%d.png", 500, int(kBand / 2));
    // The height carries the number: character 5 gets 300 x 405 and character 14 gets 300 x 414.
    // The size found in a popup thus proves whose picture it shows.
    for (int n = 1; n <= 14; ++n)
        bnetest::writePicture(_package, LayerCollectionRelation::getCharacterResumeImagePath(n), 300, 400 + n);
    auto* screen = open<LayerCollectionRelation>(kRelation);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTitleHeader()->getTitleLabel()->getString(), "相關圖");
    EXPECT_EQ(screen->getTitleHeader()->getLocalZOrder(), 20);
    EXPECT_EQ(screen->getImageScale(), 2.0f);

    const auto& buttons = screen->getCharacterNode()->getChildren();
    std::vector<int> order;
    for (engine::Node* button : buttons) order.push_back(button->getTag());
    // Child order differs from the numbers in three places: 5 comes before 4, 10 before 9 and 13
    // before 12. Index 3 below is therefore character 5.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 5, 4, 6, 7, 8, 10, 9, 11, 13, 12, 14}));
    EXPECT_EQ(buttons[0]->getPosition(), Vec2(495 * 2, (1070 - kHeader) * 2));
    EXPECT_EQ(buttons[3]->getPosition(), Vec2(150 * 2, (1210 - kHeader) * 2));

    // The index is the place in the child order, not the character's number: 0 is character 1, 5
    // is 6, 11 is 13 and 12 is 12. The last two check that the music follows the tag and not the
    // place.
    const struct {
        size_t index;
        int music;
    } taps[] = {{0, 1001}, {5, 1005}, {11, 1019}, {12, 1022}};
    for (const auto& tap : taps) {
        const int n = buttons[tap.index]->getTag();
        SCOPED_TRACE(n);
        screen->touchedOnCharacterButton(buttons[tap.index]);
        EasyPopup* popup = shownPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getCloseButtonType(), Popup::BACK);
        EXPECT_EQ(bnetest::popupTexts(popup), "") << "no title";
        EXPECT_TRUE(holdsNodeOfSize(popup, engine::Size(300, float(400 + n))));
        // The popup is already up at this point; the music needs its own wait because of its
        // delayed start.
        runFrames(kMusicFrames);
        EXPECT_EQ(SoundManager::getInstance()->getPlayingBgmSoundId(), tap.music);
        closePopup(popup);
    }

    // Both ends of the range 1 to 14 and the numbers just outside it; a number without a character
    // gives an empty path. The number is not padded with a zero, unlike in the sheet's
    // "icon_01.png".
    const struct {
        int n;
        const char* path;
    } paths[] = {{0, ""},
                 {1, "collection/relation/select_partner_1.png"},
                 {14, "collection/relation/select_partner_14.png"},
                 {15, ""},
                 {-1, ""}};
    for (const auto& p : paths) EXPECT_EQ(LayerCollectionRelation::getCharacterResumeImagePath(p.n), p.path) << p.n;
    EXPECT_FLOAT_EQ(screen->getRefarenceSizeRate(627), 2.0f);

    expectBackToWorldView(screen->getTitleHeader());
}
