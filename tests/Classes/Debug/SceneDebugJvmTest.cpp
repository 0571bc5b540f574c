// The debug screens' calls to the Java side: the server bases they restore, the staging
// cookies, the identifiers copied to the clipboard.

#include <gtest/gtest.h>

#if defined(BNE_DEBUG_TOOLS)

#include <string>
#include <vector>

#include "BaseClasses/Popup.h"
#include "BaseClasses/TNXTableView.h"
#include "Debug/ChangeUserCell.h"
#include "Debug/LayerDebugAdvance.h"
#include "Debug/LayerDebugApiUrl.h"
#include "Debug/LayerDebugChangeUser.h"
#include "Debug/LayerDebugJsUrl.h"
#include "Debug/SceneDebug.h"
#include "JvmTest.h"
#include "UiFixtures.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/UrlConfig.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Settings.h"

using bnetest::StandIns;
using engine::Director;
using engine::test::runFrames;

namespace {

constexpr const char* kApi = "https://api.example.test/v1";
constexpr const char* kWeb = "https://web.example.test";

class SceneDebugJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        bnetest::writeUiPackage(_package);
        bnetest::writePicture(_package, "common/button/common_button_empty.png", 200, 70);
        bnetest::writePicture(_package, LayerDebugUrl::INPUT_BACKGROUND, 64, 64);
        StandIns::answer("UtilityAndroid.getApiUrl", std::string(kApi));
        StandIns::answer("UtilityAndroid.getWebUrl", std::string(kWeb));
        StandIns::answer("UtilityAndroid.getUUID", std::string("device-id"));
        CommonUtility::resetCacheUUID();
        _scene = SceneDebug::create();
        ASSERT_NE(_scene, nullptr);
        Director::getInstance()->runWithScene(_scene);
        runFrames(1);
    }

    void TearDown() override {
        CommonUtility::resetCacheUUID();
        JvmTest::TearDown();
    }

    // Activates the entry with that text of the layer's menu.
    static void press(engine::Node* layer, const std::string& text) {
        for (engine::Node* child : layer->getChildren()) {
            auto* menu = dynamic_cast<engine::Menu*>(child);
            if (!menu) continue;
            for (engine::Node* node : menu->getChildren()) {
                auto* item = static_cast<engine::MenuItemLabel*>(node);
                auto* label = dynamic_cast<engine::Label*>(item->getLabel());
                if (label && label->getString() == text) return item->activate();
            }
        }
        FAIL() << "no entry " << text;
    }

    static std::string valueText(engine::Node* layer) {
        return static_cast<engine::Label*>(layer->getChildByTag(LayerDebugUrl::TAG_VALUE_LABEL))->getString();
    }

    static engine::EditBox* editBoxOf(engine::Node* layer) {
        for (engine::Node* child : layer->getChildren())
            if (auto* box = dynamic_cast<engine::EditBox*>(child)) return box;
        return nullptr;
    }

    int promptsShown() const {
        int count = 0;
        for (engine::Node* child : _scene->getChildren()) count += dynamic_cast<Popup*>(child) != nullptr;
        return count;
    }

    SceneDebug* _scene = nullptr;
};

TEST_F(SceneDebugJvmTest, RestoringABaseStoresThePlatformsBaseAndShowsIt) {
    auto* settings = engine::Settings::getInstance();
    struct Case {
        LayerDebugUrl* layer;
        const char* key;
        const char* base;
    };
    for (const Case& c : std::vector<Case>{{LayerDebugApiUrl::create(), UrlConfig::KEY_USER_API_URL, kApi},
                                           {LayerDebugJsUrl::create(), UrlConfig::KEY_USER_JS_URL, kWeb}}) {
        ASSERT_NE(c.layer, nullptr);
        EXPECT_EQ(valueText(c.layer), c.base);
        EXPECT_EQ(settings->getStringForKey(c.key, "none"), "none");
        press(c.layer, "デフォルト値に戻す");
        EXPECT_EQ(settings->getStringForKey(c.key, "none"), c.base);
        EXPECT_EQ(valueText(c.layer), c.base);
    }
}

