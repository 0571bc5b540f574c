#pragma once
// Starts the one JVM of the process for a test binary or the desktop host; on the phone Java
// starts it and JNI_OnLoad hands it over. libjvm is loaded at run time, so a program that
// never starts a JVM runs without one, and every JNI lookup then reports the method missing.

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct JvmOptions {
    // Empty: $BNE_JAVA_CLASS_PATH, else the jar of the Java stand-ins of this build.
    std::string classPath;
    // Empty: the folder libnativeengine was loaded from, so that System.loadLibrary finds it.
    std::string libraryPath;
    // Further JVM options, e.g. "-Xcheck:jni".
    std::vector<std::string> options;
    // Each line the JVM prints itself (its warnings, checked-JNI reports); default: the engine log.
    std::function<void(const std::string& line)> output;
};

class JvmLauncher {
public:
    // True when a JVM runs: started now, earlier, or by Java. Only the first start's options
    // count; a JVM that failed to start is not tried again (a process gets one try).
    static bool start(const JvmOptions& options = {});
    // "<java.vm.name> <java.vm.version>" of the running JVM, or "" without one.
    static std::string version();
};

} // namespace engine
