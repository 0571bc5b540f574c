#include "JvmTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>

#include "jni/JniHelper.h"
#include "jni/JvmLauncher.h"

namespace bnetest {

namespace {

struct Output {
    std::mutex mutex;
    std::vector<std::string> lines;
};

Output& output() {
    static auto* o = new Output;
    return *o;
}

// NativeProbe.run: the closure runJavaThread handed over, run on the calling Java thread.
void JNICALL probeRun(JNIEnv*, jclass, jlong closure) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): Java holds the closure as its address.
    auto* fn = reinterpret_cast<std::function<void()>*>(static_cast<intptr_t>(closure));
    if (!fn) return;
    (*fn)();
    delete fn;
}

// The JVM is never destroyed while its threads run, and libjvm's own static destructors free
// what its threads still read (the checked JVM's signal watcher reads its saved handlers, and
// once aborted with "Using JNIEnv in non-Java thread" at exit). A binary that started it ends
// right after the test report, before any static destructor, as an Android app is killed.
void endBeforeDestructors() {
    std::fflush(nullptr);
    std::_Exit(::testing::UnitTest::GetInstance()->Passed() ? EXIT_SUCCESS : EXIT_FAILURE);
}

bool start() {
    engine::JvmOptions options;
    options.options = {"-Xcheck:jni", "-XX:+UseSerialGC", "-Xmx256m", "-XX:-UsePerfData"};
    options.output = [](const std::string& line) {
        std::fprintf(stderr, "jvm: %s\n", line.c_str());
        auto& o = output();
        std::lock_guard<std::mutex> lock(o.mutex);
        o.lines.push_back(line);
    };
    if (!engine::JvmLauncher::start(options)) return false;
    JNIEnv* env = engine::JniHelper::getEnv();
    jclass probe = engine::JniHelper::findClass("org/brivel/nativeengine/NativeProbe");
    if (!env || !probe) return false;
    JNINativeMethod run{const_cast<char*>("run"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&probeRun)};
    if (env->RegisterNatives(probe, &run, 1) != JNI_OK) {
        engine::JniHelper::clearException(env, "RegisterNatives");
        return false;
    }
    // Registered after libjvm was loaded, so it runs before libjvm's destructors.
    std::atexit(endBeforeDestructors);
    return true;
}

} // namespace

bool ensureJvm() {
    static const bool running = start();
    return running;
}

std::vector<std::string> jvmOutput() {
    auto& o = output();
    std::lock_guard<std::mutex> lock(o.mutex);
    return o.lines;
}

void JvmTest::SetUp() {
    EngineTest::SetUp();
    ASSERT_TRUE(ensureJvm()) << "the test JVM did not start";
    StandIns::reset();
    acceptJvmOutput();
}

void JvmTest::TearDown() {
    if (engine::JniHelper::getJavaVM()) {
        JNIEnv* env = engine::JniHelper::getEnv();
        EXPECT_FALSE(env && env->ExceptionCheck()) << "a Java exception was left pending";
        if (env) env->ExceptionClear();
        for (const auto& line : jvmOutputOfTest()) ADD_FAILURE() << "the JVM printed: " << line;
        StandIns::reset();
    }
    EngineTest::TearDown();
}

std::vector<std::string> JvmTest::jvmOutputOfTest() const {
    auto all = jvmOutput();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(_outputMark, all.size())), all.end()};
}

void JvmTest::acceptJvmOutput() { _outputMark = jvmOutput().size(); }

} // namespace bnetest
