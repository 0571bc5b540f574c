// The model of the shared web view over the Java stand-ins: the registry, its rectangle and the
// pixels the activity gets, showing and hiding, the page's local storage around loads, the load
// results its delegate hears, the query parameters and which URLs reach handleURL.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "JvmTest.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/WebView.h"
#include "engine/Director.h"

using bnetest::JavaValue;
using bnetest::StandIns;
using engine::test::runFrames;
using Params = WebView::Params;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace {

// Records callbacks as short strings in one list, so a test can check their order as well as their
// number. A failure carries the numeric value of its kind: error code -8 is a timeout and is
// recorded as "failed 2".
struct Observer : WebViewDelegate {
    std::vector<std::string> events;
    std::vector<Params> appCalls;
    void didFinishLoadURLWithAppFunction(WebView*, const Params& params) override {
        events.push_back("app");
        appCalls.push_back(params);
    }
    void didHideWebView() override { events.push_back("hidden"); }
    void webViewDidFinishLoad() override { events.push_back("finished"); }
    void webViewDidFailLoadWithError(WebViewErrorType type) override {
        events.push_back("failed " + std::to_string(type));
    }
};

class WebViewJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        StandIns::answer("UtilityAndroid.getUUID", std::string("4f6a-uuid"));
        CommonUtility::resetCacheUUID();
        // The tag goes along with the Java calls as a 64-bit number, and written() checks that
        // each stored item was addressed to tag 1.
        _webView.setTag(1);
        WebView::setWebView(&_webView);
    }
    void TearDown() override {
        // The registry holds a plain pointer to the fixture's member, so it is cleared before that
        // member is destroyed.
        WebView::setWebView(nullptr);
        CommonUtility::resetCacheUUID();
        JvmTest::TearDown();
    }
    // The (storage key, value) pairs the page was given, oldest first.
    static Pairs written() {
        Pairs out;
        for (const auto& call : StandIns::calls("AppActivity.setLocalStorageItem")) {
            EXPECT_EQ(call.args.at(0), JavaValue(int64_t{1}));
            out.emplace_back(std::get<std::string>(call.args.at(1)), std::get<std::string>(call.args.at(2)));
        }
        return out;
    }
    // Builds the key the page sees: "resourceHash" becomes "ls.kv_4f6a-uuid.resourceHash", with
    // the identifier answered in SetUp in the middle.
    static std::string storageKey(const std::string& key) { return "ls.kv_4f6a-uuid." + key; }
    // With the width fixed at 750 points the scale is the frame width divided by 750, whatever the
    // height is.
    static void screen(float width, float height) {
        engine::Director::getInstance()->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::FIXED_WIDTH);
        engine::Director::getInstance()->setFrameSize(width, height);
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

TEST_F(WebViewJvmTest, WideScreensMoveTheRectangleRightByHalfTheExtraWidth) {
    // The shift is half of what the visible width has beyond 750: (900 - 750) / 2 = 75 and (1000 -
    // 750) / 2 = 125. Extra height, as in 750 by 1600, moves nothing sideways.
    const struct {
        float visibleWidth, visibleHeight;
        float x;
    } cases[] = {
        {900, 1334, 75},
        {750, 1334, 0},
        {750, 1600, 0},
        {1000, 1334, 125},
    };
    for (const auto& c : cases) {
        // EXACT_FIT makes the visible size equal to the design size, so each case can set the
        // visible width directly.
        engine::Director::getInstance()->setDesignResolutionSize(c.visibleWidth, c.visibleHeight,
                                                                 engine::ResolutionPolicy::EXACT_FIT);
        ASSERT_EQ(engine::Director::getInstance()->getVisibleSize().width, c.visibleWidth);
        WebView view;
        EXPECT_TRUE(view.init("https://web.example/#mypage", engine::Rect(0, 0, 750, 1314)));
        EXPECT_FLOAT_EQ(view.getRect().origin.x, c.x) << c.visibleWidth << "x" << c.visibleHeight;
        // Only the origin moves; the width stays as passed to init.
        EXPECT_EQ(view.getRect().size.width, 750);
        EXPECT_EQ(view.getURL(), "https://web.example/#mypage");
    }
}

