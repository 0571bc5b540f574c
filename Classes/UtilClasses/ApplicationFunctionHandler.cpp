/*
 * Turns URLs of the application's scheme into native actions. handleURL splits the URL into
 * decoded pairs, takes the function name out of them, finds the handler in a static table and
 * passes it the remaining pairs. Handlers that change the screen translate the pairs into layer
 * arguments and post the change to a later main-thread pass, where the running scene is looked up
 * again; the others call the platform or the notification manager directly. A true result means
 * that a handler ran, not that its work succeeded.
 */
#include "ApplicationFunctionHandler.h"

#include <climits>
#include <cstdlib>
#include <utility>

#include "Layers/SceneMain.h"
#include "LocalNotificationData.h"
#include "LocalNotificationManager.h"
#include "Models/Story/Story.h"
#include "Models/Story/StoryController.h"
#include "StrUtils.h"
#include "SystemDialog.h"
#include "UtilityAndroid.h"
#include "WebView.h"
#include "engine/MainThread.h"
#include "engine/Value.h"

#ifndef BNE_STORE_PACKAGE_ID
// Used only when the build does not define the package id itself; reviewReminder appends it to the
// store link.
#define BNE_STORE_PACKAGE_ID ""
#endif

using engine::Value;
using engine::ValueMap;
using Params = ApplicationFunctionHandler::Params;

