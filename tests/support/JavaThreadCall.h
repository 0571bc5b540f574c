#pragma once
// A method, typically a native export, called on a new Java thread as the phone's Java side
// calls the library from its own threads. Needs the test JVM (JvmTest).

#include <functional>
#include <string>
#include <vector>

#include "JavaValue.h"

namespace bnetest {

class JavaThreadCall {
public:
    // Starts className.methodName(args) (a static method, or one of target) on a new Java
    // thread called threadName. A call that cannot start is done at once, with its error.
    static JavaThreadCall start(const std::string& threadName, const std::string& className,
                                const std::string& methodName, const std::vector<JavaValue>& args = {},
                                jobject target = nullptr);

    bool done() const;
    // Blocks until the Java thread has ended (the main thread's queue does not run meanwhile).
    void wait() const;
    // The exception the call ended with, as text; "" when it ended normally.
    std::string error() const;
    JavaValue result() const;

private:
    friend JavaThreadCall runOnJavaThread(const std::string& threadName, std::function<void()> fn);
    engine::JniGlobalRef _run;
    std::string _startError;
};

// Runs fn inside a real native method (NativeProbe.run) on a new Java thread.
JavaThreadCall runOnJavaThread(const std::string& threadName, std::function<void()> fn);

} // namespace bnetest
