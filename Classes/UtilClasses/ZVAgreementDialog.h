#pragma once
// The voice-use agreement dialog of the Java side. The callback stays here, in a locked
// registry, under an opaque id that crosses to Java in its place: the Java side's answer
// (AppActivity.nativeAgreementCallback, on a Java thread) takes it out and runs it once on the
// main thread. A stale, repeated or unknown id finds nothing and does nothing.

#include <cstdint>
#include <functional>
#include <memory>

class ZVAgreementDialog {
public:
    using Callback = std::function<void(bool agreed)>;

    ZVAgreementDialog() = delete;

    // Main thread. Without the Java method the callback is dropped unrun.
    static void showAgreementDialog(std::unique_ptr<Callback> callback);

    // The callback registered under id, taken out; null for 0 or an id not (or no longer)
    // registered. Any thread.
    static std::unique_ptr<Callback> takeCallback(int64_t id);
};