TEST_F(WebViewJvmTest, ShowAndLoadOpenTheStoredPageInPixels) {
    screen(1080, 1920); // 1.44 pixels a point
    WebView view;
    view.init("https://web.example/#shop", engine::Rect(10, 20, 700, 1000));
    view.load();
    // Loading and showing are separate states: load raises the loading flag but leaves the view
    // hidden.
    EXPECT_TRUE(view.getIsNowLoading());
    EXPECT_FALSE(view.isShow());
    EXPECT_EQ(view.getTag(), 1);
    view.show(true, false);
    EXPECT_TRUE(view.isShow());
    view.showAgain();

    const auto opened = StandIns::calls("AppActivity.openWebview");
    // One call each from load, show and showAgain, in that order.
    ASSERT_EQ(opened.size(), 3u);
    const JavaValue url = std::string("https://web.example/#shop");
    // Points times 1.44, with the fraction dropped: 700 gives 1008, 1000 gives 1440, 10 gives 14.4
    // and so 14, 20 gives 28.8 and so 28. The frame size is passed as it is.
    const int32_t w = 1008, h = 1440, x = 14, y = 28, fw = 1080, fh = 1920;
    // The last flag follows the shown state: false for the bare load, true for the two calls that
    // show. The two before it are the arguments of show, here true and false, and showAgain passes
    // false for both.
    EXPECT_EQ(opened[0].args, (std::vector<JavaValue>{url, w, h, x, y, fw, fh, int64_t{1}, false, false, false}));
    EXPECT_EQ(opened[1].args, (std::vector<JavaValue>{url, w, h, x, y, fw, fh, int64_t{1}, true, false, true}));
    EXPECT_EQ(opened[2].args, (std::vector<JavaValue>{url, w, h, x, y, fw, fh, int64_t{1}, false, false, true}));
}

TEST_F(WebViewJvmTest, HideTellsTheJavaSideAndThenTheDelegate) {
    // No delegate is set for this first hide, so it also covers hiding with nobody to tell.
    _webView.show(false, false);
    _webView.hide(true);
    EXPECT_FALSE(_webView.isShow());
    ASSERT_EQ(StandIns::calls("AppActivity.removeWebView").size(), 1u);
    EXPECT_EQ(StandIns::calls("AppActivity.removeWebView")[0].args, (std::vector<JavaValue>{int64_t{1}, true}));

    Observer observer;
    _webView.setDelegate(&observer);
    _webView.hide(false);
    EXPECT_EQ(StandIns::calls("AppActivity.removeWebView")[1].args, (std::vector<JavaValue>{int64_t{1}, false}));
    // The delegate was set after the first hide, so it hears only the second one.
    EXPECT_EQ(observer.events, std::vector<std::string>{"hidden"});

    _webView.clearWebStorageData();
    EXPECT_EQ(StandIns::calls("AppActivity.clearWebStorageData").size(), 1u);
}

TEST_F(WebViewJvmTest, ItemIsWrittenAtOnceUnderTheInstallIdentifier) {
    // No load is running, so the item skips the queue and reaches the page right away.
    _webView.setLocalStorageItem("collectModalForChangeChara", "1");
    // show does not set the loading flag.
    _webView.show(false, false);
    _webView.setLocalStorageItem("resourceHash", "abc");
    EXPECT_EQ(written(), (Pairs{{storageKey("collectModalForChangeChara"), "1"}, {storageKey("resourceHash"), "abc"}}));
}

TEST_F(WebViewJvmTest, ItemsWaitForTheLoadAndAreWrittenNewestFirst) {
    Observer observer;
    _webView.setDelegate(&observer);
    _webView.reloadWebView();
    EXPECT_TRUE(_webView.getIsNowLoading());
    EXPECT_EQ(StandIns::calls("AppActivity.reloadWebView").size(), 1u);
    // While a load runs items are only queued, since the page that should receive them is not
    // there yet. The same key is queued twice here to see which value survives.
    _webView.setLocalStorageItem("resourceHash", "abc");
    _webView.setLocalStorageItem("collectModalForChangeChara", "0");
    _webView.setLocalStorageItem("resourceHash", "abd");
    EXPECT_TRUE(written().empty());

    _webView.didFinishLoad();
    EXPECT_FALSE(_webView.getIsNowLoading());
    // The key written twice keeps its newer value.
    EXPECT_EQ(written(), (Pairs{{storageKey("resourceHash"), "abd"}, {storageKey("collectModalForChangeChara"), "0"}}));
    EXPECT_EQ(observer.events, std::vector<std::string>{"finished"});

    // Nothing is left to write again, and later items go at once.
    _webView.didFinishLoad();
    _webView.setLocalStorageItem("resourceHash", "def");
    // Two writes came from the first finished load and one from the direct call; the second
    // finished load added none, so the queue was emptied by the first.
    EXPECT_EQ(written().size(), 3u);
    EXPECT_EQ(written().back(), std::make_pair(storageKey("resourceHash"), std::string("def")));
}

TEST_F(WebViewJvmTest, ItemsOfAFailedLoadWaitForTheNextFinishedOneWithoutOverwritingNewerValues) {
    Observer observer;
    _webView.setDelegate(&observer);
    _webView.load();
    _webView.setLocalStorageItem("resourceHash", "old");
    _webView.setLocalStorageItem("marker", "1");
    // A failure ends the load but keeps the queue, so both items stay waiting.
    _webView.didFailLoadWithError(-8);
    EXPECT_FALSE(_webView.getIsNowLoading());
    EXPECT_TRUE(written().empty());

    // Written at once now; the queued older value must not replace it later.
    _webView.setLocalStorageItem("resourceHash", "new");
    _webView.reloadWebView();
    _webView.didFinishLoad();
    // "new" was written directly between the loads. The next finished load then writes only
    // "marker", because the queued "old" was dropped when its key got a newer value.
    EXPECT_EQ(written(), (Pairs{{storageKey("resourceHash"), "new"}, {storageKey("marker"), "1"}}));
    EXPECT_EQ(observer.events, (std::vector<std::string>{"failed 2", "finished"}));
}

