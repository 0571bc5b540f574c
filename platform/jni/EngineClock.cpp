// The native half of the Java stand-ins' clock (org.brivel.nativeengine.EngineClock): a wait
// rung by a one-shot timer of the engine's scheduler, so what a stand-in times (a voice's
// length) follows the engine's clock as everything else does.

#include <jni.h>

#include <memory>

#include "engine/Director.h"
#include "engine/MainThread.h"
#include "engine/Scheduler.h"
#include "jni/JniHelper.h"

namespace {

constexpr const char* kWaitClass = "org/brivel/nativeengine/EngineClock$Wait";

// Rings the wait once: when the timer fires, or when whatever held it is dropped unrun (no
// engine, or the engine ended first), so that no Java thread waits for a clock that is gone.
// A wait dropped is told apart from one whose time passed: what the Java side does at the end
// of a timed wait (a movie reporting its end) belongs to the engine that timed it.
class Ringer {
public:
    Ringer(JNIEnv* env, jobject wait) : _wait(env, wait) {}
    ~Ringer() { ring("drop"); }
    Ringer(const Ringer&) = delete;
    Ringer& operator=(const Ringer&) = delete;

    void ring(const char* method = "ring") {
        if (!_wait) return;
        engine::JniHelper::callMethod(_wait.get(), kWaitClass, method, "()V");
        _wait.reset();
    }

private:
    engine::JniGlobalRef _wait;
};

} // namespace

extern "C" JNIEXPORT void JNICALL Java_org_brivel_nativeengine_EngineClock_ringAfter(JNIEnv* env, jclass,
                                                                                     jdouble seconds, jobject wait) {
    if (!wait) return;
    auto ringer = std::make_shared<Ringer>(env, wait);
    const float delay = seconds > 0 ? static_cast<float>(seconds) : 0.0f;
    engine::postToMainThread([ringer, delay] {
        engine::Director::getInstance()->getScheduler()->scheduleOnce([ringer](float) { ringer->ring(); }, ringer.get(),
                                                                      delay, "EngineClock.ring");
    });
}
