/*
 * Carries calls from C++ into Java: it finds the thread's JNI environment, resolves classes and
 * methods, converts arguments and results, and turns Java exceptions into log lines and failure
 * returns. A call runs in two steps: _begin checks the C++ types against the JNI signature and
 * resolves the method, then _finish checks object arguments and invokes it. Both rely on one
 * process-wide cache of classes, method ids and the application's class loader, guarded by a mutex
 * that is released before Java code can run. The loader is normally cached from JNI_OnLoad, so
 * that threads started natively can find application classes later.
 */
#include "jni/JniHelper.h"

#include <pthread.h>

#include <atomic>
#include <climits>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "engine/Log.h"
#include "jni/Utf16.h"

namespace engine {

namespace {

// A class of the application that every build of the Java side has; its loader is the one
// that sees the application's classes from native threads too.
constexpr const char* kAnchorClass = "org/brivel/nativeengine/UtilityAndroid";

// Null until setJavaVM has run; until then getEnv gives null, and lookups and calls are refused
// with a log line.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches, when the thread ends, a thread that getEnv attached.
struct Attachment {
    // Stays null on a thread that Java itself attached, so the destructor leaves that thread
    // alone. Detaching a thread with Java frames still on it is not allowed.
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment t_attachment;

// Transparent, together with std::equal_to<>, so the class map can be searched with a string_view
// and a cache hit builds no std::string.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// A method of a class by name and signature, static or not. Ids stay valid on every thread for
// as long as the class is loaded, which its global reference makes the life of the process.
struct MemberKey {
    std::string name;
    std::string signature;
    bool isStatic;
};
// The borrowed form of MemberKey, used for searching. It points into the caller's strings, so it
// must not outlive them and is not what the map stores.
struct MemberView {
    std::string_view name;
    std::string_view signature;
    bool isStatic;
};
struct MemberHash {
    using is_transparent = void;
    size_t operator()(const MemberView& k) const noexcept {
        size_t h = std::hash<std::string_view>{}(k.name);
        // The mix depends on order, so swapping name and signature generally gives another hash.
        // The static flag goes in last, as a static and an instance method are looked up through
        // different JNI functions and are separate entries.
        h ^= std::hash<std::string_view>{}(k.signature) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h ^ static_cast<size_t>(k.isStatic);
    }
    size_t operator()(const MemberKey& k) const noexcept {
        // Goes through the view's hash because a stored key and a view of the same text must hash
        // alike, or a search by view would miss entries that are there.
        return (*this)(MemberView{k.name, k.signature, k.isStatic});
    }
};
struct MemberEqual {
    using is_transparent = void;
    static MemberView view(const MemberKey& k) { return {k.name, k.signature, k.isStatic}; }
    static MemberView view(const MemberView& k) { return k; }
    template <class A, class B> bool operator()(const A& a, const B& b) const noexcept {
        // Either side may be a key or a view; both are reduced to views, so the four combinations
        // share one comparison. The flag is compared first, being cheapest.
        MemberView x = view(a), y = view(b);
        return x.isStatic == y.isStatic && x.name == y.name && x.signature == y.signature;
    }
};

struct MethodEntry {
    jmethodID id;
    // The C++ types of the last call found to fit the signature (an array of static storage,
    // one per form of call), so that the next such call need not parse the signature again.
    const JniType* fits = nullptr;
};

struct ClassEntry {
    // Owned by the cache. Once an entry is in the map its reference is not deleted, which is why
    // findClass and lookup can hand it out without a new reference and callers must not delete it.
    jclass ref; // global
    // The ids found in it, dropped with it.
    std::unordered_map<MemberKey, MethodEntry, MemberHash, MemberEqual> methods;
};

// The mutex guards every other member. The loader and loadClass are set together under it, so a
// reader that copies both under the lock and sees a loader also has the method id to use with it.
struct ClassCache {
    std::mutex mutex;
    std::unordered_map<std::string, ClassEntry, StringHash, std::equal_to<>> classes;
    jobject loader = nullptr; // global ref
    jmethodID loadClass = nullptr;
};

// Never destroyed: JVM threads may still call in while the process exits.
ClassCache& cache() {
    static auto* c = new ClassCache;
    return *c;
}

// The pending exception's text; clears it.
std::string describeAndClear(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before anything else is asked of the object: GetObjectClass, GetMethodID and the
    // toString call below are not allowed while an exception is pending. The local reference taken
    // above keeps the exception alive.
    env->ExceptionClear();
    if (!thrown) return {};
    JniLocalRef<jthrowable> t(env, thrown);
    std::string text = "(no description)";
    JniLocalRef<jclass> c(env, env->GetObjectClass(t.get()));
    jmethodID toString = env->GetMethodID(c.get(), "toString", "()Ljava/lang/String;");
    if (!toString) {
        env->ExceptionClear();
        return text;
    }
    JniLocalRef<jstring> s(env, static_cast<jstring>(env->CallObjectMethod(t.get(), toString)));
    // toString is Java code and may throw in its turn. That second exception is dropped and the
    // placeholder text returned, so this function leaves nothing pending either way.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    } else if (s) {
        text = JniHelper::toStdString(env, s.get());
    }
    return text;
}

// One field descriptor of a signature, starting at pos (moved past it); empty when malformed.
std::string_view nextDescriptor(std::string_view sig, size_t& pos) {
    size_t start = pos;
    while (pos < sig.size() && sig[pos] == '[') ++pos;
    // An empty view means failure, as a valid descriptor has at least one character. On failure
    // pos may already have moved past some '[', so callers stop at the first empty result.
    if (pos >= sig.size()) return {};
    char c = sig[pos];
    if (c == 'L') {
        size_t end = sig.find(';', pos);
        // Rejects a class name with no closing ';' and the empty name "L;".
        if (end == std::string_view::npos || end == pos + 1) return {};
        for (size_t i = pos + 1; i < end; ++i) {
            // These characters cannot occur in a class name written with slashes. A '.' usually
            // means a dotted Java name, as in "Ljava.lang.String;"; a bracket means the search for
            // ';' ran into a later part of the signature.
            if (sig[i] == '.' || sig[i] == '[' || sig[i] == '(' || sig[i] == ')') return {};
        }
        pos = end + 1;
    } else if (std::string_view("ZBCSIJFD").find(c) != std::string_view::npos) {
        ++pos;
    } else {
        // 'V' ends up here too, since void is no field type: it is rejected as an argument and as
        // an array element, and signatureFits handles it separately as a result.
        return {};
    }
    return sig.substr(start, pos - start);
}

// An argument may be declared as a wider type than the one built for it, since Java accepts a
// String where an Object or CharSequence is expected. Primitives must match exactly, because a
// jvalue is a union and the JVM would read the wrong member.
bool argumentFits(JniType type, std::string_view d) {
    switch (type) {
    case JniType::Boolean: return d == "Z";
    case JniType::Int: return d == "I";
    case JniType::Long: return d == "J";
    case JniType::Float: return d == "F";
    case JniType::Double: return d == "D";
    case JniType::String:
        return d == "Ljava/lang/String;" || d == "Ljava/lang/Object;" || d == "Ljava/lang/CharSequence;";
    case JniType::Bytes: return d == "[B" || d == "Ljava/lang/Object;";
    case JniType::Longs: return d == "[J" || d == "Ljava/lang/Object;";
    case JniType::Strings:
        return d == "[Ljava/lang/String;" || d == "[Ljava/lang/CharSequence;" || d == "[Ljava/lang/Object;" ||
               d == "Ljava/lang/Object;";
    // Accepts any class or array here, as the C++ type says no more; _finish compares the actual
    // object with the declared class. Reading d[0] needs a non-empty descriptor, which
    // signatureFits makes sure of.
    case JniType::Object: return d[0] == 'L' || d[0] == '[';
    case JniType::Void: return false;
    }
    return false;
}

// Stricter than for arguments: a result declared as Object could be something other than a string
// or array at run time, yet would be treated as one by its C++ type. So here the declared type
// must be the exact one; primitives and plain objects follow the argument rule.
bool resultFits(JniType type, std::string_view d) {
    switch (type) {
    case JniType::String: return d == "Ljava/lang/String;";
    case JniType::Bytes: return d == "[B";
    case JniType::Longs: return d == "[J";
    case JniType::Strings: return d == "[Ljava/lang/String;";
    case JniType::Void: return d == "V";
    default: return argumentFits(type, d);
    }
}

// Walks the signature beside the C++ types. For "(I[JLjava/lang/String;)V" with Int, Longs and
// String, pos goes 1, 2, 4, 22; index 22 holds ')', and the rest, "V", needs a Void result. Too
// few or too many C++ arguments fail, the first because no ')' is found where expected, the second
// because ')' starts no descriptor.
bool signatureFits(std::string_view sig, const JniType* args, size_t argc, JniType result) {
    if (sig.empty() || sig[0] != '(') return false;
    size_t pos = 1;
    for (size_t k = 0; k < argc; ++k) {
        std::string_view d = nextDescriptor(sig, pos);
        if (d.empty() || !argumentFits(args[k], d)) return false;
    }
    if (pos >= sig.size() || sig[pos] != ')') return false;
    ++pos;
    if (sig.substr(pos) == "V") return result == JniType::Void;
    std::string_view d = nextDescriptor(sig, pos);
    // The position must reach the end of the text, so trailing characters after the result type
    // are refused. A Void result does not fit a method that returns something.
    return !d.empty() && pos == sig.size() && resultFits(result, d);
}

// The descriptor of argument k of a signature that already fitted.
std::string_view argumentDescriptor(std::string_view sig, size_t k) {
    size_t pos = 1;
    std::string_view d;
    // Descriptors vary in length, so argument k is reached by parsing the k before it. Nothing is
    // checked for failure here; the signature must have passed signatureFits with more than k
    // arguments.
    for (size_t i = 0; i <= k; ++i) d = nextDescriptor(sig, pos);
    return d;
}

// For log messages only: "L...;" stands for an object whose class the C++ side does not know and
// is no valid descriptor.
const char* cppDescriptor(JniType type) {
    switch (type) {
    case JniType::Void: return "V";
    case JniType::Boolean: return "Z";
    case JniType::Int: return "I";
    case JniType::Long: return "J";
    case JniType::Float: return "F";
    case JniType::Double: return "D";
    case JniType::String: return "Ljava/lang/String;";
    case JniType::Bytes: return "[B";
    case JniType::Longs: return "[J";
    case JniType::Strings: return "[Ljava/lang/String;";
    case JniType::Object: return "L...;";
    }
    return "?";
}

std::string cppSignature(const JniType* args, size_t argc, JniType result) {
    std::string s = "(";
    for (size_t k = 0; k < argc; ++k) s += cppDescriptor(args[k]);
    return s + ")" + cppDescriptor(result);
}

// The calling thread's UTF-16 buffer, so that a conversion allocates nothing once warm; a
// buffer grown past 64K units is given back.
std::u16string& scratch() {
    thread_local std::u16string units;
    // The check runs at the next use, not when the buffer grows: after a string of 70000 units the
    // memory stays until the thread's next conversion. Every caller shares the same buffer, so its
    // content must be used up before another conversion starts on this thread.
    if (units.capacity() > 65536) std::u16string().swap(units);
    return units;
}

bool isReference(JniType type) {
    return type == JniType::String || type == JniType::Bytes || type == JniType::Longs || type == JniType::Strings ||
           type == JniType::Object;
}

// Passing null to a %s conversion is undefined, and the names being reported may be the very thing
// that is null.
const char* orNone(const char* s) { return s ? s : "(null)"; }

void reportMissing(bool isStatic, const char* className, const char* methodName, const char* signature,
                   const std::string& why) {
    log("JniHelper: method missing: %s%s.%s %s (%s)", isStatic ? "static " : "", orNone(className), orNone(methodName),
        orNone(signature), why.c_str());
}

// Finds the method on env's thread; false, logged, when it is missing.
bool lookup(JNIEnv* env, JniMethodInfo& info, bool isStatic, const char* className, const char* methodName,
            const char* signature) {
    // Must come before the MemberView below, since building a string_view from a null pointer is
    // undefined.
    if (!className || !methodName || !signature) {
        reportMissing(isStatic, className, methodName, signature, "no name");
        return false;
    }
    // A raw JNI caller may have left one; no JNI call is allowed while it is pending.
    if (env->ExceptionCheck()) JniHelper::clearException(env, "a call before this lookup");
    auto& c = cache();
    const MemberView key{methodName, signature, isStatic};
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        auto entry = c.classes.find(std::string_view(className));
        if (entry != c.classes.end()) {
            auto found = entry->second.methods.find(key);
            if (found != entry->second.methods.end()) {
                info.env = env;
                info.classID = entry->second.ref;
                info.methodID = found->second.id;
                return true;
            }
        }
    }
    // Called with the mutex released: findClass locks the same mutex, which is not recursive, and
    // both it and the id lookup can run Java class initializers that call back into native code.
    jclass cls = JniHelper::findClass(className);
    if (!cls) {
        reportMissing(isStatic, className, methodName, signature, "class missing");
        return false;
    }
    jmethodID m =
        isStatic ? env->GetStaticMethodID(cls, methodName, signature) : env->GetMethodID(cls, methodName, signature);
    // A failed id lookup leaves an exception pending; describeAndClear puts its text in the log
    // and clears it. The failure is not cached, so a later call searches again and logs again.
    if (!m || env->ExceptionCheck()) {
        reportMissing(isStatic, className, methodName, signature, describeAndClear(env));
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        auto entry = c.classes.find(std::string_view(className));
        // Another thread may have stored the same method meanwhile; try_emplace then keeps its
        // entry, along with any remembered fit.
        if (entry != c.classes.end())
            entry->second.methods.try_emplace(MemberKey{methodName, signature, isStatic}, MethodEntry{m});
    }
    info.env = env;
    info.classID = cls;
    info.methodID = m;
    return true;
}

// The method of a call whose C++ types were already found to fit its signature; false when it
// is not known so, and the call is to be checked and looked up in full.
bool knownFit(JNIEnv* env, JniMethodInfo& info, bool isStatic, const char* className, const char* methodName,
              const char* signature, const JniType* types) {
    if (!className || !methodName || !signature) return false;
    auto& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    auto entry = c.classes.find(std::string_view(className));
    if (entry == c.classes.end()) return false;
    auto found = entry->second.methods.find(MemberView{methodName, signature, isStatic});
    // Compares addresses, not contents. That is enough because each form of call passes its own
    // static array; another array with equal contents merely takes the full check again.
    if (found == entry->second.methods.end() || found->second.fits != types) return false;
    info.env = env;
    info.classID = entry->second.ref;
    info.methodID = found->second.id;
    return true;
}

// Runs after lookup, which creates the entry this fills in; without one it does nothing. One array
// is kept per method, so two forms of call that alternate on one method replace each other and are
// parsed each time, with the same outcome.
void rememberFit(bool isStatic, const char* className, const char* methodName, const char* signature,
                 const JniType* types) {
    auto& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    auto entry = c.classes.find(std::string_view(className));
    if (entry == c.classes.end()) return;
    auto found = entry->second.methods.find(MemberView{methodName, signature, isStatic});
    if (found != entry->second.methods.end()) found->second.fits = types;
}

} // namespace

