#pragma once

// The one web view of the process: a WebView that answers the pages' "application://" calls.
// It hides itself before the functions that change the screen and hands the URL to
// ApplicationFunctionHandler. Main thread.

#include <string>

#include "WebView.h"

class BaseWebView : public WebView {
public:
    // Creates the web view on the web base over the whole window and registers it. A web view
    // registered earlier is replaced, not deleted: screens may still hold it.
    static void initialize();

    // True when a function ran.
    bool handleURL(const std::string& url) override;
};
