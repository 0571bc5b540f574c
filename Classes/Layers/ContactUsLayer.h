#pragma once

// The contact form: the shared web view on the given address under a title header, over the
// title, whose buttons wait until its back button. Main thread.

#include <string>

#include "BaseClasses/BaseLayerMain.h"
#include "BaseClasses/TitleHeaderDelegate.h"

class TitleLayer;
class WebView;

class ContactUsLayer : public BaseLayerMain, public TitleHeaderDelegate {
public:
    static constexpr const char* TITLE = "お問い合わせ";

    static ContactUsLayer* create(const std::string& url, TitleLayer* titleLayer);

    using BaseLayerMain::init;
    virtual bool init(const std::string& url, TitleLayer* titleLayer);
    // The title's buttons work again, the theme plays, the web view goes back to the home page,
    // hidden, and the layer goes.
    void touchedOnBackButtonForTitleHeader() override;

private:
    WebView* _webView = nullptr;       // the shared one
    TitleLayer* _titleLayer = nullptr; // not owned: the top screen's child below this one
};
