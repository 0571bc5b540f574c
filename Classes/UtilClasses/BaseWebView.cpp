/*
 * Registers the process's web view over the whole window and answers application URLs. The
 * function name found in the query decides whether the view hides first; the whole URL then goes
 * to ApplicationFunctionHandler, whose answer is returned.
 */
#include "BaseWebView.h"

#include <algorithm>
#include <iterator>

#include "ApplicationFunctionHandler.h"
#include "UrlConfig.h"
#include "engine/Director.h"

namespace {

// The functions before which the web view is hidden ("loginbonus" runs nothing).
constexpr const char* kHideList[] = {"top",      "character",   "loginbonus", "story",      "calendar",
                                     "vslesson", "fieldlesson", "gacha",      "collection", "handoffsetting"};

} // namespace

void BaseWebView::initialize() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    auto* webView = new BaseWebView();
    webView->init(UrlConfig::getInstance()->getJsUrl(), engine::Rect(0, 0, window.width, window.height));
    WebView::setWebView(webView);
}

bool BaseWebView::handleURL(const std::string& url) {
    if (url.find(APPLICATION_SCHEME) == std::string::npos) return false;
    const ApplicationFunctionHandler::Params params = ApplicationFunctionHandler::getParams(url);
    if (params.empty()) return false;
    // Stays empty when no pair is keyed "func". An empty name matches nothing in kHideList, so the
    // view is left as it is and the URL is still handed on.
    std::string name;
    for (const auto& pair : params) {
        if (pair.size() >= 2 && pair[0] == "func") {
            name = pair[1];
            break;
        }
    }
    if (std::find(std::begin(kHideList), std::end(kHideList), name) != std::end(kHideList)) hide(true);
    return ApplicationFunctionHandler::handleURL(url);
}
