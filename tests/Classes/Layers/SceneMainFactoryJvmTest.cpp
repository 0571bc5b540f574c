// The screen factory over the Java stand-ins, which give the web base: every LayerType makes
// its native screen or points the shared web view at its page under the web base, with its
// arguments; tap effects come only with the story and the calendar.

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "BaseClasses/BaseLayerMain.h"
#include "BaseClasses/BaseLayerWithSideFrame.h"
#include "JvmTest.h"
#include "Layers/LayerCalendar.h"
#include "Layers/LayerCalendarCollection.h"
#include "Layers/LayerCollectionGlossary.h"
#include "Layers/LayerCollectionHistory.h"
#include "Layers/LayerCollectionMap.h"
#include "Layers/LayerCollectionRelation.h"
#include "Layers/LayerCollectionTop.h"
#include "Layers/LayerFieldLesson.h"
#include "Layers/LayerGacha.h"
#include "Layers/LayerNotice.h"
#include "Layers/LayerSplash.h"
#include "Layers/LayerSpriteStudio.h"
#include "Layers/LayerStoryV2.h"
#include "Layers/LayerTop.h"
#include "Layers/LayerVSLesson.h"
#include "Layers/LayerWebViewBackground.h"
#include "Layers/SceneMain.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/WebView.h"
#include "engine/Director.h"

using bnetest::StandIns;
using engine::Value;
using engine::ValueMap;

namespace {

// Has no slash at its end, so the expected addresses show exactly which pages add one.
constexpr const char* kWeb = "https://web.test/app";

// Gives a fixed character code, so that the one page address built from the player's character can
// be predicted.
class PlayerOfCharacter7 : public UserModel {
public:
    std::string getCharaCd() const override { return "c07"; }
};

// One expectation for the factory. For a native screen url stays empty and serves only as part of
// the trace message. The class is held as a type_index because a type_info cannot be copied into a
// row.
struct Row {
    int type;
    ValueMap args;
    std::string url;        // the page, for a web screen
    std::type_index screen; // the class made
    bool tapEffects = false;
};

const std::type_index kWebScreen = typeid(LayerWebViewBackground);

// The table of layer numbers with arguments and expected result. Type 0 puts a slash between base
// and page even when no page is given, while the named routes follow the base directly. Type 345
// adds the player's character code only for the before_route "story"; with another value or none
// the address stays plain. Numbers without an entry share one fallback page, so an unknown type
// still yields a screen and not null.
std::vector<Row> rows() {
    const std::string w = kWeb;
    return {
        {0, {{"url", Value("#news/12")}}, w + "/#news/12", kWebScreen},
        // A number given for the page path is turned into its text.
        {0, {{"url", Value(42)}}, w + "/42", kWebScreen},
        {0, {}, w + "/", kWebScreen},
        {1, {}, "", typeid(LayerTop)},
        {5, {}, "", typeid(LayerNotice)},
        {141, {{"rarity", Value(3)}}, "", typeid(LayerGacha)},
        {150, {{"chapter_id", Value(1)}}, "", typeid(LayerStoryV2), true},
        {260, {}, "", typeid(LayerSplash)},
        {330, {}, w + "#takeoverChecking", kWebScreen},
        {332, {{"char_cd", Value("7")}}, "", typeid(LayerCalendar), true},
        {333, {}, "", typeid(LayerSpriteStudio)},
        {334, {}, "", typeid(LayerVSLesson)},
        {335, {}, "", typeid(LayerFieldLesson)},
        {336, {{"targetCategoryType", Value("2")}}, "", typeid(LayerCollectionTop)},
        {337, {}, "", typeid(LayerCollectionMap)},
        {338, {}, "", typeid(LayerCollectionHistory)},
        {339, {}, "", typeid(LayerCollectionRelation)},
        {340, {}, "", typeid(LayerCalendarCollection)},
        {341, {}, "", typeid(LayerCollectionGlossary)},
        {342, {}, w + "#nLibraryStoryList", kWebScreen},
        {343, {}, w + "#nLibraryStillList", kWebScreen},
        {344, {}, w + "#nLibraryCardList", kWebScreen},
        {345, {}, w + "#nLibraryMailList", kWebScreen},
        {345, {{"before_route", Value("collection_character_category")}}, w + "#nLibraryMailList", kWebScreen},
        {345, {{"before_route", Value("story")}}, w + "#nLibraryMailList/c07", kWebScreen},
        {346, {}, w + "#nLibraryMyAvatarList", kWebScreen},
        {347, {}, w + "#nLibraryPrinceAvatarList", kWebScreen},
        {348, {}, w + "#nLibraryRoomAvatarList", kWebScreen},
        {349, {}, w + "#mypage", kWebScreen},
        // The one route with a slash between the web base and the route.
        {350, {{"ticket_id", Value(12)}}, w + "/#story/completeticket/12", kWebScreen},
        {351, {{"mission_mst_id", Value("7")}, {"mission_group_id", Value(1014)}}, w + "#mission/7/1014", kWebScreen},
        {352,
         {{"new_complete_newcomer_mission_id", Value("31")}, {"complete_all_newcomer_mission_flg", Value("1")}},
         w + "#newcomermission/clear/31/1",
         kWebScreen},
        {353, {}, w + "#news", kWebScreen},
        {354, {{"tutorial_id", Value(1100)}}, w + "#tutorial/1100", kWebScreen},
        {355, {}, w + "#event", kWebScreen},
        {356, {}, w + "#shop", kWebScreen},
        {357, {}, w + "#gachaList", kWebScreen},
        // Numbers without an entry, the download types and the web bridge's two among them.
        {159, {}, w + "#effecttest/modal/3", kWebScreen},
        {241, {}, w + "#effecttest/modal/3", kWebScreen},
        {242, {}, w + "#effecttest/modal/3", kWebScreen},
        {331, {}, w + "#effecttest/modal/3", kWebScreen},
        {9000, {}, w + "#effecttest/modal/3", kWebScreen},
    };
}

// Looks only at direct children and goes by their z order, so the effect layer is recognised
// without knowing its class. It relies on no other child using that order.
bool hasTapEffectLayer(engine::Node* screen) {
    for (engine::Node* child : screen->getChildren())
        if (child->getLocalZOrder() == BaseLayerMain::TAP_EFFECT_Z_ORDER) return true;
    return false;
}

// Holds what the factory needs around it: an answer for the web base, a shared web view, a player
// and the scene. The web view is a member, so it lives as long as the test does.
class SceneMainFactoryJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // Has to be in place before any screen is made, since the factory asks for the base while
        // building a page address.
        StandIns::answer("UtilityAndroid.getWebUrl", std::string(kWeb));
        _webView.init("", engine::Rect());
        WebView::setWebView(&_webView);
        auto* player = new PlayerOfCharacter7();
        player->init();
        ModelManager::getInstance()->setUserModel(player);
        // The player came from new with one reference owned by this method. It is given up only
        // after the model manager has been handed the player.
        player->release();
        _scene = SceneMain::create();
        // The scene is never run by the director here, so this reference is what keeps it alive
        // until TearDown.
        _scene->retain();
    }
    void TearDown() override {
        _scene->release();
        // The shared pointer leads to a member of this fixture and would dangle once the fixture
        // is destroyed.
        WebView::setWebView(nullptr);
        // Puts an ordinary user model in place of the one with the fixed character, so later tests
        // do not inherit c07.
        ModelManager::getInstance()->setUserModel(UserModel::create());
        JvmTest::TearDown();
    }

    WebView _webView;
    SceneMain* _scene = nullptr;
};

} // namespace

