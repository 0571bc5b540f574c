// The first-use guides from the pack's layouts, played over a scene with the game-server double
// recording them and the Java voice players standing by: the popups in order, each closed by
// its own node, the voice prepared on entry and replayed from the first popup, the record sent
// when the last popup closes and only then, the owner told (but not after page 4's dismissal),
// and the layer gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BaseClasses/Buttons/TNXButton.h"
#include "FirstUseFixtures.h"
#include "GameServerTest.h"
#include "Layers/FirstUseLayer.h"
#include "Layers/FirstUseManager.h"
#include "PackFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/NodeUtils.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"

using bnetest::JavaCall;
using bnetest::runUntilAnswered;
using bnetest::StandIns;
using engine::test::runFrames;
using Strings = std::vector<std::string>;

namespace {

// Ends in a dot so that a method name can be appended to form the key under which StandIns
// programs and records a call.
constexpr const char* kVoice = "PumoMp3VoiceWrapper.";
constexpr const char* kReports = "org/brivel/nativeengine/voice/ZvVoicePlayerDelegate";

// Keeps one entry per notice, so comparing the whole vector also shows that the owner was not told
// twice.
class Owner : public FirstUseDelegate {
public:
    void didFinishFirstUseFlow(FirstUsePage page) override { pages.push_back(page); }
    std::vector<FirstUsePage> pages;
};

class FirstUseLayerNetJvmTest : public bnetest::FirstUseServerTest {
protected:
    void SetUp() override {
        FirstUseServerTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before going on.
        if (HasFatalFailure()) return;
        // The manager is a singleton that outlives a test. Players left from an earlier one would
        // upset the list sizes expected below, so it is emptied here and again in TearDown.
        ZVVoiceManager::getInstance()->discardAll();
        // The Java players load nothing here, nor play (else they would report the end of
        // nothing at once, racing the test's own reports); their status is programmed.
        StandIns::fail(std::string(kVoice) + "prepare", "not loaded in this test");
        StandIns::fail(std::string(kVoice) + "play", "not played in this test");
        StandIns::answer(std::string(kVoice) + "getStatusInt", 3);
        // The layouts must be in the package before any guide is created, since the popups are
        // drawn from them.
        bnetest::writePackageFiles(_package, "const/first_use/");
        _scene = bnetest::startUiScene(_package);
        startManager();
    }
    void TearDown() override {
        ZVVoiceManager::getInstance()->discardAll();
        acceptJvmOutput();
        FirstUseServerTest::TearDown();
    }

    // Lists the first argument of each recorded call to the method, in call order; for the voice
    // calls checked here that is the voice code. A call without arguments still yields an empty
    // entry, so the size of the list equals the number of calls.
    static Strings codesOf(const char* method) {
        Strings codes;
        for (const JavaCall& call : StandIns::calls(std::string(kVoice) + method))
            codes.push_back(call.args.empty() ? "" : std::get<std::string>(call.args[0]));
        return codes;
    }
    // The Java player's report, from a Java thread, then the frames that hand it on.
    static void report(const char* method, ZVVoicePlayer* player, bool withFlag) {
        // The two handles are how a report names its player and delegate. The ready report carries
        // a flag after them, the finished report does not, and the argument list has to match the
        // native method's signature.
        std::vector<bnetest::JavaValue> args{player->getHandle(), player->getDelegateHandle()};
        if (withFlag) args.emplace_back(true);
        auto call = bnetest::JavaThreadCall::start("bne-voice", kReports, method, args);
        // The Java thread must be through before the frames run, otherwise they could pass with
        // nothing yet to hand on. The frames may also destroy the player, so callers read its
        // handle before reporting.
        call.wait();
        EXPECT_EQ(call.error(), "");
        runFrames(2);
    }
    // The popup the layer shows now, once the close animation of the one before (0.3 s) and its
    // own show animation (0.3 s) are over.
    static Popup* shown(FirstUseLayer* layer) {
        runFrames(45);
        Popup* found = nullptr;
        // If several popups are children at once, the last added wins; with none the result is
        // null.
        for (engine::Node* child : layer->getChildren())
            if (auto* popup = dynamic_cast<Popup*>(child)) found = popup;
        return found;
    }
    static void tapNode(Popup* popup, int tag) {
        // The tag is looked up among the direct children of the popup's frame, not deeper.
        engine::Node* node = popup->getFrameNode()->getChildByTag(tag);
        ASSERT_NE(node, nullptr) << tag;
        // Taps the node's middle in world coordinates through the input system, so the popup
        // reacts as it would to a touch and no handler is called directly.
        const engine::Rect rect = NodeUtils::worldRectOf(node);
        engine::InputInjector::tap(engine::Vec2(rect.getMidX(), rect.getMidY()));
    }

