/*
 * Brings up a Java VM for a native process and hands it to JniHelper. start loads libjvm with
 * dlopen, adopts a VM that already exists in the process or creates one, and then caches the class
 * loader. Its two statics, under one lock, make a failed try final. vmPrint is given to the VM as
 * its print hook and shares the Output object with start, which has to install the sink before the
 * VM is created, because the VM may print while it starts.
 */
#include "jni/JvmLauncher.h"

#include <dlfcn.h>
#include <jni.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/Log.h"
#include "jni/JniHelper.h"

#ifndef BNE_LIBJVM_PATH
#define BNE_LIBJVM_PATH "libjvm.so"
#endif
#ifndef BNE_JAVA_CLASS_PATH
#define BNE_JAVA_CLASS_PATH ""
#endif

namespace engine {

namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVMs = jint (*)(JavaVM**, jsize, jsize*);

// The mutex guards both fields below: partial holds text still waiting for its newline, and an
// empty sink means the engine log.
struct Output {
    std::mutex mutex;
    std::string partial;
    std::function<void(const std::string&)> sink;
};

// Never destroyed: JVM threads may print while the process exits.
Output& output() {
    static auto* o = new Output;
    return *o;
}

// The JVM's own printing comes here in pieces; whole lines go on to the sink, in order.
jint JNICALL vmPrint(FILE*, const char* format, va_list args) {
    std::string text = formatV(format, args);
    auto& o = output();
    // Held while the sink runs, so lines from several threads stay in order. A sink must not make
    // the JVM print on the same thread, because this mutex is not recursive.
    std::lock_guard<std::mutex> lock(o.mutex);
    o.partial += text;
    size_t start = 0;
    // With "ab\ncd" in partial, "ab" goes out, start becomes 3 and the erase below leaves "cd" to
    // be joined with the next piece.
    for (size_t nl; (nl = o.partial.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::string line = o.partial.substr(start, nl - start);
        if (o.sink) {
            o.sink(line);
        } else {
            emitLine(LogSink::Engine, ANDROID_LOG_INFO, "jvm", std::move(line));
        }
    }
    o.partial.erase(0, start);
    // The hook stands in for vfprintf, so it reports the number of characters it took.
    return static_cast<jint>(text.size());
}

// A variable that is set but empty counts as unset.
std::string envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// Asks the loader which file holds vmPrint, which gives the folder of the binary this code is
// linked into: /opt/app/libx.so gives /opt/app. A name without a slash gives ".", and a failed
// lookup gives an empty string, for which start passes no library path.
std::string libraryFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&vmPrint), &info) || !info.dli_fname) return {};
    std::string path = info.dli_fname;
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

bool JvmLauncher::start(const JvmOptions& options) {
    static std::mutex mutex;
    static bool failed = false;
    std::lock_guard<std::mutex> lock(mutex);
    // Asked before the failed flag, so a VM that was registered by other means after a failed
    // start still counts.
    if (JniHelper::getJavaVM()) return true;
    if (failed) return false;
    // Set in advance so that each early return below leaves it set; only the two successful paths
    // clear it.
    failed = true;

    std::string libjvm = envOr("BNE_LIBJVM", BNE_LIBJVM_PATH);
    // The handle is not closed, since a running VM executes code from this library. RTLD_GLOBAL
    // lets libraries loaded later resolve symbols against it.
    void* handle = dlopen(libjvm.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        log("JvmLauncher: no JVM: %s", dlerror());
        return false;
    }
    auto create = reinterpret_cast<CreateJavaVM>(dlsym(handle, "JNI_CreateJavaVM"));
    auto created = reinterpret_cast<GetCreatedJavaVMs>(dlsym(handle, "JNI_GetCreatedJavaVMs"));
    if (!create || !created) {
        log("JvmLauncher: no JVM: %s lacks the invocation interface", libjvm.c_str());
        return false;
    }
    JavaVM* vm = nullptr;
    jsize count = 0;
    // On this path the options go unused: class path, library path and sink are applied only to a
    // VM created below.
    if (created(&vm, 1, &count) == JNI_OK && count > 0) {
        // Someone in the process made one already; there can be only one.
        JniHelper::setJavaVM(vm);
        failed = false;
        JniHelper::cacheClassLoader(JniHelper::getEnv());
        return true;
    }

    std::string classPath =
        options.classPath.empty() ? envOr("BNE_JAVA_CLASS_PATH", BNE_JAVA_CLASS_PATH) : options.classPath;
    struct stat st {};
    // A path with ':' is a list and is not checked. A missing single entry is only logged, and the
    // start goes on.
    if (classPath.find(':') == std::string::npos && stat(classPath.c_str(), &st) != 0) {
        log("JvmLauncher: the class path %s does not exist; the Java stand-ins will be missing", classPath.c_str());
    }
    std::string libraryPath = options.libraryPath.empty() ? libraryFolder() : options.libraryPath;
    {
        std::lock_guard<std::mutex> outputLock(output().mutex);
        output().sink = options.output;
    }

    std::vector<std::string> texts = {"-Djava.class.path=" + classPath};
    if (!libraryPath.empty()) texts.push_back("-Djava.library.path=" + libraryPath);
    texts.insert(texts.end(), options.options.begin(), options.options.end());
    std::vector<JavaVMOption> vmOptions;
    vmOptions.reserve(texts.size() + 1);
    // Each option points into a string of texts, so texts must not change from here until create
    // returns.
    for (auto& t : texts) vmOptions.push_back({t.data(), nullptr});
    // The invocation interface takes the print hook as an option named vfprintf, with the function
    // in extraInfo.
    vmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&vmPrint)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes the creation fail, which also uses up the one try.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    jint result = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (result != JNI_OK) {
        log("JvmLauncher: the JVM did not start (JNI_CreateJavaVM returned %d)", static_cast<int>(result));
        return false;
    }
    failed = false;
    JniHelper::setJavaVM(vm);
    JniHelper::cacheClassLoader(env);
    return true;
}

std::string JvmLauncher::version() {
    if (!JniHelper::getJavaVM()) return {};
    auto property = [](const char* key) {
        return JniHelper::callStaticMethod<std::string>("java/lang/System", "getProperty",
                                                        "(Ljava/lang/String;)Ljava/lang/String;", key);
    };
    return property("java.vm.name") + " " + property("java.vm.version");
}

} // namespace engine
