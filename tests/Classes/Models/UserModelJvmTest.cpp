#include <gtest/gtest.h>

#include <string>

#include "JvmTest.h"
#include "Models/UserModel.h"
#include "ResponseItems.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/WebView.h"

using bnetest::responseItem;
using bnetest::StandIns;
using engine::ValueMap;

namespace {

// A character change writes its collect-modal marker into the page through the web view.
class UserModelJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        StandIns::answer("UtilityAndroid.getUUID", std::string("dev-7"));
        // Drops an id cached by an earlier test, so that the key is built from "dev-7".
        CommonUtility::resetCacheUUID();
        _model = UserModel::create();
        ASSERT_NE(_model, nullptr);
    }
    void TearDown() override {
        // The registered WebView is a local of the test body and is already destroyed here, so the
        // static pointer must not outlive the test.
        WebView::setWebView(nullptr);
        CommonUtility::resetCacheUUID();
        JvmTest::TearDown();
    }
    // `extra` is spliced in before the closing brace, so it has to be empty or begin with a comma.
    void changeChara(const std::string& extra) {
        ValueMap item = responseItem("changeChara", R"({"chara_mst_id": 8, "chara_cd": "008", "love_p_a": 1,
                                                         "love_p_b": 2, "love_p_c": 3)" +
                                                        extra + "}");
        _model->save(&item);
    }

    UserModel* _model = nullptr;
};

} // namespace

TEST_F(UserModelJvmTest, CollectModalIsWrittenWhenTheWebViewExists) {
    WebView webView;
    WebView::setWebView(&webView);
    changeChara(R"(, "collectModal": 1)");
    auto calls = StandIns::calls("AppActivity.setLocalStorageItem");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.at(1), bnetest::JavaValue(std::string("ls.kv_dev-7.collectModalForChangeChara")));
    // The number 1 of the reply is passed on as the text "1".
    EXPECT_EQ(calls[0].args.at(2), bnetest::JavaValue(std::string("1")));
    EXPECT_EQ(_model->getCharaCd(), "008");
}

TEST_F(UserModelJvmTest, WithoutTheMarkerOrTheWebViewThePageIsLeftAlone) {
    // No web view is registered yet: the marker goes nowhere, but the character fields are still
    // saved.
    changeChara(R"(, "collectModal": "shown")");
    EXPECT_EQ(_model->getCharaId(), 8);
    EXPECT_EQ(_model->getLovePC(), 3);

    WebView webView;
    WebView::setWebView(&webView);
    changeChara("");
    EXPECT_TRUE(StandIns::calls("AppActivity.setLocalStorageItem").empty());
}