// References

JniGlobalRef::JniGlobalRef(JNIEnv* env, jobject object) : _ref(env && object ? env->NewGlobalRef(object) : nullptr) {}

JniGlobalRef& JniGlobalRef::operator=(JniGlobalRef&& other) noexcept {
    // On self-assignment, reset would delete the reference and leave nothing to take over.
    if (this != &other) {
        reset();
        _ref = std::exchange(other._ref, nullptr);
    }
    return *this;
}

void JniGlobalRef::reset() {
    if (!_ref) return;
    // Asks for the current thread's environment, as the last owner may be on another thread than
    // the one that made the reference. That can attach the thread to the JVM. With no JVM the
    // pointer is just forgotten.
    if (JNIEnv* env = JniHelper::getEnv()) env->DeleteGlobalRef(_ref);
    _ref = nullptr;
}

JniLocalFrame::JniLocalFrame(JNIEnv* env, int capacity) : _env(env), _pushed(false) {
    if (!_env) return;
    // A failed push leaves an OutOfMemoryError pending, which is cleared so that the caller may go
    // on making JNI calls, only without a frame of its own.
    _pushed = _env->PushLocalFrame(capacity) == 0;
    if (!_pushed) JniHelper::clearException(_env, "PushLocalFrame");
}

JniLocalFrame::~JniLocalFrame() {
    // Pops only a frame that was pushed; otherwise it would free the references of an enclosing
    // one. Passing null carries no reference out, so local references made inside the frame are
    // invalid afterwards.
    if (_pushed) _env->PopLocalFrame(nullptr);
}

