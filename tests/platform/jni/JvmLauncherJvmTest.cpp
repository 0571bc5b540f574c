/*
 * Checks the running JVM from both sides: what the launcher and helper report in C++ is compared
 * with the system properties Java itself returns. The property reads go through JniHelper, so they
 * also exercise static calls with a string argument and a string result.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "JvmTest.h"
#include "jni/JniHelper.h"
#include "jni/JvmLauncher.h"

using engine::JniHelper;

namespace {

class JvmLauncherJvmTest : public bnetest::JvmTest {
protected:
    static std::string property(const char* key) {
        return JniHelper::callStaticMethod<std::string>("java/lang/System", "getProperty",
                                                        "(Ljava/lang/String;)Ljava/lang/String;", key);
    }
};

} // namespace

TEST_F(JvmLauncherJvmTest, OneJvmPerProcessWithTheStandInsAndThisLibrary) {
    JavaVM* vm = JniHelper::getJavaVM();
    // The pointer is read before this call, so the next check shows that a repeated start succeeds
    // and keeps the same JVM.
    EXPECT_TRUE(engine::JvmLauncher::start());
    EXPECT_EQ(JniHelper::getJavaVM(), vm);

    EXPECT_EQ(engine::JvmLauncher::version(), property("java.vm.name") + " " + property("java.vm.version"));
    // Rules out a match above between two blank versions.
    EXPECT_NE(property("java.vm.version"), "");
    EXPECT_NE(property("java.class.path").find("bne-java.jar"), std::string::npos);

    Dl_info info{};
    // dladdr names the loaded file that contains getEnv, and cutting at the last slash leaves its
    // directory: /a/b/libx.so gives /a/b.
    ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&JniHelper::getEnv), &info));
    std::string library = info.dli_fname;
    EXPECT_EQ(property("java.library.path"), library.substr(0, library.rfind('/')));

    // Java found the library there and took its JNI_OnLoad.
    JniHelper::callStaticMethod("org/brivel/nativeengine/UtilityAndroid", "hideNavigationBar", "()V");
    EXPECT_TRUE(JniHelper::callStaticMethod<bool>("org/brivel/nativeengine/NativeLibrary", "isLoaded", "()Z"));
}
