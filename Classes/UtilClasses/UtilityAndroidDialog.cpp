#include "UtilityAndroidDialog.h"

#include "jni/JniHelper.h"

namespace {
constexpr const char* kClass = "org/brivel/nativeengine/UtilityAndroid";
constexpr const char* kThreeTexts = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
} // namespace

void UtilityAndroidDialog::showDialog(const std::string& title, const std::string& message, const std::string& button) {
    engine::JniHelper::callStaticMethod(kClass, "showDialog", kThreeTexts, title, message, button);
}

void UtilityAndroidDialog::showRetryDialog(const std::string& title, const std::string& message,
                                           const std::string& retry) {
    engine::JniHelper::callStaticMethod(kClass, "showRetryDialog", kThreeTexts, title, message, retry);
}

void UtilityAndroidDialog::showRetryAndCancelDialog(const std::string& title, const std::string& message,
                                                    const std::string& cancel, const std::string& retry) {
    engine::JniHelper::callStaticMethod(kClass, "showRetryAndCancelDialog",
                                        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                        title, message, cancel, retry);
}