// The JVM and threads

void JniHelper::setJavaVM(JavaVM* vm) { g_vm.store(vm, std::memory_order_release); }

// The acquire pairs with the release in setJavaVM.
JavaVM* JniHelper::getJavaVM() { return g_vm.load(std::memory_order_acquire); }

// Returns the environment of the calling thread, attaching it on first use. A JNIEnv belongs to
// its thread, so the result must not be stored for use on another one.
JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = getJavaVM();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) {
        log("JniHelper: no JNI environment for this thread (GetEnv returned %d)", static_cast<int>(state));
        return nullptr;
    }
    char name[32] = {};
    // Passes the native thread's name on, so that it shows under that name in Java as well; an
    // empty name is given as null and the JVM picks one.
    pthread_getname_np(pthread_self(), name, sizeof name);
    JavaVMAttachArgs args{JNI_VERSION_1_6, name[0] ? name : nullptr, nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        log("JniHelper: could not attach the thread \"%s\" to the JVM", name);
        return nullptr;
    }
    // Set only after this function attached the thread. Touching the thread_local here also
    // arranges for its destructor to run at thread exit, which matters because Android aborts when
    // a thread ends while still attached.
    t_attachment.vm = vm;
    return env;
}

// Classes and methods

bool JniHelper::cacheClassLoader(JNIEnv* env) {
    if (!env) return false;
    auto& c = cache();
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        if (c.loader) return true;
    }
    // No lock is held while Java runs: loading the anchor may run JNI_OnLoad, which comes here.
    JniLocalRef<jclass> anchor(env, env->FindClass(kAnchorClass));
    if (!anchor || env->ExceptionCheck()) {
        log("JniHelper: class missing: %s (%s); classes are looked up without the application's class loader",
            kAnchorClass, describeAndClear(env).c_str());
        // Failure is not remembered, so a later call tries again. Until one succeeds, findClass
        // uses plain FindClass, which on a natively started thread sees system classes but not the
        // application's.
        return false;
    }
    JniLocalRef<jclass> classClass(env, env->FindClass("java/lang/Class"));
    JniLocalRef<jclass> loaderClass(env, env->FindClass("java/lang/ClassLoader"));
    if (clearException(env, "cacheClassLoader")) return false;
    jmethodID getClassLoader = env->GetMethodID(classClass.get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
    jmethodID loadClass = env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (clearException(env, "cacheClassLoader")) return false;
    JniLocalRef<> loader(env, env->CallObjectMethod(anchor.get(), getClassLoader));
    if (clearException(env, "cacheClassLoader") || !loader) return false;

    jobject loaderRef = env->NewGlobalRef(loader.get());
    auto anchorRef = static_cast<jclass>(env->NewGlobalRef(anchor.get()));
    std::lock_guard<std::mutex> lock(c.mutex);
    // Checked again because the lock was released while Java ran: another thread, or a nested call
    // on this one, may have stored a loader. The stored one stays, since others may already be
    // using it, and this one's extra reference is deleted.
    if (c.loader) {
        env->DeleteGlobalRef(loaderRef);
    } else {
        c.loader = loaderRef;
        c.loadClass = loadClass;
    }
    // Enters the anchor class too, so a search for it needs no second load. When it is already
    // present, the new reference is surplus and is given back.
    if (!c.classes.emplace(kAnchorClass, ClassEntry{anchorRef, {}}).second) env->DeleteGlobalRef(anchorRef);
    return true;
}

