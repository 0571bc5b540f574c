// Share targets over the utility stand-in: the URL each one builds from the text, and what it
// hands to the Java side's opener.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmTest.h"
#include "UtilClasses/LINE.h"
#include "UtilClasses/Mail.h"
#include "UtilClasses/Platform.h"
#include "UtilClasses/Twitter.h"

using bnetest::JavaValue;
using bnetest::StandIns;
using Args = std::vector<JavaValue>;

namespace {

// Sent as the server gives it: already encoded where it must be, so nothing is encoded again.
const std::string kText = "一起玩吧 https://example.test/i?c=AB%2012&x=1 INVITE_CODE";

class ShareJvmTest : public bnetest::JvmTest {
protected:
    // Gathers the arguments of the recorded openURL calls, so a test can compare the URL and the
    // text passed with it in one go; an empty result means nothing was opened.
    static std::vector<Args> opened() {
        std::vector<Args> all;
        for (const auto& call : StandIns::calls("UtilityAndroid.openURL")) all.push_back(call.args);
        return all;
    }
};

} // namespace

// The wrap calls rewrite the string they are given, so each target needs its own copy of kText.
TEST_F(ShareJvmTest, EachTargetWrapsTheTextUnchanged) {
    std::string line = kText, twitter = kText, app = kText;
    LINE::create()->wrapURL(line);
    Twitter* t = Twitter::create();
    t->wrapURL(twitter);
    t->wrapTwitterURL(app);
    EXPECT_EQ(line, "line://msg/text/" + kText);
    EXPECT_EQ(twitter, "https://twitter.com/intent/tweet?text=" + kText);
    EXPECT_EQ(app, "twitter://" + kText);
}

TEST_F(ShareJvmTest, LineOpensOnlyWhenItsApplicationIsInstalled) {
    LINE* line = LINE::create();
    EXPECT_FALSE(line->sendMessage(kText));
    EXPECT_TRUE(opened().empty());
    auto asked = StandIns::calls("UtilityAndroid.appInstalledOrNot");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].args, Args{Platform::LINE_APPLICATION_ID});

    // The first send, with no answer set, counts as not installed. The answer has to be in place
    // before the second send, and the single entry expected afterwards also shows that the first
    // send opened nothing.
    StandIns::answer("UtilityAndroid.appInstalledOrNot", true);
    EXPECT_TRUE(line->sendMessage(kText));
    EXPECT_EQ(opened(), (std::vector<Args>{{"line://msg/text/" + kText, "LINEアプリをインストールしません"}}));
}

TEST_F(ShareJvmTest, TwitterOpensItsWebSharePage) {
    EXPECT_TRUE(Twitter::create()->sendMessage(kText));
    EXPECT_EQ(opened(),
              (std::vector<Args>{{"https://twitter.com/intent/tweet?text=" + kText, "Twitter is not installed."}}));
    // A web page needs no installed application, so the Java side must not even be asked.
    EXPECT_TRUE(StandIns::calls("UtilityAndroid.appInstalledOrNot").empty());
}

TEST_F(ShareJvmTest, MailBuildsItsQueryFromTheFieldsSet) {
    struct Case {
        const char *to, *cc, *bcc, *subject, *body;
        std::string url;
    };
    // Fields follow the "?" in the order bcc, cc, subject, body, each with its own leading "&",
    // and an empty one is left out: with only the recipient set, just "&body=hi" remains. The body
    // is the text being sent, not the one given to setBody.
    const Case cases[] = {
        {"friend@example.test", "", "", "", "", "mailto:friend@example.test?&body=hi"},
        {"friend@example.test", "cc@example.test", "", "招待", "",
         "mailto:friend@example.test?&cc=cc@example.test&subject=招待&body=hi"},
        {"a@example.test", "c@example.test", "b@example.test", "s", "",
         "mailto:a@example.test?&bcc=b@example.test&cc=c@example.test&subject=s&body=hi"},
        {"", "", "", "", "", "mailto:?&body=hi"},
        {"", "", "", "", "the stored body is not sent", "mailto:?&body=hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Drops the calls recorded for the previous case; otherwise opened() would hold more than
        // the one entry expected below.
        StandIns::reset();
        Mail* mail = Mail::create();
        mail->setTo(c.to);
        mail->setCC(c.cc);
        mail->setBCC(c.bcc);
        mail->setSubject(c.subject);
        mail->setBody(c.body);
        std::string text = "hi";
        mail->wrapURL(text);
        EXPECT_EQ(text, c.url);
        EXPECT_TRUE(mail->sendMessage("hi"));
        EXPECT_EQ(opened(), (std::vector<Args>{{c.url, ""}}));
    }
}