TEST_F(WebViewJvmTest, LoadErrorsAreReportedByKind) {
    // Only -12 and -8 have kinds of their own. Everything else falls to OTHER, including 0 and the
    // positive 12, so the sign of the code matters.
    const struct {
        long code;
        WebViewErrorType type;
    } cases[] = {{-12, WEBVIEW_ERROR_BAD_URL},
                 {-8, WEBVIEW_ERROR_TIMEOUT},
                 {-2, WEBVIEW_ERROR_OTHER},
                 {0, WEBVIEW_ERROR_OTHER},
                 {12, WEBVIEW_ERROR_OTHER}};
    for (const auto& c : cases) EXPECT_EQ(WebView::getErrorType(c.code), c.type) << c.code;

    // Without a delegate a failure only ends the load.
    _webView.reloadWebView();
    _webView.didFailLoadWithError(-12);
    EXPECT_FALSE(_webView.getIsNowLoading());
}

TEST_F(WebViewJvmTest, QueryParametersArePiecesOfTheFirstQuery) {
    // The query runs from the first question mark to the next one, so "?func=top?a=1" yields only
    // func. Empty pieces between ampersands are dropped. Each piece is split at every equals sign:
    // "k=a=b" gives three strings, and "callback_url=" gives just the name. Percent escapes stay
    // undecoded.
    const struct {
        const char* url;
        Params params;
    } cases[] = {
        {"application://?func=top&&a=1", {{"func", "top"}, {"a", "1"}}},
        {"application://open", {}},
        {"application://?func=top?a=1", {{"func", "top"}}},
        {"application://?func=story&callback_url=", {{"func", "story"}, {"callback_url"}}},
        {"application://?k=a=b&x=%2Fnews", {{"k", "a", "b"}, {"x", "%2Fnews"}}},
        {"https://web.example/page", {}},
    };
    // A parameter may hold one string or more than two, so code that reads a value must check the
    // length of the piece first.
    for (const auto& c : cases) EXPECT_EQ(WebView::getParams(c.url), c.params) << c.url;
}

TEST_F(WebViewJvmTest, OnlyApplicationUrlsCallFunctions) {
    Observer observer;
    _webView.setDelegate(&observer);
    // False means the page must not be loaded: the URL was taken as a call and its parameters went
    // to the delegate.
    EXPECT_FALSE(_webView.shouldStartLoadURL("application://?func=top&a=1"));
    EXPECT_EQ(observer.appCalls, (std::vector<Params>{{{"func", "top"}, {"a", "1"}}}));

    // A page that merely carries the scheme in its query is loaded as a page.
    const char* pages[] = {"https://ads.example/click?next=application://?func=top",
                           "https://web.example/#mypage?u=application%3A%2F%2F", "about:blank", ""};
    for (const char* page : pages) EXPECT_TRUE(_webView.shouldStartLoadURL(page)) << page;
    // A null URL is accepted and answered like an ordinary page, without a call to the delegate.
    EXPECT_TRUE(_webView.shouldStartLoadURL(nullptr));
    EXPECT_EQ(observer.appCalls.size(), 1u);

    // An application URL without a query is still an application call: not loaded, nobody told.
    EXPECT_FALSE(_webView.shouldStartLoadURL("application://"));
    EXPECT_EQ(observer.appCalls.size(), 1u);
    // The base handleURL itself takes the scheme anywhere, as the application's web view does.
    EXPECT_TRUE(_webView.handleURL("https://x/?a=application://"));
    EXPECT_FALSE(_webView.handleURL("https://x/?a=1"));
}

TEST_F(WebViewJvmTest, StaticConveniencesReachTheJavaSide) {
    WebView::setTutorialId(7);
    WebView::copyTextToClipboard("招待コード");
    ASSERT_EQ(StandIns::calls("WebViewController.setTutorialId").size(), 1u);
    // The identifier must arrive as a 32-bit value; JavaValue keeps the integer widths apart, so a
    // 64-bit 7 would not compare equal.
    EXPECT_EQ(StandIns::calls("WebViewController.setTutorialId")[0].args, std::vector<JavaValue>{int32_t{7}});
    ASSERT_EQ(StandIns::calls("UtilityAndroid.copyToClipboard").size(), 1u);
    EXPECT_EQ(StandIns::calls("UtilityAndroid.copyToClipboard")[0].args, std::vector<JavaValue>{"招待コード"});
}