// Takes names with slashes, such as "java/lang/String", or an array descriptor such as
// "[Ljava/lang/Object;". The result is a global reference owned by the cache, usable on any
// thread; null means the failure was logged and no exception is left pending.
jclass JniHelper::findClass(const char* className) {
    if (!className || !*className) {
        log("JniHelper: class missing: (no name)");
        return nullptr;
    }
    auto& c = cache();
    jobject loader;
    jmethodID loadClass;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        auto it = c.classes.find(std::string_view(className));
        if (it != c.classes.end()) return it->second.ref;
        loader = c.loader; // a global ref that is never deleted
        loadClass = c.loadClass;
    }
    JNIEnv* env = getEnv();
    if (!env) {
        log("JniHelper: class missing: %s (no JVM)", className);
        return nullptr;
    }
    JniLocalRef<jclass> local;
    // loadClass does not accept array descriptors, so those go to FindClass, as does everything
    // while no loader is cached.
    if (loader && className[0] != '[') {
        std::string dotted(className);
        // ClassLoader.loadClass wants the binary name: "java/lang/String" becomes
        // "java.lang.String". A '$' before a nested class stays as it is.
        for (char& ch : dotted) {
            if (ch == '/') ch = '.';
        }
        JniLocalRef<jstring> name = newString(env, dotted);
        if (name) local = {env, static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name.get()))};
    } else {
        local = {env, env->FindClass(className)};
    }
    if (!local || env->ExceptionCheck()) {
        log("JniHelper: class missing: %s (%s)", className, describeAndClear(env).c_str());
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local.get()));
    std::lock_guard<std::mutex> lock(c.mutex);
    // Two threads may load the same class at once. The first to insert wins; the other deletes its
    // own reference and returns the stored one, so all callers share a single reference for each
    // name.
    auto [it, inserted] = c.classes.emplace(className, ClassEntry{global, {}});
    if (!inserted) env->DeleteGlobalRef(global);
    return it->second.ref;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    JNIEnv* env = getEnv();
    if (!env) {
        reportMissing(true, className, methodName, signature, "no JVM");
        return false;
    }
    return lookup(env, info, true, className, methodName, signature);
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature) {
    JNIEnv* env = getEnv();
    if (!env) {
        reportMissing(false, className, methodName, signature, "no JVM");
        return false;
    }
    return lookup(env, info, false, className, methodName, signature);
}

