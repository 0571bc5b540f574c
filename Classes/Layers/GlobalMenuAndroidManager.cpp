/*
 * Forwards each menu operation to the activity method of the same purpose by name and JNI
 * signature. A signature must match both the Java declaration and the C++ arguments passed with
 * it.
 */
#include "GlobalMenuAndroidManager.h"

#include <cstdint>

#include "UtilClasses/AppActivityAndroid.h"
#include "engine/Director.h"

void GlobalMenuAndroidManager::show() {
    const engine::Size& frame = engine::Director::getInstance()->getFrameSize();
    // The frame size is held as floats, and "(II)V" takes two Java ints, so fractions are cut off:
    // 1079.6 is passed as 1079.
    AppActivityAndroid::callMethod("showGlobalMenu", "(II)V", static_cast<int32_t>(frame.width),
                                   static_cast<int32_t>(frame.height));
}

void GlobalMenuAndroidManager::hide() { AppActivityAndroid::callMethod("hideGlobalMenu", "()V"); }

void GlobalMenuAndroidManager::changeEnableOfAllButtons(bool enable) {
    AppActivityAndroid::callMethod("changeEnableOfAllButtons", "(Z)V", enable);
}

void GlobalMenuAndroidManager::changeEnableOfSpecifiedButtons(int buttons) {
    AppActivityAndroid::callMethod("changeEnableOfSpecifiedButtons", "(I)V", static_cast<int32_t>(buttons));
}

void GlobalMenuAndroidManager::showIconOfDurningEvent() {
    AppActivityAndroid::callMethod("showIconOfDurningEvent", "()V");
}

void GlobalMenuAndroidManager::hideIconOfDurningEvent() {
    AppActivityAndroid::callMethod("hideIconOfDurningEvent", "()V");
}
