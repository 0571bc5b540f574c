#pragma once

// The library's model of the one native web view that every web page shares; the Java side
// owns the view itself. Here: the registry of the current web view, its loading state, and the
// page's local storage, whose writes wait while a page loads. Main thread.

#include <string>
#include <vector>

class WebView {
public:
    static void setWebView(WebView* webView);
    // Null until a web view is registered.
    static WebView* getWebView();
    static bool isExist();

    WebView() = default;
    virtual ~WebView() = default;

    void setTag(long tag) { _tag = tag; }
    // The number by which the Java side knows the web view.
    long getTag() const { return _tag; }
    virtual bool getIsNowLoading() const { return _isNowLoading; }

    // Asks the Java side to reload the page; loading until the load ends.
    void reloadWebView();
    // The end of a page load: the items queued while it loaded are written, newest first.
    void didFinishLoad();

    // Written under "ls.kv_<install identifier>.<key>"; queued while a page loads.
    void setLocalStorageItem(const std::string& key, const std::string& value);

private:
    struct StorageItem {
        std::string key;
        std::string value;
    };

    bool _isNowLoading = false;
    long _tag = 0;
    std::vector<StorageItem> _pendingStorageItems;
};