bool JniHelper::clearException(JNIEnv* env, std::string_view context) {
    // Returns true when there was an exception, so that callers can use it directly as a test for
    // failure after a JNI call.
    if (!env || !env->ExceptionCheck()) return false;
    std::string text = describeAndClear(env);
    log("JniHelper: Java exception in %.*s: %s", static_cast<int>(context.size()), context.data(), text.c_str());
    return true;
}

// Conversions

JniLocalRef<jstring> JniHelper::newString(JNIEnv* env, std::string_view text) {
    if (!env) return {};
    std::u16string& units = scratch();
    size_t first = 0;
    // Ill-formed input does not fail the conversion: bad sequences are replaced and counted, and
    // only the first position is logged. NewString with UTF-16 is used because NewStringUTF
    // expects modified UTF-8, which encodes NUL and characters beyond U+FFFF differently.
    if (size_t bad = Utf16::fromUtf8(text, units, &first)) {
        log("JniHelper: %zu ill-formed UTF-8 sequence(s) replaced by U+FFFD in a string for Java (first at byte "
            "%zu of %zu)",
            bad, first, text.size());
    }
    // A Java length is a signed 32-bit int, so a larger size would turn into a wrong length in the
    // cast below.
    if (units.size() > static_cast<size_t>(INT_MAX)) {
        log("JniHelper: a string of %zu UTF-16 units is too long for Java", units.size());
        return {};
    }
    JniLocalRef<jstring> s(
        env, env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size())));
    if (clearException(env, "NewString")) return {};
    return s;
}

