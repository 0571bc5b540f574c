#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmTest.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/WebView.h"

using bnetest::JavaValue;
using bnetest::StandIns;

namespace {

class WebViewJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        StandIns::answer("UtilityAndroid.getUUID", std::string("4f6a-uuid"));
        CommonUtility::resetCacheUUID();
        _webView.setTag(1);
        WebView::setWebView(&_webView);
    }
    void TearDown() override {
        WebView::setWebView(nullptr);
        CommonUtility::resetCacheUUID();
        JvmTest::TearDown();
    }
    // The (storage key, value) pairs the page was given, oldest first.
    static std::vector<std::pair<std::string, std::string>> written() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& call : StandIns::calls("AppActivity.setLocalStorageItem")) {
            EXPECT_EQ(call.args.at(0), JavaValue(int64_t{1}));
            out.emplace_back(std::get<std::string>(call.args.at(1)), std::get<std::string>(call.args.at(2)));
        }
        return out;
    }

    WebView _webView;
};

} // namespace

TEST_F(WebViewJvmTest, RegistryHoldsTheCurrentWebView) {
    EXPECT_EQ(WebView::getWebView(), &_webView);
    EXPECT_TRUE(WebView::isExist());
    WebView::setWebView(nullptr);
    EXPECT_EQ(WebView::getWebView(), nullptr);
    EXPECT_FALSE(WebView::isExist());
}

TEST_F(WebViewJvmTest, ItemIsWrittenAtOnceUnderTheInstallIdentifier) {
    _webView.setLocalStorageItem("collectModalForChangeChara", "1");
    EXPECT_EQ(written(),
              (std::vector<std::pair<std::string, std::string>>{{"ls.kv_4f6a-uuid.collectModalForChangeChara", "1"}}));
}

TEST_F(WebViewJvmTest, ItemsWaitForTheLoadAndAreWrittenNewestFirst) {
    _webView.reloadWebView();
    EXPECT_TRUE(_webView.getIsNowLoading());
    EXPECT_EQ(StandIns::calls("AppActivity.reloadWebView").size(), 1u);
    _webView.setLocalStorageItem("resourceHash", "abc");
    _webView.setLocalStorageItem("collectModalForChangeChara", "0");
    EXPECT_TRUE(written().empty());

    _webView.didFinishLoad();
    EXPECT_FALSE(_webView.getIsNowLoading());
    EXPECT_EQ(written(),
              (std::vector<std::pair<std::string, std::string>>{{"ls.kv_4f6a-uuid.collectModalForChangeChara", "0"},
                                                                {"ls.kv_4f6a-uuid.resourceHash", "abc"}}));

    // Nothing is left to write again, and later items go at once.
    _webView.didFinishLoad();
    _webView.setLocalStorageItem("resourceHash", "def");
    EXPECT_EQ(written().size(), 3u);
    EXPECT_EQ(written().back(), std::make_pair(std::string("ls.kv_4f6a-uuid.resourceHash"), std::string("def")));
}
