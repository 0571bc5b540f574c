/*
 * Starts a call on a named Java thread and keeps a handle through which native code can poll it,
 * wait for it and read its error or result. The Java class JavaThreads does the threading; each
 * method here passes the stored run object to one of its static methods. A call that could not
 * start has no run object, and every method then answers from the native side without entering
 * Java. A C++ closure travels the same way, as a number holding its address.
 */
#include "JavaThreadCall.h"

#include <memory>

namespace bnetest {

using engine::JniHelper;
using engine::JniLocalRef;

namespace {

constexpr const char* kThreads = "org/brivel/nativeengine/JavaThreads";
constexpr const char* kRunSig = "(Lorg/brivel/nativeengine/JavaThreads$Run;)";

} // namespace

JavaThreadCall JavaThreadCall::start(const std::string& threadName, const std::string& className,
                                     const std::string& methodName, const std::vector<JavaValue>& args,
                                     jobject target) {
    JavaThreadCall call;
    JNIEnv* env = JniHelper::getEnv();
    if (!env) {
        call._startError = "no JVM";
        return call;
    }
    // The array starts out full of nulls and takes the boxed arguments one by one. Without
    // arguments Java still gets an array, of length zero.
    JniLocalRef<jobjectArray> array(
        env, env->NewObjectArray(static_cast<jsize>(args.size()), JniHelper::findClass("java/lang/Object"), nullptr));
    for (size_t i = 0; i < args.size(); ++i) {
        JniLocalRef<jobject> boxed = toJava(env, args[i]);
        env->SetObjectArrayElement(array.get(), static_cast<jsize>(i), boxed.get());
    }
    auto run = JniHelper::callStaticMethod<JniLocalRef<jobject>>(
        kThreads, "start",
        "(Ljava/lang/String;Ljava/lang/Object;Ljava/lang/String;Ljava/lang/String;[Ljava/lang/Object;)"
        "Lorg/brivel/nativeengine/JavaThreads$Run;",
        threadName, target, className, methodName, array);
    if (!run) {
        call._startError = "could not start " + className + "." + methodName + " (see the engine log)";
        return call;
    }
    // A local reference is tied to this thread and its current native frame; the global one lets
    // the handle be kept and used later.
    call._run = engine::JniGlobalRef(env, run.get());
    return call;
}

bool JavaThreadCall::done() const {
    // A call that did not start counts as done, so a polling loop ends; error() then gives the
    // reason.
    if (!_run) return true;
    // The signature is the shared parameter part plus the return type, here "Z" for boolean.
    return JniHelper::callStaticMethod<bool>(kThreads, "isDone", (std::string(kRunSig) + "Z").c_str(), _run);
}

void JavaThreadCall::wait() const {
    if (_run) JniHelper::callStaticMethod(kThreads, "await", (std::string(kRunSig) + "V").c_str(), _run);
}

std::string JavaThreadCall::error() const {
    if (!_run) return _startError;
    return JniHelper::callStaticMethod<std::string>(kThreads, "error",
                                                    (std::string(kRunSig) + "Ljava/lang/String;").c_str(), _run);
}

JavaValue JavaThreadCall::result() const {
    // An empty value also stands for a call that did not start, so ask error() first.
    if (!_run) return std::monostate{};
    JNIEnv* env = JniHelper::getEnv();
    auto r = JniHelper::callStaticMethod<JniLocalRef<jobject>>(
        kThreads, "result", (std::string(kRunSig) + "Ljava/lang/Object;").c_str(), _run);
    return fromJava(env, r.get());
}

JavaThreadCall runOnJavaThread(const std::string& threadName, std::function<void()> fn) {
    // Handed to Java as its address; the native method runs and deletes it.
    auto closure = std::make_unique<std::function<void()>>(std::move(fn));
    // Widened to 64 bits so that it fits a Java long whatever the pointer size.
    auto address = static_cast<int64_t>(reinterpret_cast<intptr_t>(closure.get()));
    JavaThreadCall call = JavaThreadCall::start(threadName, "org/brivel/nativeengine/NativeProbe", "run", {address});
    // If the start failed, the unique_ptr keeps the closure and deletes it here. After a
    // successful start the Java thread may already have run and deleted it, so the pointer is
    // given up without being followed.
    if (call._run) static_cast<void>(closure.release()); // Java owns it now
    return call;
}

} // namespace bnetest