std::string JniHelper::toStdString(JNIEnv* env, jstring text) {
    // A null string reads as an empty one; describeAndClear and toStrings rely on this, and
    // callers cannot tell the two apart.
    if (!env || !text) return {};
    jsize n = env->GetStringLength(text);
    std::u16string& units = scratch();
    units.resize(static_cast<size_t>(n));
    env->GetStringRegion(text, 0, n, reinterpret_cast<jchar*>(units.data()));
    // Logging the exception may convert another string and overwrite the shared buffer, so units
    // must not be read after this test succeeds.
    if (clearException(env, "GetStringRegion")) return {};
    std::string out;
    size_t first = 0;
    if (size_t bad = Utf16::toUtf8(units, out, &first)) {
        log("JniHelper: %zu unpaired surrogate(s) replaced by U+FFFD in a string from Java (first at unit %zu of %d)",
            bad, first, static_cast<int>(n));
    }
    return out;
}

JniLocalRef<jbyteArray> JniHelper::newByteArray(JNIEnv* env, const std::vector<uint8_t>& bytes) {
    if (!env) return {};
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        log("JniHelper: %zu bytes are too many for a Java array", bytes.size());
        return {};
    }
    auto n = static_cast<jsize>(bytes.size());
    JniLocalRef<jbyteArray> a(env, env->NewByteArray(n));
    if (clearException(env, "NewByteArray")) return {};
    env->SetByteArrayRegion(a.get(), 0, n, reinterpret_cast<const jbyte*>(bytes.data()));
    if (clearException(env, "SetByteArrayRegion")) return {};
    // An empty vector gives a Java array of length 0, not null; an empty reference here means
    // failure.
    return a;
}

std::vector<uint8_t> JniHelper::toBytes(JNIEnv* env, jbyteArray array) {
    // A null array, an empty one and a failed copy all come back as an empty vector.
    if (!env || !array) return {};
    jsize n = env->GetArrayLength(array);
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    env->GetByteArrayRegion(array, 0, n, reinterpret_cast<jbyte*>(bytes.data()));
    if (clearException(env, "GetByteArrayRegion")) return {};
    return bytes;
}

JniLocalRef<jlongArray> JniHelper::newLongArray(JNIEnv* env, const std::vector<int64_t>& values) {
    if (!env) return {};
    if (values.size() > static_cast<size_t>(INT_MAX)) {
        log("JniHelper: %zu longs are too many for a Java array", values.size());
        return {};
    }
    auto n = static_cast<jsize>(values.size());
    JniLocalRef<jlongArray> a(env, env->NewLongArray(n));
    if (clearException(env, "NewLongArray")) return {};
    // The vector's storage is handed to JNI as jlong, which needs both types to have the same
    // size.
    static_assert(sizeof(jlong) == sizeof(int64_t));
    env->SetLongArrayRegion(a.get(), 0, n, reinterpret_cast<const jlong*>(values.data()));
    if (clearException(env, "SetLongArrayRegion")) return {};
    return a;
}

std::vector<int64_t> JniHelper::toLongs(JNIEnv* env, jlongArray array) {
    if (!env || !array) return {};
    jsize n = env->GetArrayLength(array);
    std::vector<int64_t> values(static_cast<size_t>(n));
    env->GetLongArrayRegion(array, 0, n, reinterpret_cast<jlong*>(values.data()));
    if (clearException(env, "GetLongArrayRegion")) return {};
    return values;
}

JniLocalRef<jobjectArray> JniHelper::newStringArray(JNIEnv* env, const std::vector<std::string>& strings) {
    if (!env) return {};
    jclass stringClass = findClass("java/lang/String");
    if (!stringClass) return {};
    if (strings.size() > static_cast<size_t>(INT_MAX)) {
        log("JniHelper: %zu strings are too many for a Java array", strings.size());
        return {};
    }
    auto n = static_cast<jsize>(strings.size());
    JniLocalRef<jobjectArray> a(env, env->NewObjectArray(n, stringClass, nullptr));
    if (clearException(env, "NewObjectArray")) return {};
    for (jsize i = 0; i < n; ++i) {
        // The element's reference is released at the end of each turn, so a long list does not
        // fill the JVM's table of local references; the array itself keeps the string alive.
        JniLocalRef<jstring> s = newString(env, strings[static_cast<size_t>(i)]);
        // One element that cannot be made fails the whole array, so Java never receives one with
        // unexpected nulls in it.
        if (!s) return {};
        env->SetObjectArrayElement(a.get(), i, s.get());
        if (clearException(env, "SetObjectArrayElement")) return {};
    }
    return a;
}

std::vector<std::string> JniHelper::toStrings(JNIEnv* env, jobjectArray array) {
    if (!env || !array) return {};
    jclass stringClass = findClass("java/lang/String");
    if (!stringClass) return {};
    jsize n = env->GetArrayLength(array);
    std::vector<std::string> strings;
    strings.reserve(static_cast<size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        JniLocalRef<jobject> e(env, env->GetObjectArrayElement(array, i));
        if (clearException(env, "GetObjectArrayElement")) return {};
        if (e && !env->IsInstanceOf(e.get(), stringClass)) {
            log("JniHelper: element %d of a string array is no string; read as \"\"", static_cast<int>(i));
            // Emptied rather than skipped: toStdString then gives "", as it does for a null
            // element, and the result keeps the array's length and indexes.
            e.reset();
        }
        strings.push_back(toStdString(env, static_cast<jstring>(e.get())));
    }
    return strings;
}

