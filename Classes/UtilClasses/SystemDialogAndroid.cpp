#include "SystemDialogAndroid.h"

#include <jni.h>

#include <algorithm>
#include <vector>

#include "Print.h"
#include "SystemDialog.h"
#include "UtilityAndroidDialog.h"
#include "engine/MainThread.h"

namespace {

// Shown and not yet answered, the latest last; each holds one reference.
std::vector<SystemDialogAndroid*>& shownDialogs() {
    static auto* dialogs = new std::vector<SystemDialogAndroid*>();
    return *dialogs;
}

} // namespace

SystemDialogAndroid* SystemDialogAndroid::create(const std::string& title, const std::string& message, int layout) {
    return engine::createAutoreleased<SystemDialogAndroid>(title, message, layout, std::string(), std::string());
}

SystemDialogAndroid* SystemDialogAndroid::create(const std::string& title, const std::string& message,
                                                 const std::string& retryLabel, const std::string& cancelLabel) {
    return engine::createAutoreleased<SystemDialogAndroid>(title, message, SystemDialog::BUTTON_CUSTOM, retryLabel,
                                                           cancelLabel);
}

bool SystemDialogAndroid::init(const std::string& title, const std::string& message, int layout,
                               const std::string& retryLabel, const std::string& cancelLabel) {
    _title = title;
    _message = message;
    _layout = layout;
    _retryLabel = retryLabel;
    _cancelLabel = cancelLabel;
    return true;
}

bool SystemDialogAndroid::show() {
    ENGINE_ASSERT_MAIN_THREAD();
    switch (_layout) {
    case SystemDialog::BUTTON_OK: UtilityAndroidDialog::showDialog(_title, _message, "OK"); break;
    case SystemDialog::BUTTON_RETRY: UtilityAndroidDialog::showRetryDialog(_title, _message, "重試"); break;
    case SystemDialog::BUTTON_CANCEL_RETRY:
        UtilityAndroidDialog::showRetryAndCancelDialog(_title, _message, "取消", "重試");
        break;
    case SystemDialog::BUTTON_CUSTOM:
        UtilityAndroidDialog::showRetryAndCancelDialog(_title, _message, _cancelLabel, _retryLabel);
        break;
    default: Print::error("%s / 不明なボタンの種類: %d", __PRETTY_FUNCTION__, _layout); return false;
    }
    retain();
    shownDialogs().push_back(this);
    return true;
}

void SystemDialogAndroid::callback(int index) {
    ENGINE_ASSERT_MAIN_THREAD();
    auto& shown = shownDialogs();
    auto it = std::find(shown.rbegin(), shown.rend(), this);
    bool wasShown = it != shown.rend();
    if (wasShown) shown.erase(std::next(it).base());
    // A copy: the callback may end the dialog that owns this one.
    Callback callback = _callback;
    if (callback) callback(index);
    if (wasShown) autorelease();
}

SystemDialogAndroid* SystemDialogAndroid::getDialog() {
    auto& shown = shownDialogs();
    return shown.empty() ? nullptr : shown.back();
}

void SystemDialogAndroid::reportButton(int index) {
    SystemDialogAndroid* dialog = getDialog();
    if (!dialog) {
        Print::error("%s / 表示中のダイアログがありません: %d", __PRETTY_FUNCTION__, index);
        return;
    }
    dialog->callback(index);
}

// UtilityAndroid.onDialogButton, on the Java side's thread: the dialogs and their callbacks
// (requests, screen changes) belong to the main thread.
extern "C" JNIEXPORT void JNICALL Java_org_brivel_nativeengine_UtilityAndroid_onDialogButton(JNIEnv*, jclass,
                                                                                             jint button) {
    int index = static_cast<int>(button);
    engine::postToMainThread([index] { SystemDialogAndroid::reportButton(index); });
}
