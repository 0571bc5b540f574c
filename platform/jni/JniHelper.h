#pragma once
// The engine's JNI helper: the one JavaVM of the process, the JNI environment of the calling
// thread, class and method lookup that reports what is missing, string and array conversion,
// and typed calls of static and instance methods.
//
// - Threads: a native thread is attached on its first use, under its own thread name, and
//   detached when it ends; threads attached by someone else (Java threads) are left as they are.
// - Classes are looked up through the application's class loader, cached at JNI_OnLoad or
//   when the launcher starts the JVM, so native threads find them too; found classes are kept
//   as global references.
// - Failures (no JVM, a missing class or method, a Java exception, a signature that does not
//   fit the C++ types) are logged to the engine log and cleared; the call then returns the
//   neutral value of its type ("" / 0 / false / empty) and no exception stays pending.
// - Every local reference a call makes is freed before it returns.

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A local reference, deleted when it goes out of scope. Local references belong to the thread
// (and local frame) that made them.
template <class T = jobject> class JniLocalRef {
public:
    JniLocalRef() = default;
    JniLocalRef(JNIEnv* env, T ref) : _env(env), _ref(ref) {}
    ~JniLocalRef() { reset(); }
    JniLocalRef(JniLocalRef&& other) noexcept : _env(other._env), _ref(other.release()) {}
    JniLocalRef& operator=(JniLocalRef&& other) noexcept {
        if (this != &other) {
            reset();
            _env = other._env;
            _ref = other.release();
        }
        return *this;
    }
    JniLocalRef(const JniLocalRef&) = delete;
    JniLocalRef& operator=(const JniLocalRef&) = delete;

    T get() const { return _ref; }
    explicit operator bool() const { return _ref != nullptr; }
    T release() {
        T r = _ref;
        _ref = nullptr;
        return r;
    }
    void reset() {
        if (_ref) _env->DeleteLocalRef(_ref);
        _ref = nullptr;
    }

private:
    JNIEnv* _env = nullptr;
    T _ref = nullptr;
};

// A global reference: usable from any thread, deleted on destruction.
class JniGlobalRef {
public:
    JniGlobalRef() = default;
    JniGlobalRef(JNIEnv* env, jobject object);
    ~JniGlobalRef() { reset(); }
    JniGlobalRef(JniGlobalRef&& other) noexcept : _ref(std::exchange(other._ref, nullptr)) {}
    JniGlobalRef& operator=(JniGlobalRef&& other) noexcept;
    JniGlobalRef(const JniGlobalRef&) = delete;
    JniGlobalRef& operator=(const JniGlobalRef&) = delete;

    jobject get() const { return _ref; }
    explicit operator bool() const { return _ref != nullptr; }
    void reset();

private:
    jobject _ref = nullptr;
};

// A local frame: every local reference made while it lives is freed when it ends.
class JniLocalFrame {
public:
    explicit JniLocalFrame(JNIEnv* env, int capacity = 16);
    ~JniLocalFrame();
    JniLocalFrame(const JniLocalFrame&) = delete;
    JniLocalFrame& operator=(const JniLocalFrame&) = delete;
    bool ok() const { return _pushed; }

private:
    JNIEnv* _env;
    bool _pushed;
};

// A method found by class, name and signature. classID is a global reference owned by the
// helper's class cache: never delete it.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// What a value is on the Java side; the letters are those of JNI signatures where there is one.
enum class JniType : char {
    Void = 'V',
    Boolean = 'Z',
    Int = 'I',
    Long = 'J',
    Float = 'F',
    Double = 'D',
    String = 's',  // java.lang.String
    Bytes = 'b',   // byte[]
    Longs = 'l',   // long[]
    Strings = 'a', // String[]
    Object = 'o',  // any other reference
};

template <class T, class = void> struct JniArgType {
    static_assert(sizeof(T) == 0, "no JNI conversion for this argument type");
};

class JniHelper {
public:
    // The JavaVM: stored by JNI_OnLoad when Java loads the library, or by the launcher.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread when needed; null without a JVM.
    static JNIEnv* getEnv();

