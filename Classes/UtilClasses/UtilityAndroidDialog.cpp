#include "UtilityAndroidDialog.h"

#include "UtilityAndroid.h"
#include "jni/JniHelper.h"

namespace {
constexpr const char* kClass = UtilityAndroid::CLASS_NAME;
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
