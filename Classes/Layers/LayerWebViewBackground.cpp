/*
 * Binds a web route to the one shared web view: the base is set up first, then the view gets the
 * page's address and a rectangle from the origin over the visible size.
 */
#include "LayerWebViewBackground.h"

#include "UtilClasses/Print.h"
#include "UtilClasses/WebView.h"
#include "engine/Director.h"

LayerWebViewBackground* LayerWebViewBackground::createWithURL(const std::string& url, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerWebViewBackground>(
        [&](LayerWebViewBackground* layer) { return layer->initWithURL(url, scene); });
}

bool LayerWebViewBackground::initWithURL(const std::string& url, SceneMain* scene) {
    if (!BaseLayerWebView::initWithURL(url, scene)) return false;
    _webView = WebView::getWebView();
    if (!_webView) {
        Print::error("%s / WebView がありません: %s", __PRETTY_FUNCTION__, url.c_str());
        // Still a success: creation goes on with _webView null.
        return true;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    _webView->setURL(url);
    _webView->setRect(engine::Rect(0, 0, visible.width, visible.height));
    return true;
}