    engine::Scene* _scene = nullptr;
    // A fixture member outlives the test body, so a notice that comes late still finds its owner.
    Owner _owner;
};

} // namespace

TEST_F(FirstUseLayerNetJvmTest, EachGuideShowsItsPopupsInOrderAndRecordsItselfWhenTheLastCloses) {
    const struct {
        FirstUsePage page;
        const char* key;
        const char* voice; // "" for none
        size_t popups;
        // Five of the calendar guide's popups could not be told apart by tag, as all six close by
        // 1200, whereas the choices guide closes its first by 1103 and its second by 1104.
        std::vector<int> closeTags; // per popup, or one for all
    } cases[] = {
        {FIRST_USE_PAGE_CALENDAR, "nCalenderStoryFlg", "13251", 6, {1200}},
        {FIRST_USE_PAGE_CALENDAR_LETTER, "nCalenderLetterFlg", "5252", 5, {1200}},
        {FIRST_USE_PAGE_CALENDAR_HIS_STORY, "nCalenderHisStoryFlg", "8253", 5, {1200}},
        {FIRST_USE_PAGE_STORY, "nStoryFlg", "", 1, {1201}},
        {FIRST_USE_PAGE_STORY_CHOICES, "nStoryChoicesFlg", "13251", 2, {1103, 1104}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Lives for one pass of the loop, which is enough because the pass waits below until the
        // owner has been told.
        Owner owner;
        FirstUseLayer* layer = FirstUseManager::getInstance()->createLayer(c.page, &owner);
        ASSERT_NE(layer, nullptr);
        layer->retain(); // held to be looked at once it has removed itself
        EXPECT_EQ(layer->getKey(), c.key);
        ASSERT_EQ(layer->getPopupQueue().size(), c.popups);
        EXPECT_EQ(layer->getLastPopup(), layer->getPopupQueue().back());
        // The queue shrinks as popups are shown, so the original order is copied here to compare
        // against later.
        std::vector<Popup*> popups;
        for (size_t i = 0; i < c.popups; ++i) {
            Popup* popup = layer->getPopupQueue().at(i);
            popups.push_back(popup);
            ASSERT_NE(popup->getFrameNode(), nullptr) << "the layout is drawn";
            EXPECT_EQ(popup->getDelegate(), layer);
            EXPECT_EQ(popup->getColor(), engine::Color3B::BLACK);
            EXPECT_FALSE(popup->getCloseButton()->isVisible());
        }
        EXPECT_EQ(layer->getParent(), nullptr) << "nothing shows before the owner adds it";
        // Java calls pile up over the cases, so the count is taken just before the layer enters
        // the scene. Whatever comes after it was made by the entry itself, which pins the moment
        // the voice is prepared.
        const size_t prepared = codesOf("<init>").size();

        _scene->addChild(layer);
        Strings made = codesOf("<init>");
        made.erase(made.begin(), made.begin() + static_cast<long>(prepared));
        EXPECT_EQ(made, *c.voice ? Strings{c.voice} : Strings{});
        EXPECT_EQ(layer->getVoicePlayer() != nullptr, *c.voice != 0);
        // Kept as a number because the player will be gone when it is looked up at the end; 0
        // stands for a guide without a voice.
        const int64_t voice = layer->getVoicePlayer() ? layer->getVoicePlayer()->getHandle() : 0;

        for (size_t i = 0; i < c.popups; ++i) {
            SCOPED_TRACE(i);
            Popup* popup = shown(layer);
            // Turns the popup into its place in the original order. A null or foreign popup gives
            // the end position, c.popups, and so fails too.
            ASSERT_EQ(std::find(popups.begin(), popups.end(), popup) - popups.begin(), static_cast<long>(i));
            // The popup on show has already left the queue: with six popups, five remain while the
            // first is up.
            EXPECT_EQ(layer->getPopupQueue().size(), c.popups - i - 1);
            EXPECT_TRUE(sent("setFirstUse").empty()) << "not recorded before the last popup closes";
            tapNode(popup, c.closeTags.size() > 1 ? c.closeTags[i] : c.closeTags[0]);
        }
        runFrames(25); // the close animation
        ASSERT_TRUE(runUntilAnswered([&] { return !owner.pages.empty(); }));
        EXPECT_EQ(owner.pages, std::vector<FirstUsePage>{c.page});
        // Compares the full list of requests, so a second record for the same guide would fail as
        // well.
        EXPECT_EQ(sent("setFirstUse"), Strings{std::string(R"({"key_name":")") + c.key + "\"}"});
        EXPECT_TRUE(flag(c.key));
        EXPECT_FALSE(FirstUseManager::getInstance()->isVirgin(c.key));
        EXPECT_EQ(layer->getParent(), nullptr) << "the layer removed itself";
        layer->release();
        if (voice) {
            EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(voice), nullptr) << "the voice is let go for good";
            // Earlier cases have stops of their own in the record, so just the last one is looked
            // at.
            EXPECT_EQ(codesOf("stop").back(), c.voice);
        }
        EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
        // Empties the server's record, or the next guide would find this one's setFirstUse while
        // its popups are still open.
        _api->clearCalls();
    }
}

