#pragma once

// The base of the screens that show a page of the shared web view: it knows the page of the
// screen and the web view (not owned), shows the web view while the screen comes in and hides
// it when the screen leaves, and, as a web-view delegate, answers a failed load with the error
// screen. Main thread.

#include <string>
#include <vector>

#include "BaseClasses/BaseLayerMain.h"
#include "UtilClasses/WebViewDelegate.h"

class WebView;

class BaseLayerWebView : public BaseLayerMain, public WebViewDelegate {
public:
    using Params = std::vector<std::vector<std::string>>;

    // The screen base's initialisation; the URL is stored when it succeeds.
    virtual bool initWithURL(const std::string& url, SceneMain* scene);

    // Coming in: the global menu's buttons on and the web view shown; leaving: the web view
    // hidden.
    void transitionLayerAnimationWillStart(bool arriving) override;
    // Coming in: the web view shown once more.
    void didFinishTransitionLayer(bool arriving) override;

    // Non-empty parameters go to handleAppFunction.
    void didFinishLoadURLWithAppFunction(WebView* webView, const Params& params) override;
    // Hides the web view and puts the error screen over this one; its reload shows the page again.
    void webViewDidFailLoadWithError(WebViewErrorType type) override;
    // Hands this screen's URL to the web view's handleURL.
    virtual void handleAppFunction(const Params& params);

    const std::string& getURL() const { return _url; }
    WebView* getWebView() const { return _webView; }

protected:
    std::string _url;
    WebView* _webView = nullptr;
};
