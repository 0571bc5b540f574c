#include "WebViewAndroidManager.h"

#include <cstdint>

#include "WebView.h"
#include "jni/JniHelper.h"

using engine::JniHelper;
using engine::JniLocalRef;

namespace {

constexpr const char* kActivity = "org/brivel/nativeengine/AppActivity";

JniLocalRef<jobject> activity() {
    return JniHelper::callStaticMethod<JniLocalRef<jobject>>(kActivity, "getInstance",
                                                             "()Lorg/brivel/nativeengine/AppActivity;");
}

} // namespace

void WebViewAndroidManager::reloadWebView(WebView* webView) {
    JniHelper::callMethod(activity().get(), kActivity, "reloadWebView", "(J)V",
                          static_cast<int64_t>(webView->getTag()));
}

void WebViewAndroidManager::setStorageItem(WebView* webView, const std::string& storageKey, const std::string& value) {
    JniHelper::callMethod(activity().get(), kActivity, "setLocalStorageItem",
                          "(JLjava/lang/String;Ljava/lang/String;)V", static_cast<int64_t>(webView->getTag()),
                          storageKey, value);
}