    // Caches the application's class loader, found through one of its classes on a thread that
    // sees it (a Java thread, or the thread that created the JVM). False when it is missing.
    static bool cacheClassLoader(JNIEnv* env);

    // A class by its JNI name ("org/brivel/nativeengine/UtilityAndroid"), cached as a global
    // reference; null, logged, when it is missing.
    static jclass findClass(const char* className);

    // False, logged, when the JVM, the class or the method is missing.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    static bool getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature);

    // Logs a pending Java exception ("Java exception in <context>: ...") and clears it; false
    // when none was pending.
    static bool clearException(JNIEnv* env, std::string_view context);

    // Strings cross as UTF-16, exactly; ill-formed text becomes U+FFFD and is logged. A null
    // jstring reads as "".
    static JniLocalRef<jstring> newString(JNIEnv* env, std::string_view text);
    static std::string toStdString(JNIEnv* env, jstring text);
    static JniLocalRef<jbyteArray> newByteArray(JNIEnv* env, const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> toBytes(JNIEnv* env, jbyteArray array);
    static JniLocalRef<jlongArray> newLongArray(JNIEnv* env, const std::vector<int64_t>& values);
    static std::vector<int64_t> toLongs(JNIEnv* env, jlongArray array);
    // Null elements read as "".
    static JniLocalRef<jobjectArray> newStringArray(JNIEnv* env, const std::vector<std::string>& strings);
    static std::vector<std::string> toStrings(JNIEnv* env, jobjectArray array);

    // Calls a static method. R is void, bool, int32_t, int64_t, float, double, std::string,
    // std::vector<uint8_t>, std::vector<std::string> or JniLocalRef<jobject>; the arguments
    // are bool, int32_t, int64_t, float, double, strings, byte vectors, int64_t vectors (long[]),
    // string vectors or Java references. The signature must fit them exactly.
    template <class R = void, class... Args>
    static R callStaticMethod(const char* className, const char* methodName, const char* signature,
                              const Args&... args) {
        return _call<R>(nullptr, false, className, methodName, signature, std::index_sequence_for<Args...>{}, args...);
    }
    // Calls an instance method of className on object (which must be one: null or another
    // class is refused and logged).
    template <class R = void, class... Args>
    static R callMethod(jobject object, const char* className, const char* methodName, const char* signature,
                        const Args&... args) {
        if (!object) {
            _reportNullObject(className, methodName, signature);
            return ResultOf<R>::neutral();
        }
        return _call<R>(object, false, className, methodName, signature, std::index_sequence_for<Args...>{}, args...);
    }
    // A new object of className made by its constructor "<init>" with the signature (which
    // returns V) and the arguments, typed as for calls; null when the class or the constructor
    // is missing or the constructor throws (logged).
    template <class... Args>
    static JniLocalRef<jobject> newObject(const char* className, const char* signature, const Args&... args) {
        return _call<JniLocalRef<jobject>>(nullptr, true, className, "<init>", signature,
                                           std::index_sequence_for<Args...>{}, args...);
    }

    // Sets a field of the object, looked up by name on the object's own class with the type of
    // the value ("Z", "Ljava/lang/String;"); false, logged, when the object is null or has no
    // such field.
    static bool setBooleanField(jobject object, const char* name, bool value);
    static bool setStringField(jobject object, const char* name, std::string_view value);

private:
    struct CallSite {
        jobject target; // null: static (or a constructor)
        const char* className;
        const char* methodName;
        const char* signature;
        JniMethodInfo info;
        bool construct = false;
    };

    template <class R, class = void> struct ResultOf;

    // Finds the method and checks the signature against the C++ types; null env on failure.
    static JNIEnv* _begin(CallSite& site, const JniType* args, size_t argc, JniType result);
    // Checks reference arguments against the signature, calls, and clears any exception.
    static bool _finish(JNIEnv* env, CallSite& site, const JniType* args, const jvalue* values, size_t argc,
                        JniType result, jvalue& out);
    static void _reportNullObject(const char* className, const char* methodName, const char* signature);

    static bool _toJava(JNIEnv*, bool v, jvalue& out, JniLocalRef<>&) {
        out.z = v ? JNI_TRUE : JNI_FALSE;
        return true;
    }
    static bool _toJava(JNIEnv*, int32_t v, jvalue& out, JniLocalRef<>&) {
        out.i = v;
        return true;
    }
    static bool _toJava(JNIEnv*, int64_t v, jvalue& out, JniLocalRef<>&) {
        out.j = v;
        return true;
    }
    static bool _toJava(JNIEnv*, float v, jvalue& out, JniLocalRef<>&) {
        out.f = v;
        return true;
    }
    static bool _toJava(JNIEnv*, double v, jvalue& out, JniLocalRef<>&) {
        out.d = v;
        return true;
    }
    static bool _toJava(JNIEnv* env, std::string_view v, jvalue& out, JniLocalRef<>& keep);
    static bool _toJava(JNIEnv* env, const char* v, jvalue& out, JniLocalRef<>& keep);
    static bool _toJava(JNIEnv* env, const std::string& v, jvalue& out, JniLocalRef<>& keep) {
        return _toJava(env, std::string_view(v), out, keep);
    }
    static bool _toJava(JNIEnv* env, const std::vector<uint8_t>& v, jvalue& out, JniLocalRef<>& keep);
    static bool _toJava(JNIEnv* env, const std::vector<int64_t>& v, jvalue& out, JniLocalRef<>& keep);
    static bool _toJava(JNIEnv* env, const std::vector<std::string>& v, jvalue& out, JniLocalRef<>& keep);
    static bool _toJava(JNIEnv*, jobject v, jvalue& out, JniLocalRef<>&) {
        out.l = v;
        return true;
    }
    template <class T> static bool _toJava(JNIEnv*, const JniLocalRef<T>& v, jvalue& out, JniLocalRef<>&) {
        out.l = v.get();
        return true;
    }
    static bool _toJava(JNIEnv*, const JniGlobalRef& v, jvalue& out, JniLocalRef<>&) {
        out.l = v.get();
        return true;
    }
    static bool _toJava(JNIEnv*, std::nullptr_t, jvalue& out, JniLocalRef<>&) {
        out.l = nullptr;
        return true;
    }

    template <class R, size_t... I, class... Args>
    static R _call(jobject target, bool construct, const char* className, const char* methodName, const char* signature,
                   std::index_sequence<I...>, const Args&... args) {
        constexpr size_t argc = sizeof...(Args);
        static constexpr JniType types[argc + 1] = {JniArgType<std::decay_t<Args>>::type..., JniType::Void};
        CallSite site{target, className, methodName, signature, {}, construct};
        // A constructor's signature returns V; the call gives the new object.
        const JniType result = construct ? JniType::Void : ResultOf<R>::type;
        JNIEnv* env = _begin(site, types, argc, result);
        if (!env) return ResultOf<R>::neutral();
        jvalue values[argc + 1] = {};
        JniLocalRef<> locals[argc + 1];
        jvalue out{};
        if (!(_toJava(env, args, values[I], locals[I]) && ... && true)) {
            clearException(env, "argument conversion");
            return ResultOf<R>::neutral();
        }
        if (!_finish(env, site, types, values, argc, result, out)) return ResultOf<R>::neutral();
        return ResultOf<R>::from(env, out);
    }
};

// Argument types (the decayed C++ type of each argument).
template <> struct JniArgType<bool> { static constexpr JniType type = JniType::Boolean; };
template <> struct JniArgType<int32_t> { static constexpr JniType type = JniType::Int; };
template <> struct JniArgType<int64_t> { static constexpr JniType type = JniType::Long; };
template <> struct JniArgType<float> { static constexpr JniType type = JniType::Float; };
template <> struct JniArgType<double> { static constexpr JniType type = JniType::Double; };
template <> struct JniArgType<std::string> { static constexpr JniType type = JniType::String; };
template <> struct JniArgType<std::string_view> { static constexpr JniType type = JniType::String; };
template <> struct JniArgType<const char*> { static constexpr JniType type = JniType::String; };
template <> struct JniArgType<char*> { static constexpr JniType type = JniType::String; };
template <> struct JniArgType<std::vector<uint8_t>> { static constexpr JniType type = JniType::Bytes; };
template <> struct JniArgType<std::vector<int64_t>> { static constexpr JniType type = JniType::Longs; };
template <> struct JniArgType<std::vector<std::string>> { static constexpr JniType type = JniType::Strings; };
template <> struct JniArgType<std::nullptr_t> { static constexpr JniType type = JniType::Object; };
template <> struct JniArgType<JniGlobalRef> { static constexpr JniType type = JniType::Object; };
template <class T> struct JniArgType<JniLocalRef<T>> { static constexpr JniType type = JniType::Object; };
template <class T> struct JniArgType<T*, std::enable_if_t<std::is_base_of_v<_jobject, T>>> {
    static constexpr JniType type = JniType::Object;
};

// Result types.
template <> struct JniHelper::ResultOf<void> {
    static constexpr JniType type = JniType::Void;
    static void neutral() {}
    static void from(JNIEnv*, const jvalue&) {}
};
template <> struct JniHelper::ResultOf<bool> {
    static constexpr JniType type = JniType::Boolean;
    static bool neutral() { return false; }
    static bool from(JNIEnv*, const jvalue& v) { return v.z == JNI_TRUE; }
};
template <> struct JniHelper::ResultOf<int32_t> {
    static constexpr JniType type = JniType::Int;
    static int32_t neutral() { return 0; }
    static int32_t from(JNIEnv*, const jvalue& v) { return v.i; }
};
template <> struct JniHelper::ResultOf<int64_t> {
    static constexpr JniType type = JniType::Long;
    static int64_t neutral() { return 0; }
    static int64_t from(JNIEnv*, const jvalue& v) { return v.j; }
};
template <> struct JniHelper::ResultOf<float> {
    static constexpr JniType type = JniType::Float;
    static float neutral() { return 0; }
    static float from(JNIEnv*, const jvalue& v) { return v.f; }
};
template <> struct JniHelper::ResultOf<double> {
    static constexpr JniType type = JniType::Double;
    static double neutral() { return 0; }
    static double from(JNIEnv*, const jvalue& v) { return v.d; }
};
template <> struct JniHelper::ResultOf<std::string> {
    static constexpr JniType type = JniType::String;
    static std::string neutral() { return {}; }
    static std::string from(JNIEnv* env, const jvalue& v) {
        JniLocalRef<jstring> s(env, static_cast<jstring>(v.l));
        return toStdString(env, s.get());
    }
};
template <> struct JniHelper::ResultOf<std::vector<uint8_t>> {
    static constexpr JniType type = JniType::Bytes;
    static std::vector<uint8_t> neutral() { return {}; }
    static std::vector<uint8_t> from(JNIEnv* env, const jvalue& v) {
        JniLocalRef<jbyteArray> a(env, static_cast<jbyteArray>(v.l));
        return toBytes(env, a.get());
    }
};
template <> struct JniHelper::ResultOf<std::vector<std::string>> {
    static constexpr JniType type = JniType::Strings;
    static std::vector<std::string> neutral() { return {}; }
    static std::vector<std::string> from(JNIEnv* env, const jvalue& v) {
        JniLocalRef<jobjectArray> a(env, static_cast<jobjectArray>(v.l));
        return toStrings(env, a.get());
    }
};
template <> struct JniHelper::ResultOf<JniLocalRef<jobject>> {
    static constexpr JniType type = JniType::Object;
    static JniLocalRef<jobject> neutral() { return {}; }
    static JniLocalRef<jobject> from(JNIEnv* env, const jvalue& v) { return {env, v.l}; }
};

} // namespace engine
