#include "Vibration.h"

#include "AndroidVibration.h"

namespace {
constexpr long long kVibrationMilliseconds = 450;
} // namespace

void Vibration::vibrate() { AndroidVibration::vibrateJNI(kVibrationMilliseconds); }
