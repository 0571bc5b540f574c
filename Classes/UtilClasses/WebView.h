#pragma once

// The library's model of the one native web view that every web page shares; the Java side owns
// the view itself. Screens change its URL, rectangle and visibility and write the page's local
// storage through it (queued while a page loads); the Java side's load events, web-timer
// expiries and settings and sound requests arrive through it. Created once at launch and never
// deleted.
//
// Threads: the web view, its queue and its delegate belong to the main thread. The Java side
// calls in on its own threads: the load events and timer expiries post themselves to the main
// thread, the sound relays post their sound and voice work there, and the settings writes of
// the switches run on the calling thread (the settings store locks itself).

#include <string>
#include <vector>

#include "WebViewDelegate.h"
#include "engine/Geometry.h"

class WebView {
public:
    // One inner list per "&"-separated piece of the query: its "="-separated parts in order.
    using Params = std::vector<std::vector<std::string>>;

    // The page URLs through which a page calls native functions begin with this.
    static constexpr const char* APPLICATION_SCHEME = "application://";

    // The registry of the current web view; any thread may read it.
    static void setWebView(WebView* webView);
    // Null until a web view is registered.
    static WebView* getWebView();
    static bool isExist();

    WebView() = default;
    virtual ~WebView();
    bool init(const std::string& url, const engine::Rect& rect);

    void setURL(const std::string& url) { _url = url; }
    const std::string& getURL() const { return _url; }
    // Design points; on screens wider than the design aspect x moves right by half the extra width.
    void setRect(const engine::Rect& rect);
    const engine::Rect& getRect() const { return _rect; }
    void setTag(long tag) { _tag = tag; }
    // The number by which the Java side knows the web view.
    long getTag() const { return _tag; }
    bool isShow() const { return _isShow; }
    // Not owned.
    void setDelegate(WebViewDelegate* delegate) { _delegate = delegate; }
    WebViewDelegate* getDelegate() const { return _delegate; }

    // Opens the stored URL without showing it; loading until the load ends.
    void load();
    // Opens and shows the stored URL; the flags go to the Java side unchanged.
    void show(bool first, bool second);
    void showAgain();
    void hide(bool flag);
    // Asks the Java side to reload the page; loading until the load ends.
    void reloadWebView();

    // Written under "ls.kv_<install identifier>.<key>"; queued while a page loads.
    void setLocalStorageItem(const std::string& key, const std::string& value);
    void clearWebStorageData();

    // The Java side is about to load the URL: false when it was an application call, which the
    // page must not load. Only URLs of the application scheme reach handleURL.
    bool shouldStartLoadURL(const char* url);
    // The end of a page load: the items queued while it loaded are written, newest first.
    void didFinishLoad();
    void didFailLoadWithError(long errorCode);
    // Asks the server for the player's status again, so the models hold the new nickname.
    void didChangeNickName();
    // A web timer expired: WebTimer::timeout on the main thread.
    void timeoutWebTimer(const std::string& key);
    static WebViewErrorType getErrorType(long errorCode);

    // True when the URL called an application function. The base tells the delegate.
    virtual bool handleURL(const std::string& url);

    // The Java side's settings and sound requests; ids are those of the sound master.
    virtual void setBgmEnabled(bool enabled);
    virtual void setSeEnabled(bool enabled);
    virtual void setVoiceEnabled(bool enabled);
    // The kind is the notification type, also its settings key.
    virtual void setLocalNotificationEnabled(bool enabled, const std::string& kind);
    virtual bool getLocalNotificationEnabled(const std::string& kind);
    virtual void changeVoiceVolume(int volume);
    // Changes nothing: the music follows its on/off switch only.
    virtual void changeBgmVolume(int volume);
    // 0 to 100.
    virtual void changeSeVolume(int volume);
    virtual void playBgm(int soundId);
    virtual void stopBgm();
    virtual void fadeOutBgm();
    virtual void playSe(int soundId);
    virtual void stopSe();
    virtual void stopAllVoice();
    virtual bool getIsNowLoading() const { return _isNowLoading; }

    static void openURLWithBrowser(const std::string& url);
    static void sendMail(const std::string& text);
    static void copyTextToClipboard(const std::string& text);
    static void setTutorialId(int id);

    // The query's pieces after the first "?" (up to a second one), undecoded; empty pieces are
    // dropped, and a URL without a query gives nothing.
    static Params getParams(const std::string& url);

private:
    struct StorageItem {
        std::string key;
        std::string value;
    };

    bool _isNowLoading = false;
    WebViewDelegate* _delegate = nullptr;
    std::string _url;
    engine::Rect _rect;
    long _tag = 0;
    bool _isShow = false;
    std::vector<StorageItem> _pendingStorageItems;
};
