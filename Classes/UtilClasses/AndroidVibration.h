#pragma once
// The vibration calls of the Java utility class; each does nothing when Java lacks its method.

class AndroidVibration {
public:
    AndroidVibration() = delete;

    static void vibrateJNI(long long milliseconds);
    // pattern: exactly 4 values, copied into a Java long array.
    static void vibrateWithPatternJNI(const long long* pattern, int repeat);
    static void cancelVibrateJNI();
};