// Calls

bool JniHelper::_toJava(JNIEnv* env, std::string_view v, jvalue& out, JniLocalRef<>& keep) {
    // The jvalue holds a bare reference, while ownership moves to keep, which must therefore live
    // until the call has been made. release passes the reference on without deleting it. The
    // overloads for arrays below work the same way.
    JniLocalRef<jstring> s = newString(env, v);
    if (!s) return false;
    out.l = s.get();
    keep = JniLocalRef<>(env, s.release());
    return true;
}

bool JniHelper::_toJava(JNIEnv* env, const char* v, jvalue& out, JniLocalRef<>& keep) {
    // A null pointer becomes a Java null and counts as success, unlike "", which becomes an empty
    // string. It must not reach the string_view overload, as a view cannot be built from null.
    if (!v) {
        out.l = nullptr;
        return true;
    }
    return _toJava(env, std::string_view(v), out, keep);
}

bool JniHelper::_toJava(JNIEnv* env, const std::vector<uint8_t>& v, jvalue& out, JniLocalRef<>& keep) {
    JniLocalRef<jbyteArray> a = newByteArray(env, v);
    if (!a) return false;
    out.l = a.get();
    keep = JniLocalRef<>(env, a.release());
    return true;
}

bool JniHelper::_toJava(JNIEnv* env, const std::vector<int64_t>& v, jvalue& out, JniLocalRef<>& keep) {
    JniLocalRef<jlongArray> a = newLongArray(env, v);
    if (!a) return false;
    out.l = a.get();
    keep = JniLocalRef<>(env, a.release());
    return true;
}

bool JniHelper::_toJava(JNIEnv* env, const std::vector<std::string>& v, jvalue& out, JniLocalRef<>& keep) {
    JniLocalRef<jobjectArray> a = newStringArray(env, v);
    if (!a) return false;
    out.l = a.get();
    keep = JniLocalRef<>(env, a.release());
    return true;
}

namespace {

// The field of the object's own class; null, logged, when there is none of that type.
jfieldID fieldOf(JNIEnv* env, jobject object, const char* name, const char* type) {
    if (!object || !name) {
        log("JniHelper: no field %s %s on a null object", orNone(name), type);
        return nullptr;
    }
    if (env->ExceptionCheck()) JniHelper::clearException(env, "a call before this field lookup");
    JniLocalRef<jclass> c(env, env->GetObjectClass(object));
    // GetFieldID also finds fields inherited from superclasses. The type must match as well: a
    // field of the right name but another type counts as missing.
    jfieldID field = env->GetFieldID(c.get(), name, type);
    if (!field || env->ExceptionCheck()) {
        log("JniHelper: field missing: %s %s (%s)", name, type, describeAndClear(env).c_str());
        return nullptr;
    }
    return field;
}

} // namespace

bool JniHelper::setBooleanField(jobject object, const char* name, bool value) {
    JNIEnv* env = getEnv();
    if (!env) return false;
    jfieldID field = fieldOf(env, object, name, "Z");
    if (!field) return false;
    env->SetBooleanField(object, field, value ? JNI_TRUE : JNI_FALSE);
    // True only when the field was really set; a missing JVM, object or field and an exception all
    // give false.
    return !clearException(env, "SetBooleanField");
}

bool JniHelper::setStringField(jobject object, const char* name, std::string_view value) {
    JNIEnv* env = getEnv();
    if (!env) return false;
    jfieldID field = fieldOf(env, object, name, "Ljava/lang/String;");
    if (!field) return false;
    JniLocalRef<jstring> text = newString(env, value);
    if (!text) return false;
    env->SetObjectField(object, field, text.get());
    return !clearException(env, "SetObjectField");
}

// For callers that have no object to call on. Such a call must not go on to _begin, which takes a
// null target for a static call.
void JniHelper::_reportNullObject(const char* className, const char* methodName, const char* signature) {
    log("JniHelper: null object, %s.%s %s not called", orNone(className), orNone(methodName), orNone(signature));
}

