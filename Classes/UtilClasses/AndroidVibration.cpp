/*
 * Hands vibration requests to static Java methods, casting each number to the exact width its JNI
 * signature names.
 */
#include "AndroidVibration.h"

#include <cstdint>
#include <vector>

#include "UtilityAndroid.h"
#include "jni/JniHelper.h"

using engine::JniHelper;

namespace {
constexpr int kPatternLength = 4;
} // namespace

void AndroidVibration::vibrateJNI(long long milliseconds) {
    JniHelper::callStaticMethod(UtilityAndroid::CLASS_NAME, "vibrate", "(J)V", static_cast<int64_t>(milliseconds));
}

// The pointer carries no length, so four readable values are a precondition; null makes no call.
void AndroidVibration::vibrateWithPatternJNI(const long long* pattern, int repeat) {
    if (!pattern) return;
    // The int64_t elements match the long array, [J, in the signature.
    const std::vector<int64_t> values(pattern, pattern + kPatternLength);
    JniHelper::callStaticMethod(UtilityAndroid::CLASS_NAME, "vibrateWithPattern", "([JI)V", values,
                                static_cast<int32_t>(repeat));
}

void AndroidVibration::cancelVibrateJNI() {
    JniHelper::callStaticMethod(UtilityAndroid::CLASS_NAME, "cancelVibrate", "()V");
}