TEST_F(FirstUseLayerNetJvmTest, TheStoryGuidesOtherNodeDismissesItRecordedButUntold) {
    FirstUseLayer* layer = FirstUseManager::getInstance()->createLayer(FIRST_USE_PAGE_STORY, &_owner);
    _scene->addChild(layer);
    // Node 1200 is the second way out of this popup; 1201 is the one that closes it with a notice
    // to the owner.
    tapNode(shown(layer), 1200);
    // The delegate is dropped at the tap, before the close animation and the request, so the
    // record can still go out with no one left to tell.
    EXPECT_EQ(layer->getDelegate(), nullptr);
    runFrames(25); // the close animation
    // Waits for the server's flag, since the owner's list, used in the other tests, is to stay
    // empty here.
    ASSERT_TRUE(runUntilAnswered([&] { return flag("nStoryFlg"); }));
    // Gives a wrongly sent notice time to arrive before the list is checked.
    runFrames(2);
    EXPECT_EQ(sent("setFirstUse"), Strings{R"({"key_name":"nStoryFlg"})"});
    EXPECT_TRUE(_owner.pages.empty());
    EXPECT_TRUE(_scene->getChildren().empty()) << "the layer removed itself all the same";
}

TEST_F(FirstUseLayerNetJvmTest, AGuideWhoseScreenWentBeforeTheRecordStillFinishes) {
    FirstUseLayer* layer = FirstUseManager::getInstance()->createLayer(FIRST_USE_PAGE_STORY, &_owner);
    _scene->addChild(layer);
    tapNode(shown(layer), 1201);
    runFrames(25); // the close animation
    // Stops at the request being sent, not at the owner being told, so that the layer can be taken
    // away in between.
    ASSERT_TRUE(runUntilAnswered([&] { return !sent("setFirstUse").empty(); }, 2));
    // The owner's screen, and the layer with it, go before the answer is handled.
    _scene->removeAllChildren();
    runFrames(2);
    // The layer was not retained here and its pointer is not used again; the outcome is read from
    // the owner and the flag alone.
    ASSERT_TRUE(runUntilAnswered([&] { return !_owner.pages.empty(); }));
    EXPECT_TRUE(flag("nStoryFlg"));
}

TEST_F(FirstUseLayerNetJvmTest, TheVoicePlaysWhenReadyAndReplayLetsTheOldPlayerGoFirst) {
    FirstUseLayer* layer = FirstUseManager::getInstance()->createLayer(FIRST_USE_PAGE_CALENDAR_LETTER, nullptr);
    _scene->addChild(layer);
    ZVVoicePlayer* first = layer->getVoicePlayer();
    ASSERT_NE(first, nullptr);
    // The replay destroys this player, so its handle is saved now for the lookup afterwards.
    const int64_t firstHandle = first->getHandle();
    report("onReadyToPlayNative", first, true);
    // The ready report is what starts playback; entering the scene had merely prepared the voice.
    EXPECT_EQ(codesOf("play"), Strings{"5252"});

    Popup* popup = shown(layer);
    // Counted before the tap so that the check below measures the stop caused by the replay.
    const size_t stops = codesOf("stop").size();
    tapNode(popup, 1300);
    EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(firstHandle), nullptr);
    // The old player is cut off from its delegate as well as stopped, so a late report of its end
    // cannot be taken for the new one's.
    EXPECT_EQ(codesOf("unsetDelegate"), Strings{"5252"});
    EXPECT_EQ(codesOf("stop").size(), stops + 1) << "the old line stops";
    ZVVoicePlayer* second = layer->getVoicePlayer();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->getHandle(), firstHandle);
    EXPECT_EQ(codesOf("<init>"), (Strings{"5252", "5252"}));
    // One and not two: the old player has left the list although both carry the same code.
    EXPECT_EQ(ZVVoiceManager::getListSize(), 1);

    report("onReadyToPlayNative", second, true);
    // The new player waits for its own ready report just as the first did, which makes the second
    // play call.
    EXPECT_EQ(codesOf("play"), (Strings{"5252", "5252"}));
    const int64_t secondHandle = second->getHandle();
    report("onPlaybackFinishedNative", second, false);
    EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(secondHandle), nullptr);
    // The layer must forget a player that has finished, as the object behind the pointer no longer
    // exists.
    EXPECT_EQ(layer->getVoicePlayer(), nullptr);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
    // Looking again runs another 45 frames, long enough for a wrongly started close or change of
    // popup to show.
    EXPECT_EQ(shown(layer), popup) << "the replay leaves the popup up";
}