TEST_F(SceneMainFactoryJvmTest, EachLayerTypeMakesItsScreenOrItsPage) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    for (Row& row : rows()) {
        SCOPED_TRACE(testing::Message() << row.type << " " << row.url);
        // A marker no page address can equal. It is set again for each row, because a web screen
        // of an earlier row has already changed the address.
        _webView.setURL("untouched");
        BaseLayerMain* screen = _scene->createMainLayer(row.type, row.args);
        ASSERT_NE(screen, nullptr);
        // typeid on the dereferenced pointer gives the class of the object itself, so a screen of
        // a derived class would not pass for its base.
        EXPECT_EQ(std::type_index(typeid(*screen)), row.screen);
        EXPECT_EQ(screen->getLayerType(), row.type);
        EXPECT_EQ(screen->getTag(), SceneMain::TAG_MAIN_LAYER);
        EXPECT_EQ(screen->getLocalZOrder(), SceneMain::Z_ORDER_MAIN_LAYER);
        EXPECT_EQ(screen->getParentScene(), _scene);
        EXPECT_EQ(hasTapEffectLayer(screen), row.tapEffects);
        // For a page, the address must have reached both the screen and the shared web view, and
        // the view is resized to the visible area. The arguments are used up in the address: the
        // screen itself keeps none, even when the row gave some.
        if (auto* page = dynamic_cast<LayerWebViewBackground*>(screen)) {
            EXPECT_EQ(page->getURL(), row.url);
            EXPECT_EQ(page->getWebView(), &_webView);
            EXPECT_EQ(_webView.getURL(), row.url);
            EXPECT_EQ(_webView.getRect().size, visible);
            EXPECT_TRUE(page->getArguments().empty());
        } else {
            EXPECT_EQ(_webView.getURL(), "untouched") << "a native screen leaves the web view alone";
            // Screens made from their arguments keep them; the others are made with the scene only.
            const bool keepsArguments = row.type != 1 && row.type != 5 && row.type != 260 && row.type != 340;
            // The four types listed are given no arguments in the table, so for them this checks
            // that the screen's map is empty. For the others the map must equal the one passed in.
            EXPECT_EQ(screen->getArguments(), keepsArguments ? row.args : ValueMap());
        }
    }
}

// The base is not remembered between calls: the same type made twice follows a change of the
// answer in between.
TEST_F(SceneMainFactoryJvmTest, TheWebBaseIsAskedForEveryScreen) {
    ValueMap none;
    auto* first = dynamic_cast<LayerWebViewBackground*>(_scene->createMainLayer(356, none));
    StandIns::answer("UtilityAndroid.getWebUrl", std::string("https://other.test"));
    auto* second = dynamic_cast<LayerWebViewBackground*>(_scene->createMainLayer(356, none));
    // A null here would mean that the factory failed or made some other kind of screen, and the
    // address checks below would dereference it.
    ASSERT_TRUE(first && second);
    // The first screen's address is read after the base has changed, so it also shows that a
    // finished page keeps the address it was made with.
    EXPECT_EQ(first->getURL(), std::string(kWeb) + "#shop");
    EXPECT_EQ(second->getURL(), "https://other.test#shop");
}

TEST_F(SceneMainFactoryJvmTest, APageWithoutTheUrlArgumentIsLogged) {
    // Must exist before the screen is made, as it has to be listening when the message is printed.
    Print::Capture capture;
    ValueMap none;
    // The missing argument is reported but not fatal: a screen still comes back, and the table
    // above shows it pointing at the bare base with a slash.
    ASSERT_NE(_scene->createMainLayer(0, none), nullptr);
    EXPECT_TRUE(capture.contains("You must set [url] in arguments"));
}
