/*
 * Drives the Java class Recorder from C++: tests program answers or failures under a key, then
 * read back the calls recorded under it. Values cross through toJava and fromJava, except in the
 * two Utf16 methods, which pass raw UTF-16 units. Programming must come before the code under test
 * makes its call, and reset clears the state between tests.
 */
#include "StandIns.h"

#include <gtest/gtest.h>

namespace bnetest {

using engine::JniHelper;
using engine::JniLocalRef;

namespace {

constexpr const char* kRecorder = "org/brivel/nativeengine/Recorder";
constexpr const char* kCall = "org/brivel/nativeengine/Recorder$Call";

// Without a JVM the test is marked as failed and null is returned, so callers must check it and
// give back an empty result.
JNIEnv* env() {
    JNIEnv* e = JniHelper::getEnv();
    EXPECT_NE(e, nullptr) << "the stand-ins need the test JVM";
    return e;
}

// The Recorder.Call objects of the key.
JniLocalRef<jobjectArray> callObjects(JNIEnv* e, const std::string& key) {
    auto calls = JniHelper::callStaticMethod<JniLocalRef<jobject>>(
        kRecorder, "calls", "(Ljava/lang/String;)[Lorg/brivel/nativeengine/Recorder$Call;", key);
    // The static call returns a plain jobject; release moves the reference into a wrapper of the
    // array type.
    return {e, static_cast<jobjectArray>(calls.release())};
}

// Works for object fields only, since it reads with GetObjectField. The type is the JNI signature
// and has to match the Java declaration exactly, or GetFieldID finds nothing and leaves an
// exception pending.
JniLocalRef<jobject> field(JNIEnv* e, jobject call, const char* name, const char* type) {
    jfieldID id = e->GetFieldID(JniHelper::findClass(kCall), name, type);
    return {e, e->GetObjectField(call, id)};
}

} // namespace

void StandIns::answer(const std::string& key, const JavaValue& value) {
    JNIEnv* e = env();
    if (!e) return;
    // A monostate becomes null here, so null itself can be programmed as the answer.
    JniLocalRef<jobject> boxed = toJava(e, value);
    JniHelper::callStaticMethod(kRecorder, "program", "(Ljava/lang/String;Ljava/lang/Object;)V", key, boxed);
}

void StandIns::answerUtf16(const std::string& key, const std::u16string& text) {
    JNIEnv* e = env();
    if (!e) return;
    // NewString takes units and a length, so a zero unit or a lone surrogate such as 0xD83D
    // arrives unchanged. JNI's modified UTF-8 differs from standard UTF-8 in just such cases.
    JniLocalRef<jstring> s(e,
                           e->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size())));
    JniHelper::callStaticMethod(kRecorder, "program", "(Ljava/lang/String;Ljava/lang/Object;)V", key, s);
}

void StandIns::fail(const std::string& key, const std::string& message) {
    JniHelper::callStaticMethod(kRecorder, "programFailure", "(Ljava/lang/String;Ljava/lang/String;)V", key, message);
}

void StandIns::reset() { JniHelper::callStaticMethod(kRecorder, "reset", "()V"); }

std::vector<JavaCall> StandIns::calls(const std::string& key) {
    std::vector<JavaCall> result;
    JNIEnv* e = env();
    if (!e) return result;
    JniLocalRef<jobjectArray> calls = callObjects(e, key);
    if (!calls) return result;
    jsize n = e->GetArrayLength(calls.get());
    for (jsize i = 0; i < n; ++i) {
        // The references made in the loops are held by wrappers scoped to one round, so local
        // references do not pile up with the number of calls, which checked JNI would report.
        JniLocalRef<jobject> call(e, e->GetObjectArrayElement(calls.get(), i));
        JavaCall c;
        JniLocalRef<jobject> thread = field(e, call.get(), "thread", "Ljava/lang/String;");
        c.thread = JniHelper::toStdString(e, static_cast<jstring>(thread.get()));
        JniLocalRef<jobject> args = field(e, call.get(), "args", "[Ljava/lang/Object;");
        jsize argc = e->GetArrayLength(static_cast<jobjectArray>(args.get()));
        for (jsize k = 0; k < argc; ++k) {
            JniLocalRef<jobject> arg(e, e->GetObjectArrayElement(static_cast<jobjectArray>(args.get()), k));
            c.args.push_back(fromJava(e, arg.get()));
        }
        result.push_back(std::move(c));
    }
    return result;
}

std::u16string StandIns::argumentUtf16(const std::string& key, size_t call, size_t arg) {
    JNIEnv* e = env();
    if (!e) return {};
    JniLocalRef<jobjectArray> calls = callObjects(e, key);
    // Indexes start at 0: with two recorded calls, call 2 is refused. The test fails with a
    // message instead of reading past the array.
    if (!calls || call >= static_cast<size_t>(e->GetArrayLength(calls.get()))) {
        ADD_FAILURE() << key << " has no call " << call;
        return {};
    }
    JniLocalRef<jobject> c(e, e->GetObjectArrayElement(calls.get(), static_cast<jsize>(call)));
    JniLocalRef<jobject> args = field(e, c.get(), "args", "[Ljava/lang/Object;");
    auto array = static_cast<jobjectArray>(args.get());
    if (arg >= static_cast<size_t>(e->GetArrayLength(array))) {
        ADD_FAILURE() << key << " call " << call << " has no argument " << arg;
        return {};
    }
    // The cast is not checked, so the argument has to be a Java String or null.
    JniLocalRef<jstring> s(e, static_cast<jstring>(e->GetObjectArrayElement(array, static_cast<jsize>(arg))));
    // A null argument gives the same empty text as an empty string; use calls to tell them apart,
    // where null reads as monostate.
    if (!s) return {};
    // GetStringLength counts UTF-16 units, not characters, so an emoji outside the basic plane
    // takes two. GetStringRegion copies exactly that many into the buffer and leaves nothing to
    // release.
    std::u16string units(static_cast<size_t>(e->GetStringLength(s.get())), u'\0');
    e->GetStringRegion(s.get(), 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    return units;
}

} // namespace bnetest
