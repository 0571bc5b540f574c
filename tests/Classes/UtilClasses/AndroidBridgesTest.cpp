// No JVM runs in this binary: every Java class and method is missing, and each bridge gives its
// neutral result, logged, without a crash.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineTest.h"
#include "UtilClasses/AdSDKSender.h"
#include "UtilClasses/AndroidShareManager.h"
#include "UtilClasses/AndroidVibration.h"
#include "UtilClasses/LINE.h"
#include "UtilClasses/Mail.h"
#include "UtilClasses/Platform.h"
#include "UtilClasses/RQRound.h"
#include "UtilClasses/TextInput.h"
#include "UtilClasses/Twitter.h"
#include "UtilClasses/UtilityAndroid.h"
#include "UtilClasses/Vibration.h"
#include "UtilClasses/VideoPlayer.h"
#include "UtilClasses/ZVAgreementDialog.h"
#include "UtilClasses/androidPushManager.h"
#include "engine/Log.h"

namespace {
class AndroidBridgesWithoutJavaTest : public bnetest::EngineTest {};
} // namespace

TEST_F(AndroidBridgesWithoutJavaTest, QueriesGiveTheirNeutralResults) {
    // The capture has to exist before the first bridge call, because the checks at the end look
    // for method names logged during the queries.
    engine::LogCapture log({engine::LogSink::Engine});
    EXPECT_EQ(UtilityAndroid::getAndroidID(), "");
    EXPECT_EQ(UtilityAndroid::getMacAddress(), "");
    EXPECT_EQ(UtilityAndroid::getICCID(), "");
    EXPECT_EQ(UtilityAndroid::getIMSI(), "");
    EXPECT_EQ(UtilityAndroid::encryptByAES("k", "i", "t"), "");
    EXPECT_EQ(UtilityAndroid::decryptByAES("k", "i", "t"), "");
    EXPECT_EQ(UtilityAndroid::generateMd5HexDigest("abc"), "");
    EXPECT_FALSE(Platform::isAppInstalled("LINE"));
    EXPECT_EQ(Platform::getAppVersion(), "");
    EXPECT_EQ(Platform::getAppVersionCode(), "");
    EXPECT_TRUE(log.contains("appInstalledOrNot"));
    EXPECT_TRUE(log.contains("getAppVersionCode"));
}

// Here the Java method cannot be found, so no call is made and openURL reports false. That differs
// from a Java method that is found and then throws, where the call was made and openURL still
// reports true. The LINE, Twitter and Mail senders pass that failure on.
TEST_F(AndroidBridgesWithoutJavaTest, SharingReportsFailure) {
    EXPECT_FALSE(AndroidShareManager::openURL("https://example.test/", ""));
    EXPECT_FALSE(LINE::create()->sendMessage("hi"));
    EXPECT_FALSE(Twitter::create()->sendMessage("hi"));
    Mail* mail = Mail::create();
    mail->setTo("friend@example.test");
    EXPECT_FALSE(mail->sendMessage("hi")) << "what openURL reports, not always true";
}

// Most of these calls have no result to compare; the test passes if they return normally. The few
// checks cover the objects that must still be created.
TEST_F(AndroidBridgesWithoutJavaTest, ActionsDoNothing) {
    UtilityAndroid::sendMail("x");
    Vibration::vibrate();
    // Four values, as many as the wrapper reads through the pointer.
    const long long pattern[] = {0, 1, 2, 3};
    AndroidVibration::vibrateWithPatternJNI(pattern, 0);
    AndroidVibration::cancelVibrateJNI();
    AdSDKSender::sendGoogleAnalytics("a", "b", "c", 1);
    androidPushManager::showPushAgreementDialog();
    androidPushManager::changePushStatus();
    RQRound::getInstance()->createRQID(nullptr);

    TextInput* input = TextInput::create(engine::Rect(0, 0, 100, 40), "text", "placeholder", 24, engine::Color4B::BLACK,
                                         engine::TextHAlignment::LEFT, false, true);
    ASSERT_NE(input, nullptr);
    // The input object exists without its Java counterpart, and its text reads as empty.
    EXPECT_EQ(input->getText(), "");
    input->hide();
    input->remove();
    TextInput::hideAll(true);
    TextInput::showAll();

    VideoPlayer* player = VideoPlayer::create("video/opening.mp4", nullptr);
    ASSERT_NE(player, nullptr);
    player->play();
    player->showSkipButton();
    player->hideSkipButton();
}

// The dialog takes ownership of the callback through the unique_ptr. When it cannot be shown, the
// callback must be destroyed without being run, and no entry for it may stay behind.
TEST_F(AndroidBridgesWithoutJavaTest, AnAgreementDialogThatCannotBeShownDropsItsCallback) {
    bool ran = false;
    ZVAgreementDialog::showAgreementDialog(std::make_unique<ZVAgreementDialog::Callback>([&](bool) { ran = true; }));
    // The id given to the callback is not known to the test, so it probes the first hundred, 0 to
    // 99. A null for each shows that none of them still holds a callback.
    for (int64_t id = 0; id < 100; ++id) EXPECT_EQ(ZVAgreementDialog::takeCallback(id), nullptr) << id;
    EXPECT_FALSE(ran);
}
