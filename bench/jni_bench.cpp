// The JNI helper against bare JNI, on the same JVM: a static call with a string in and out
// (bare: class and method ids cached, modified UTF-8 through NewStringUTF/GetStringUTFChars;
// helper: lookup on every call, exact UTF-16 conversion), and string conversion alone.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "jni/JniHelper.h"
#include "jni/JvmLauncher.h"

using engine::JniHelper;

namespace {

// Measures bare JNI and JniHelper on the same two texts, one short and ASCII, one long and
// Chinese. Each benchmark calls env() before its loop, so the JVM is started once and its start is
// not timed. The descriptor selects String.valueOf(Object), which returns a string argument
// itself, leaving mainly call and conversion costs.
constexpr const char* kValueOf = "(Ljava/lang/Object;)Ljava/lang/String;";

const std::string kAscii = "NativeEngine0123";
// Six characters repeated 100 times make 600, at three UTF-8 bytes each 1,800 bytes. Such
// characters have the same bytes in modified UTF-8, so the bare side can pass the text to
// NewStringUTF directly.
const std::string kCjk = [] {
    std::string s;
    for (int i = 0; i < 100; ++i) s += "發生連線錯誤";
    return s;
}();

// The pointer is cached by the first call, and a JNIEnv is valid only on its own thread, so the
// benchmarks have to stay on that thread. Without a JVM the process ends at once, skipping
// destructors.
JNIEnv* env() {
    static JNIEnv* e = [] {
        if (!engine::JvmLauncher::start()) {
            std::fprintf(stderr, "no JVM\n");
            std::_Exit(1);
        }
        return JniHelper::getEnv();
    }();
    return e;
}

std::string bareToString(JNIEnv* e, jstring s) {
    const char* chars = e->GetStringUTFChars(s, nullptr);
    // The length is in modified UTF-8 bytes, not characters, and the copy is made before the
    // buffer is released.
    std::string out(chars, static_cast<size_t>(e->GetStringUTFLength(s)));
    e->ReleaseStringUTFChars(s, chars);
    return out;
}

void BM_BareStaticStringCall(benchmark::State& state, const std::string& text) {
    JNIEnv* e = env();
    jclass c = JniHelper::findClass("java/lang/String");
    jmethodID m = e->GetStaticMethodID(c, "valueOf", kValueOf);
    for (auto _ : state) {
        jstring arg = e->NewStringUTF(text.c_str());
        auto r = static_cast<jstring>(e->CallStaticObjectMethod(c, m, arg));
        std::string out = bareToString(e, r);
        // The loop never returns to Java, which would free local references, so without these
        // deletes they would pile up with every iteration.
        e->DeleteLocalRef(r);
        e->DeleteLocalRef(arg);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK_CAPTURE(BM_BareStaticStringCall, ascii16, kAscii);
BENCHMARK_CAPTURE(BM_BareStaticStringCall, cjk600, kCjk);

void BM_HelperStaticStringCall(benchmark::State& state, const std::string& text) {
    // Called only to have the JVM running; the helper is not passed the environment here.
    env();
    for (auto _ : state) {
        auto out = JniHelper::callStaticMethod<std::string>("java/lang/String", "valueOf", kValueOf, text);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK_CAPTURE(BM_HelperStaticStringCall, ascii16, kAscii);
BENCHMARK_CAPTURE(BM_HelperStaticStringCall, cjk600, kCjk);

void BM_BareStringRoundTrip(benchmark::State& state, const std::string& text) {
    JNIEnv* e = env();
    for (auto _ : state) {
        jstring s = e->NewStringUTF(text.c_str());
        std::string out = bareToString(e, s);
        e->DeleteLocalRef(s);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK_CAPTURE(BM_BareStringRoundTrip, ascii16, kAscii);
BENCHMARK_CAPTURE(BM_BareStringRoundTrip, cjk600, kCjk);

void BM_HelperStringRoundTrip(benchmark::State& state, const std::string& text) {
    JNIEnv* e = env();
    for (auto _ : state) {
        auto s = JniHelper::newString(e, text);
        std::string out = JniHelper::toStdString(e, s.get());
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK_CAPTURE(BM_HelperStringRoundTrip, ascii16, kAscii);
BENCHMARK_CAPTURE(BM_HelperStringRoundTrip, cjk600, kCjk);

// Times the lookup alone, which indicates how much of the helper's static call goes into finding
// the class and the method.
void BM_HelperStaticMethodLookup(benchmark::State& state) {
    env();
    for (auto _ : state) {
        engine::JniMethodInfo info;
        benchmark::DoNotOptimize(JniHelper::getStaticMethodInfo(info, "java/lang/String", "valueOf", kValueOf));
    }
}
BENCHMARK(BM_HelperStaticMethodLookup);

} // namespace
