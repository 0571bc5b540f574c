/*
 * Ties the visibility of a web view to the screen's switch hooks and to load errors. The pointer
 * _webView starts null and is not assigned here, so each use tests it first.
 */
#include "BaseLayerWebView.h"

#include "Layers/GlobalMenu.h"
#include "Layers/LayerWebViewError.h"
#include "UtilClasses/WebView.h"

bool BaseLayerWebView::initWithURL(const std::string& url, SceneMain* scene) {
    if (!BaseLayerMain::initWithParentScene(scene)) return false;
    _url = url;
    return true;
}

void BaseLayerWebView::transitionLayerAnimationWillStart(bool arriving) {
    // The base runs first: when leaving it disables the menu buttons, and when arriving the code
    // below enables them.
    BaseLayerMain::transitionLayerAnimationWillStart(arriving);
    if (arriving) {
        GlobalMenu::getInstance()->changeEnableOfAllButtons(true);
        if (_webView) _webView->show(true, false);
    } else if (_webView) {
        _webView->hide(true);
    }
}

void BaseLayerWebView::didFinishTransitionLayer(bool arriving) {
    BaseLayerMain::didFinishTransitionLayer(arriving);
    if (arriving && _webView) _webView->show(false, false);
}

void BaseLayerWebView::didFinishLoadURLWithAppFunction(WebView*, const Params& params) {
    if (!params.empty()) handleAppFunction(params);
}

void BaseLayerWebView::webViewDidFailLoadWithError(WebViewErrorType) {
    if (_webView) _webView->hide(false);
    // The error screen is this screen's child, so its reload never outlives the screen.
    LayerWebViewError* error = LayerWebViewError::createWithReloadProcess(
        [this] {
            if (_webView) _webView->showAgain();
        },
        true);
    if (error) addChild(error, 0);
}

// The parameters are ignored here; an override can act on them.
void BaseLayerWebView::handleAppFunction(const Params&) {
    if (_webView) _webView->handleURL(_url);
}