namespace {

constexpr const char* kFunctionKey = "func";
constexpr const char* kMailto = "mailto";
constexpr const char* kStoreLink = "market://details?id=";

constexpr int kTitleLayerType = 1;
constexpr int kGachaLayerType = 141;
constexpr int kCharaSelectLayerType = 242;
constexpr int kHandoffLayerType = 331;
constexpr int kCalendarLayerType = 332;
constexpr int kSSEffectLayerType = 333;
constexpr int kVsLessonLayerType = 334;
constexpr int kFieldLessonLayerType = 335;
constexpr int kCollectionLayerType = 336;
// Marks a story link without a chapter_id; a link that gives -1 itself is treated the same.
constexpr int kNoChapter = -1;

// The value of the first or the last pair of the key; empty when there is none.
std::string firstValue(const Params& args, const char* key) {
    // Indexing pair[1] unchecked, here and in the handlers, relies on handleURL having dropped
    // pairs with fewer than two parts.
    for (const auto& pair : args)
        if (pair[0] == key) return pair[1];
    return "";
}

// For the pairs text=a and text=b this gives b, where firstValue gives a.
std::string lastValue(const Params& args, const char* key) {
    std::string value;
    for (const auto& pair : args)
        if (pair[0] == key) value = pair[1];
    return value;
}

// The leading decimal digits after optional white space and a sign; 0 when there are none.
// Out of range, the nearest int.
int toInt(const std::string& text) {
    // "12abc" gives 12 and "3000000000" gives 2147483647. Where long is as narrow as int, strtol
    // does the clamping itself and the two tests below never hold.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Runs the step on the main thread's next pass, with the running SceneMain; nothing without one.
void postToScene(std::function<void(SceneMain*)> step) {
    // The step runs after the caller has returned, so it must capture by value. The scene is
    // looked up inside the closure because the one running now may be gone by then.
    engine::postToMainThread([step = std::move(step)] {
        if (SceneMain* scene = SceneMain::getRunningSceneMain()) step(scene);
    });
}

void postReplaceAsRoot(int layerType, const ValueMap& args = {}) {
    // The arguments are copied into the closure, as callers pass local maps.
    postToScene([layerType, args](SceneMain* scene) {
        scene->replaceLayerAsRootLayer(layerType, args, true, SceneMain::TRANSITION_FADE_OUT);
    });
}

// The pairs of the keys copied as strings under the same keys, a later pair replacing an
// earlier one.
ValueMap copyStrings(const Params& args, std::initializer_list<const char*> keys) {
    // A key without a pair gets no entry, so the layer can tell a missing value from an empty one.
    ValueMap out;
    for (const auto& pair : args)
        for (const char* key : keys)
            if (pair[0] == key) out[key] = Value(pair[1]);
    return out;
}

} // namespace

// Names are matched exactly, including case: "Reminder" has a capital, the others start small.
// "mailto" is not listed because handleURL deals with it before the lookup.
const std::unordered_map<std::string, ApplicationFunctionHandler::AppFunction> ApplicationFunctionHandler::appFuncs = {
    {"browser", &ApplicationFunctionHandler::openURLWithBrowser},
    {"Reminder", &ApplicationFunctionHandler::reviewReminder},
    {"copy", &ApplicationFunctionHandler::copyTextToClipboard},
    {"top", &ApplicationFunctionHandler::transitionLayerTop},
    {"playSS", &ApplicationFunctionHandler::transitionLayerSSEffect},
    {"character", &ApplicationFunctionHandler::transitionLayerCharaSelect},
    {"story", &ApplicationFunctionHandler::transitionLayerStory},
    {"handoffsetting", &ApplicationFunctionHandler::transitionLayerHandoff},
    {"handoffsuccess", &ApplicationFunctionHandler::onHandoffSuccess},
    {"dialog", &ApplicationFunctionHandler::showDialog},
    {"calendar", &ApplicationFunctionHandler::transitionLayerCalendar},
    {"vslesson", &ApplicationFunctionHandler::transitionLayerVsLesson},
    {"fieldlesson", &ApplicationFunctionHandler::transitionLayerFieldLesson},
    {"gacha", &ApplicationFunctionHandler::transitionLayerGacha},
    {"collection", &ApplicationFunctionHandler::transitionLayerCollection},
    {"localnotification", &ApplicationFunctionHandler::setLocalNotification},
};

Params ApplicationFunctionHandler::getParams(const std::string& url) {
    Params params = WebView::getParams(url);
    // Decoding after the split keeps an encoded separator such as %26 inside its value.
    for (auto& pair : params)
        for (std::string& part : pair) part = StrUtils::urlDecode(part);
    return params;
}

// False, with nothing done, for a URL without the scheme or without pairs, when no SceneMain is
// running, or for a function name not in the table.
bool ApplicationFunctionHandler::handleURL(const std::string& url) {
    if (url.find(WebView::APPLICATION_SCHEME) == std::string::npos) return false;
    const Params params = getParams(url);
    if (params.empty()) return false;
    if (!SceneMain::getRunningSceneMain()) return false;

    std::string name;
    Params args;
    // The pairs func=story and chapter_id=12 give the name "story" and one argument pair. Of
    // several func pairs the last one names the function, and none of them reaches the handler.
    for (const auto& pair : params) {
        if (pair.size() < 2) continue;
        if (pair[0] == kFunctionKey)
            name = pair[1];
        else
            args.push_back(pair);
    }
    // Mail gets the URL as it came, not the decoded pairs, and so cannot go through the table,
    // whose handlers take pairs.
    if (name == kMailto) {
        sendMail(url);
        return true;
    }
    // A URL without a func pair leaves the name empty, which matches no entry.
    auto function = appFuncs.find(name);
    if (function == appFuncs.end()) return false;
    function->second(args);
    return true;
}

void ApplicationFunctionHandler::sendMail(const std::string& url) { UtilityAndroid::sendMail(url); }

void ApplicationFunctionHandler::openURLWithBrowser(const Params& args) {
    UtilityAndroid::openURLWithBrowser(firstValue(args, "callback_url"));
}

void ApplicationFunctionHandler::reviewReminder(const Params&) {
    UtilityAndroid::openURLWithBrowser(std::string(kStoreLink) + BNE_STORE_PACKAGE_ID);
}

void ApplicationFunctionHandler::copyTextToClipboard(const Params& args) {
    UtilityAndroid::copyToClipboard(firstValue(args, "text"));
}

void ApplicationFunctionHandler::transitionLayerTop(const Params&) { postReplaceAsRoot(kTitleLayerType); }

// Parameters are renamed to the layer's own keys. The callback URL is wrapped in a map of its own,
// as the arguments for the screen that follows. Only "1" allows skipping; any other value stores
// false, and without the pair the key is left out.
void ApplicationFunctionHandler::transitionLayerSSEffect(const Params& args) {
    ValueMap screen;
    for (const auto& pair : args) {
        if (pair[0] == "ss_cd") screen["sprite_studio_code"] = Value(pair[1]);
        if (pair[0] == "callback_url") screen["callback_args"] = Value(ValueMap{{"url", Value(pair[1])}});
        if (pair[0] == "is_allow_skip") screen["is_allow_skip"] = Value(pair[1] == "1");
    }
    // Afterwards the screen returns to the web page of "callback_args".
    screen["callback_layer_type"] = Value(0);
    postReplaceAsRoot(kSSEffectLayerType, screen);
}

void ApplicationFunctionHandler::transitionLayerCharaSelect(const Params&) { postReplaceAsRoot(kCharaSelectLayerType); }

void ApplicationFunctionHandler::transitionLayerStory(const Params& args) {
    Story::Type type = Story::TYPE_NORMAL;
    int chapterId = kNoChapter;
    int ticketId = 0;
    int charaMstId = -1;
    std::string callbackUrl;
    for (const auto& pair : args) {
        const std::string& value = pair[1];
        // Only a single digit from 1 to 4 is cast to the enum: "3" gives type 3, while "5" or "12"
        // leave the type as it was.
        if (pair[0] == "type" && value.size() == 1 && value[0] >= '1' && value[0] <= '4')
            type = static_cast<Story::Type>(value[0] - '0');
        else if (pair[0] == "chapter_id")
            chapterId = toInt(value);
        else if (pair[0] == "ticket_id")
            ticketId = toInt(value);
        else if (pair[0] == "chara_mst_id")
            charaMstId = toInt(value);
        else if (pair[0] == "callback_url")
            callbackUrl = value;
    }
    // Without a chapter nothing is posted, yet handleURL still returns true.
    if (chapterId == kNoChapter) return;
    // The scene goes unused, but postToScene still makes a running SceneMain the condition for
    // loading the story. The values are copied because the locals are gone by then.
    postToScene([=](SceneMain*) {
        StoryController::getInstance()->loadStory(type, charaMstId, chapterId, ticketId, callbackUrl, true);
    });
}

void ApplicationFunctionHandler::transitionLayerHandoff(const Params&) {
    // Pushed onto the scene, unlike the layers that postReplaceAsRoot puts in as the new root.
    postToScene([](SceneMain* scene) { scene->pushLayer(kHandoffLayerType, true, SceneMain::TRANSITION_FADE_OUT); });
}

void ApplicationFunctionHandler::onHandoffSuccess(const Params&) { postReplaceAsRoot(kTitleLayerType); }

void ApplicationFunctionHandler::showDialog(const Params& args) {
    const std::string title = lastValue(args, "title");
    const std::string text = lastValue(args, "text");
    // Both strings are copied into the step. The cancel callback captures nothing, so it does not
    // depend on this closure, and it posts the change of layer instead of making it inside the
    // dialog's own callback.
    postToScene([title, text](SceneMain*) {
        SystemDialog* dialog = SystemDialog::create(title, text, SystemDialog::BUTTON_OK);
        if (!dialog) return;
        // The OK button takes the player back to the title screen.
        dialog->setCancelCallback([] { postReplaceAsRoot(kTitleLayerType); });
        dialog->show();
    });
}

void ApplicationFunctionHandler::transitionLayerCalendar(const Params& args) {
    ValueMap screen;
    for (const auto& pair : args) {
        // Any other mode adds no entry rather than a false one.
        if (pair[0] == "mode" && pair[1] == "collection") screen["collection"] = Value(true);
        if (pair[0] == "chara_mst_id") screen["char_cd"] = Value(pair[1]);
    }
    postReplaceAsRoot(kCalendarLayerType, screen);
}

void ApplicationFunctionHandler::transitionLayerVsLesson(const Params& args) {
    ValueMap screen = copyStrings(args, {"my_main", "rival_main", "my_avater_url", "rival_avater_url", "callback_url"});
    for (const auto& pair : args) {
        // The word "none" is stored as an empty code, while an absent pair leaves the key out.
        // These two keys are kept out of copyStrings above because of this conversion.
        if (pair[0] == "my_sub" || pair[0] == "rival_sub") screen[pair[0]] = Value(pair[1] == "none" ? "" : pair[1]);
        // Stored as a number, so text without leading digits becomes 0.
        if (pair[0] == "result") screen["result"] = Value(toInt(pair[1]));
    }
    postReplaceAsRoot(kVsLessonLayerType, screen);
}

void ApplicationFunctionHandler::transitionLayerFieldLesson(const Params& args) {
    postReplaceAsRoot(kFieldLessonLayerType,
                      copyStrings(args, {"my_main", "my_avater_url", "anime_id", "callback_url"}));
}

void ApplicationFunctionHandler::transitionLayerGacha(const Params& args) {
    ValueMap screen;
    for (const auto& pair : args) {
        if (pair[0] != "rarity") continue;
        engine::ValueVector rarity;
        // "3-4-5" becomes the list 3, 4, 5, and the empty piece in "3--5" is skipped instead of
        // being read as 0. A second rarity pair replaces the list; it does not extend it.
        for (const std::string& piece : StrUtils::split(pair[1], '-'))
            if (!piece.empty()) rarity.push_back(Value(toInt(piece)));
        screen["rarity"] = Value(rarity);
    }
    postReplaceAsRoot(kGachaLayerType, screen);
}

void ApplicationFunctionHandler::transitionLayerCollection(const Params& args) {
    ValueMap screen;
    for (const auto& pair : args)
        if (pair[0] == "category") screen["targetCategoryType"] = Value(pair[1]);
    postReplaceAsRoot(kCollectionLayerType, screen);
}

// Runs at once, without waiting for a main-thread pass.
void ApplicationFunctionHandler::setLocalNotification(const Params& args) {
    if (args.empty()) return;
    LocalNotificationData* data = LocalNotificationData::create(args);
    if (!data) return;
    LocalNotificationManager* manager = LocalNotificationManager::getInstance();
    // Cancelling first replaces an earlier notification of the same type. It does not depend on
    // the next call, so the earlier one goes even if the new one is not set.
    manager->cancelLocalNotification(data->getType());
    manager->setLocalNotificationIfEnabled(data);
    // Must stay last, as data is read by both manager calls above.
    data->suicide();
}