TEST_F(SceneDebugJvmTest, AnEndedEditHandsTheTypedTextToTheSetterAndRedraws) {
    struct Case {
        bool web;
        const char* typed;
        const char* shown; // the setters keep nothing: the platform's base again
    };
    for (const Case& c : {Case{false, "https://typed.example.test/v2", kApi}, Case{false, "", kApi},
                          Case{true, "https://typed.example.test", kWeb}, Case{true, "", kWeb}}) {
        SCOPED_TRACE(std::string(c.web ? "web " : "api ") + c.typed);
        LayerDebugUrl* layer = c.web ? static_cast<LayerDebugUrl*>(LayerDebugJsUrl::create())
                                     : static_cast<LayerDebugUrl*>(LayerDebugApiUrl::create());
        ASSERT_NE(layer, nullptr);
        _scene->addChild(layer);
        runFrames(1);
        engine::EditBox* box = editBoxOf(layer);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getContentSize().width, 400);
        EXPECT_EQ(box->getContentSize().height, 100);
        EXPECT_EQ(box->getPosition(), engine::Vec2(320, 100));
        EXPECT_EQ(box->getPlaceHolder(), "ここに入力してください");
        EXPECT_EQ(box->getMaxLength(), 100);
        EXPECT_EQ(box->getInputMode(), engine::EditBox::InputMode::SINGLE_LINE);
        EXPECT_EQ(box->getReturnType(), engine::EditBox::KeyboardReturnType::GO);

        static_cast<engine::Label*>(layer->getChildByTag(LayerDebugUrl::TAG_VALUE_LABEL))->setString("stale");
        engine::InputInjector::tap(box->convertToWorldSpace(engine::Vec2(200, 50)));
        ASSERT_TRUE(box->isEditing());
        box->insertText(c.typed);
        EXPECT_EQ(valueText(layer), "stale") << "typing counts once the edit ends";
        box->pressReturn();
        EXPECT_EQ(valueText(layer), c.shown);
        EXPECT_EQ(box->getText(), c.typed) << "the box keeps the text";
        layer->removeFromParent();
    }
}

TEST_F(SceneDebugJvmTest, OnlyTheWebStagingPresetSetsTheCookiesAndOnlyWhenAllAreSet) {
    auto* api = LayerDebugApiUrl::create();
    auto* web = LayerDebugJsUrl::create();
    ASSERT_NE(api, nullptr);
    ASSERT_NE(web, nullptr);
    // Nothing set: no cookies worth handing over.
    press(web, "ステージング環境");
    EXPECT_TRUE(StandIns::calls("UtilityAndroid.setCookies").empty());

    auto* settings = engine::Settings::getInstance();
    settings->setStringForKey(LayerDebugJsUrl::SETTING_CDN_POLICY, "cG9saWN5");
    settings->setStringForKey(LayerDebugJsUrl::SETTING_CDN_SIGNATURE, "c2ln-_");
    settings->setStringForKey(LayerDebugJsUrl::SETTING_CDN_KEY_PAIR_ID, "APKAEXAMPLE123456789");
    settings->setStringForKey(LayerDebugJsUrl::SETTING_CDN_DOMAIN, ".staging.example.test");
    for (const char* preset : {"テスト環境", "本番環境", "ステージング環境", "レビュー環境"}) press(api, preset);
    for (const char* preset : {"テスト環境", "本番環境", "レビュー環境"}) press(web, preset);
    EXPECT_TRUE(StandIns::calls("UtilityAndroid.setCookies").empty());

    press(web, "ステージング環境");
    auto calls = StandIns::calls("UtilityAndroid.setCookies");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 3u);
    // One JSON object of name to value; the Java side reads it by name.
    engine::ValueMap cookies = JsonUtils::getMapFromJsonString(std::get<std::string>(calls[0].args[0]));
    ASSERT_EQ(cookies.size(), 3u);
    EXPECT_EQ(cookies["CloudFront-Policy"].asString(), "cG9saWN5");
    EXPECT_EQ(cookies["CloudFront-Signature"].asString(), "c2ln-_");
    EXPECT_EQ(cookies["CloudFront-Key-Pair-Id"].asString(), "APKAEXAMPLE123456789");
    EXPECT_EQ(std::get<std::string>(calls[0].args[1]), ".staging.example.test");
    EXPECT_EQ(std::get<std::string>(calls[0].args[2]), "/");
    // The platform's base stays what the label shows.
    EXPECT_EQ(valueText(web), kWeb);
}

TEST_F(SceneDebugJvmTest, CopiesTheAdvertisingIdAndTheIdentifierOfTheChosenUser) {
    auto* advance = LayerDebugAdvance::create();
    ASSERT_NE(advance, nullptr);
    _scene->addBaseLayer(advance);
    press(advance, "Copy AdvertisingID");
    press(advance, "Copy UUID");

    auto* switcher = LayerDebugChangeUser::create();
    ASSERT_NE(switcher, nullptr);
    auto* cell = static_cast<ChangeUserCell*>(switcher->tableCellAtIndex(switcher->getTableView(), 6));
    cell->setIdx(6);
    switcher->tableCellTouched(switcher->getTableView(), cell);
    press(advance, "Copy UUID");

    auto calls = StandIns::calls("UtilityAndroid.copyToClipboard");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(std::get<std::string>(calls[0].args[0]), "");
    EXPECT_EQ(std::get<std::string>(calls[1].args[0]), "device-id");
    EXPECT_EQ(std::get<std::string>(calls[2].args[0]), "pilotex_wamb_7");
    EXPECT_EQ(promptsShown(), 3);
}

} // namespace

#endif
