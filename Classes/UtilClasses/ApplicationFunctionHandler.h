#pragma once

// The native functions that web pages call by loading "application://" URLs: the query is
// split at "&" and "=", each part percent-decoded, the pair "func" names the function (the last
// one wins) and the other pairs are its arguments, in query order. Handlers that change the
// screen, start a story or show a dialog post their work to the main thread once more, so it
// runs after the URL has been handled. Main thread; no instances.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class ApplicationFunctionHandler {
public:
    // One inner list per piece of the query: its decoded "="-separated parts.
    using Params = std::vector<std::vector<std::string>>;
    using AppFunction = std::function<void(const Params&)>;

    // The functions by name.
    static const std::unordered_map<std::string, AppFunction> appFuncs;

    ApplicationFunctionHandler() = delete;

    // True when a function ran. Nothing runs unless a SceneMain is the running scene.
    static bool handleURL(const std::string& url);
    // The pieces as WebView::getParams splits them, every part decoded.
    static Params getParams(const std::string& url);
    // The whole URL, query included, to the Java side's mail composer.
    static void sendMail(const std::string& url);

    // The handlers take the arguments handleURL gives them: every pair a key and a value.
    static void openURLWithBrowser(const Params& args);
    static void reviewReminder(const Params& args);
    static void copyTextToClipboard(const Params& args);
    static void transitionLayerTop(const Params& args);
    static void transitionLayerSSEffect(const Params& args);
    static void transitionLayerCharaSelect(const Params& args);
    static void transitionLayerStory(const Params& args);
    static void transitionLayerHandoff(const Params& args);
    static void onHandoffSuccess(const Params& args);
    static void showDialog(const Params& args);
    static void transitionLayerCalendar(const Params& args);
    static void transitionLayerVsLesson(const Params& args);
    static void transitionLayerFieldLesson(const Params& args);
    static void transitionLayerGacha(const Params& args);
    static void transitionLayerCollection(const Params& args);
    static void setLocalNotification(const Params& args);
};
