// Invitations over the utility stand-in: the text each service is handed, with the invite code
// in it, and the popup shown when the service's application is missing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/EventControl.h"
#include "BaseClasses/Invitation.h"
#include "BaseClasses/Popup.h"
#include "JvmTest.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "PackFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/Print.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"

using bnetest::JavaValue;
using bnetest::StandIns;
using Args = std::vector<JavaValue>;
using Type = Invitation::invitationType;

namespace {

// The share texts come from the server; here the test sets them.
class SharingUser : public UserModel {
public:
    static SharingUser* create() {
        return engine::createAutoreleasedBy<SharingUser>([](SharingUser* u) { return u->init(); });
    }
    std::string getInviteId() const override { return inviteId; }
    std::string getKVLineText() const override { return line; }
    std::string getKVMailText() const override { return mail; }
    std::string getKVTwitterText() const override { return twitter; }
    std::string inviteId, line, mail, twitter;
};

class InvitationJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        scene = bnetest::startUiScene(_package);
        bnetest::writeArchiveFiles(_writable, "layout", "layout/empty_prompt.json");
        bnetest::writeArchiveFiles(_writable, "common", "common/button/");
        bnetest::writeArchiveFiles(_writable, "common", "common/popup/");
        user = SharingUser::create();
        ModelManager::getInstance()->setUserModel(user);
        user->inviteId = "AB12";
    }
    void TearDown() override {
        ModelManager::destroyInstance();
        JvmTest::TearDown();
    }
    static std::vector<std::string> openedUrls() {
        std::vector<std::string> urls;
        for (const auto& call : StandIns::calls("UtilityAndroid.openURL"))
            urls.push_back(std::get<std::string>(call.args.at(0)));
        return urls;
    }
    Popup* shownPopup() const {
        for (engine::Node* child : scene->getChildren()) {
            if (auto* popup = dynamic_cast<Popup*>(child)) return popup;
        }
        return nullptr;
    }
    engine::Scene* scene = nullptr;
    SharingUser* user = nullptr;
};

} // namespace

TEST_F(InvitationJvmTest, TheCodeTakesThePlaceOfEveryPlaceholder) {
    struct Case {
        const char* code;
        const char* text;
        const char* sent;
    };
    const Case cases[] = {
        {"AB12", "碼 INVITE_CODE 再 INVITE_CODE", "碼 AB12 再 AB12"},
        {"AB12", "沒有代碼", "沒有代碼"},
        {"AB12", "", ""},
        // Put in once, not expanded again.
        {"xINVITE_CODEx", "[INVITE_CODE]", "[xINVITE_CODEx]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StandIns::reset();
        user->inviteId = c.code;
        user->twitter = c.text;
        Invitation invitation;
        invitation.invite(Type::TWITTER);
        EXPECT_EQ(openedUrls(),
                  std::vector<std::string>{std::string("https://twitter.com/intent/tweet?text=") + c.sent});
    }
}

TEST_F(InvitationJvmTest, EachServiceSendsItsOwnText) {
    user->line = "line INVITE_CODE";
    user->mail = "mail INVITE_CODE";
    user->twitter = "tweet INVITE_CODE";
    StandIns::answer("UtilityAndroid.appInstalledOrNot", true);
    Invitation invitation;
    invitation.invite(Type::LINE);
    invitation.invite(Type::MAIL);
    invitation.invite(Type::TWITTER);
    EXPECT_EQ(openedUrls(), (std::vector<std::string>{"line://msg/text/line AB12", "mailto:?&body=mail AB12",
                                                      "https://twitter.com/intent/tweet?text=tweet AB12"}));
    EXPECT_EQ(shownPopup(), nullptr);
}

TEST_F(InvitationJvmTest, TheCodeIsReadOnceWhenTheInvitationIsMade) {
    Invitation invitation;
    user->inviteId = "LATER";
    user->twitter = "INVITE_CODE";
    invitation.invite(Type::TWITTER);
    EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://twitter.com/intent/tweet?text=AB12"});
}

TEST_F(InvitationJvmTest, AMissingApplicationShowsAPopupThatItsButtonCloses) {
    user->line = "INVITE_CODE";
    Invitation invitation;
    invitation.invite(Type::LINE);
    EXPECT_TRUE(openedUrls().empty());
    Popup* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFrameNode()->getContentSize(), engine::Size(600, 350));
    EXPECT_FALSE(popup->getCloseButton()->isVisible());
    auto* message = dynamic_cast<engine::Label*>(popup->getContentLayer()->getChildByTag(1100));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "LINEがインストール\nされていないようです。");
    auto* button = dynamic_cast<NinePatchTouchableSprite*>(popup->getContentLayer()->getChildByTag(9999));
    ASSERT_NE(button, nullptr);

    engine::test::runFrames(20);
    popup->retain();
    engine::InputInjector::tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    engine::test::runFrames(20);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(EventControl::touchEnabled);
    // Nothing but the popup held it: the closure on its button does not.
    EXPECT_EQ(popup->getReferenceCount(), 1u);
    popup->release();
}

TEST_F(InvitationJvmTest, EachServiceHasItsErrorMessage) {
    struct Case {
        Type type;
        const char* message;
    };
    for (const Case& c : {Case{Type::LINE, "LINEがインストール\nされていないようです。"},
                          Case{Type::MAIL, "メールがインストール\nされていないようです。"},
                          Case{Type::TWITTER, "Twitterがインストール\nされていないようです。"}}) {
        SCOPED_TRACE(c.message);
        Invitation().promptError(c.type);
        Popup* popup = shownPopup();
        ASSERT_NE(popup, nullptr);
        auto* message = dynamic_cast<engine::Label*>(popup->getContentLayer()->getChildByTag(1100));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getString(), c.message);
        popup->removeFromParent();
    }
}

TEST_F(InvitationJvmTest, AnUnknownServiceIsReportedAndSendsNothing) {
    Print::Capture capture;
    Invitation invitation;
    invitation.invite(static_cast<Type>(7));
    invitation.promptError(static_cast<Type>(7));
    EXPECT_EQ(capture.count("未対応の招待サービス: 7"), 2u);
    EXPECT_TRUE(openedUrls().empty());
    EXPECT_TRUE(StandIns::calls("UtilityAndroid.appInstalledOrNot").empty());
    EXPECT_EQ(shownPopup(), nullptr);
}

TEST_F(InvitationJvmTest, WithoutItsLayoutThePopupIsReported) {
    std::remove((_writable + "layout/empty_prompt.json").c_str());
    Print::Capture capture;
    Invitation().promptError(Type::MAIL);
    // Without its button it could never be closed, so it is not shown.
    EXPECT_TRUE(capture.contains("閉じるボタンがありません: layout/empty_prompt.json"));
    EXPECT_EQ(shownPopup(), nullptr);
    EXPECT_TRUE(EventControl::touchEnabled);
}