JNIEnv* JniHelper::_begin(CallSite& site, const JniType* args, size_t argc, JniType result) {
    // A constructor has no target either, but its id comes from GetMethodID like an instance
    // method's, so it must not count as static.
    const bool isStatic = site.target == nullptr && !site.construct;
    JNIEnv* env = getEnv();
    if (!env) {
        reportMissing(isStatic, site.className, site.methodName, site.signature, "no JVM");
        return nullptr;
    }
    // A raw JNI caller may have left one; no JNI call is allowed while it is pending.
    if (env->ExceptionCheck()) clearException(env, "a call before this lookup");
    // The quick path for a repeated call: one search under the lock replaces parsing the signature
    // and looking up the method. Otherwise the signature is checked first, and the fit is
    // remembered only after the lookup has succeeded.
    if (!knownFit(env, site.info, isStatic, site.className, site.methodName, site.signature, args)) {
        if (!site.signature || !signatureFits(site.signature, args, argc, result)) {
            log("JniHelper: signature %s of %s.%s does not fit the C++ types %s; not called", orNone(site.signature),
                orNone(site.className), orNone(site.methodName), cppSignature(args, argc, result).c_str());
            return nullptr;
        }
        if (!lookup(env, site.info, isStatic, site.className, site.methodName, site.signature)) return nullptr;
        rememberFit(isStatic, site.className, site.methodName, site.signature, args);
    }
    // Tested on every call, even on the quick path, since the object can differ each time. Calling
    // a method id on an object of an unrelated class is undefined in JNI.
    if (site.target && !env->IsInstanceOf(site.target, site.info.classID)) {
        log("JniHelper: the object is no %s, %s %s not called", site.className, site.methodName, site.signature);
        return nullptr;
    }
    return env;
}

bool JniHelper::_finish(JNIEnv* env, CallSite& site, const JniType* args, const jvalue* values, size_t argc,
                        JniType result, jvalue& out) {
    // The JVM does not check reference arguments; one of the wrong class would corrupt it.
    for (size_t k = 0; k < argc; ++k) {
        // Strings and arrays were built here with a known class, and signatureFits has matched
        // them, so only plain objects need the test. Null is valid for any reference type.
        if (args[k] != JniType::Object || !values[k].l) continue;
        std::string_view d = argumentDescriptor(site.signature, k);
        // findClass wants a bare class name but a full array descriptor: "Ljava/lang/Object;" has
        // 18 characters, and the middle 16 give "java/lang/Object", while "[Ljava/lang/Object;"
        // stays whole.
        std::string name = d[0] == 'L' ? std::string(d.substr(1, d.size() - 2)) : std::string(d);
        jclass expected = findClass(name.c_str());
        if (!expected || !env->IsInstanceOf(values[k].l, expected)) {
            log("JniHelper: argument %zu is no %s, %s.%s %s not called", k + 1, name.c_str(), site.className,
                site.methodName, site.signature);
            return false;
        }
    }
    if (site.construct) {
        out.l = env->NewObjectA(site.info.classID, site.info.methodID, values);
        // On success the caller takes over the new object's local reference.
        if (out.l && !env->ExceptionCheck()) return true;
        if (out.l) env->DeleteLocalRef(out.l);
        out = {};
        clearException(env, std::string(site.className) + ".<init>");
        return false;
    }
    jobject target = site.target;
    jclass c = site.info.classID;
    jmethodID m = site.info.methodID;
    switch (result) {
    case JniType::Void:
        target ? env->CallVoidMethodA(target, m, values) : env->CallStaticVoidMethodA(c, m, values);
        break;
    case JniType::Boolean:
        out.z = target ? env->CallBooleanMethodA(target, m, values) : env->CallStaticBooleanMethodA(c, m, values);
        break;
    case JniType::Int:
        out.i = target ? env->CallIntMethodA(target, m, values) : env->CallStaticIntMethodA(c, m, values);
        break;
    case JniType::Long:
        out.j = target ? env->CallLongMethodA(target, m, values) : env->CallStaticLongMethodA(c, m, values);
        break;
    case JniType::Float:
        out.f = target ? env->CallFloatMethodA(target, m, values) : env->CallStaticFloatMethodA(c, m, values);
        break;
    case JniType::Double:
        out.d = target ? env->CallDoubleMethodA(target, m, values) : env->CallStaticDoubleMethodA(c, m, values);
        break;
    case JniType::String:
    case JniType::Bytes:
    case JniType::Longs:
    case JniType::Strings:
    case JniType::Object:
        out.l = target ? env->CallObjectMethodA(target, m, values) : env->CallStaticObjectMethodA(c, m, values);
        break;
    }
    if (!env->ExceptionCheck()) return true;
    // Only a reference result has a meaningful out.l; after an int call the same bytes of the
    // union hold a number. DeleteLocalRef is among the few JNI functions allowed while an
    // exception is pending.
    if (isReference(result) && out.l) env->DeleteLocalRef(out.l);
    // Zeroed so that a caller who reads the result after a failure finds 0 or null, not a leftover
    // value or a deleted reference.
    out = {};
    clearException(env, std::string(site.className) + "." + site.methodName);
    return false;
}

} // namespace engine

// Java loads the library (System.loadLibrary) on the phone: that is where the JavaVM comes from.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    JNIEnv* env = nullptr;
    // Returning JNI_ERR makes System.loadLibrary fail with an UnsatisfiedLinkError.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Done here because FindClass, during JNI_OnLoad, uses the loader of the class that is loading
    // the library. The result is not checked: without a cached loader the library still loads and
    // findClass falls back to FindClass.
    engine::JniHelper::cacheClassLoader(env);
    return JNI_VERSION_1_6;
}
