/*
 * Shows a web page under a title header by borrowing the shared web view, and gives it back when
 * the header's back button is pressed. init lays out the header first, because its height decides
 * how much room the page gets.
 */
#include "ContactUsLayer.h"

#include "BaseClasses/TitleHeader.h"
#include "Layers/LayerTop.h"
#include "Layers/TitleLayer.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/UrlConfig.h"
#include "UtilClasses/WebView.h"

ContactUsLayer* ContactUsLayer::create(const std::string& url, TitleLayer* titleLayer) {
    return engine::createAutoreleased<ContactUsLayer>(url, titleLayer);
}

bool ContactUsLayer::init(const std::string& url, TitleLayer* titleLayer) {
    if (!BaseLayer::init()) return false;
    _titleLayer = titleLayer;
    setColor(engine::Color3B(130, 205, 221));
    TitleHeader* header = TitleHeader::create(TITLE, this);
    float headerHeight = 0;
    if (header) {
        header->setPosition(engine::Vec2::ZERO);
        addChild(header, 0);
        headerHeight = header->getTitleHeaderSize().height;
    }
    _webView = WebView::getWebView();
    if (_webView) {
        const engine::Size size = getContentSize();
        _webView->setURL(url);
        // Without a header, headerHeight is still 0 and the page takes the layer's full height.
        _webView->setRect(engine::Rect(0, 0, size.width, size.height - headerHeight));
        _webView->show(false, false);
    }
    return true;
}

void ContactUsLayer::touchedOnBackButtonForTitleHeader() {
    if (_titleLayer) _titleLayer->enableButtons(true);
    SoundManager::getInstance()->playBgmWithFilePath(LayerTop::THEME_MUSIC, 0, 1);
    if (_webView) {
        _webView->setURL(UrlConfig::getInstance()->getJsUrl() + "#mypage");
        _webView->hide(false);
    }
    // The back button's own touch is still under way: this layer lives to the end of the frame.
    retain();
    removeFromParent();
    // Pairs with the retain above; a plain release here could destroy the layer while its own
    // method is still running.
    autorelease();
}
