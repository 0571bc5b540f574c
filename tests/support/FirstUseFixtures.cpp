#include "FirstUseFixtures.h"

#include "GameServerTest.h"
#include "Layers/FirstUseManager.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "engine/Settings.h"

namespace bnetest {

void FirstUseServerTest::SetUp() {
    ApiServerJvmTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so it has to be
    // checked for here before going on.
    if (HasFatalFailure()) return;
    FirstUseManager::destroyInstance();
    serveApi();
}

void FirstUseServerTest::TearDown() {
    // Transfers are finished and their posted work is run while the manager still exists;
    // destroying it comes after that.
    EXPECT_TRUE(drainHttpWorker());
    engine::test::runFrames(2);
    EXPECT_EQ(SystemDialogAndroid::getDialog(), nullptr) << "a dialog was left waiting";
    FirstUseManager::destroyInstance();
    ApiServerJvmTest::TearDown();
}

void FirstUseServerTest::startManager(const std::string& keyNameList) {
    // Queued before the manager exists, since creating it is what sends the request. The default
    // list makes the body {"key_name_list": []}.
    _script->enqueue("getFirstUse", gameserver::ActionAnswer::withData(R"({"key_name_list": )" + keyNameList + "}"));
    // Counting first keeps an earlier "getFirstUse" of the same test from ending the wait at once.
    const size_t before = sent("getFirstUse").size();
    FirstUseManager::getInstance();
    ASSERT_TRUE(runUntilAnswered([&] { return sent("getFirstUse").size() > before; }));
    // The answer is handled in the frames after it came.
    ASSERT_TRUE(drainHttpWorker());
    engine::test::runFrames(2);
}

std::vector<std::string> FirstUseServerTest::sent(const std::string& action) const {
    std::vector<std::string> data;
    for (const gameserver::ApiCall& call : _api->calls())
        for (const auto& item : call.requests)
            if (item.action == action) data.push_back(item.dataJson);
    return data;
}

size_t FirstUseServerTest::dialogsShown() { return StandIns::calls("UtilityAndroid.showRetryDialog").size(); }

void FirstUseServerTest::pressDialog(int button) {
    auto call = JavaThreadCall::start("dialog-button", "org/brivel/nativeengine/UtilityAndroid", "onDialogButton",
                                      {int32_t(button)});
    // The press has to be over before the frame runs, so that work it posted to the main thread is
    // there to be run.
    call.wait();
    engine::test::runFrames(1);
}

bool FirstUseServerTest::flag(const std::string& key) { return engine::Settings::getInstance()->getBoolForKey(key); }

} // namespace bnetest
