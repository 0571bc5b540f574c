#pragma once

// The one observer of the shared web view: the frame's loading layer, which waits for the page
// behind it. Main thread.

#include <string>
#include <vector>

class WebView;

// How a page load failed, from the Java web view's error code.
enum WebViewErrorType : int {
    WEBVIEW_ERROR_OTHER = 0,
    WEBVIEW_ERROR_BAD_URL = 1, // the Android web view's -12
    WEBVIEW_ERROR_TIMEOUT = 2, // its -8
};

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;

    // A page asked for an application function; params as WebView::getParams gives them.
    virtual void didFinishLoadURLWithAppFunction(WebView*, const std::vector<std::vector<std::string>>&) {}
    virtual void didHideWebView() {}
    virtual void webViewDidFinishLoad() {}
    virtual void webViewDidFailLoadWithError(WebViewErrorType) {}
};
