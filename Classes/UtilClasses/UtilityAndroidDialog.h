#pragma once

// The Java side's dialog calls (statics of the application's UtilityAndroid class). The
// pressed button comes back through the export UtilityAndroid.onDialogButton.

#include <string>

class UtilityAndroidDialog {
public:
    UtilityAndroidDialog() = delete;

    static void showDialog(const std::string& title, const std::string& message, const std::string& button);
    static void showRetryDialog(const std::string& title, const std::string& message, const std::string& retry);
    static void showRetryAndCancelDialog(const std::string& title, const std::string& message,
                                         const std::string& cancel, const std::string& retry);
};
