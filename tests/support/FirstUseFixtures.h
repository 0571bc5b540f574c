#pragma once
// The fixture of the first-use tests: the API client against the game-server double with the
// Java side answering, and a first-use manager of the test's own, whose "getFirstUse" the
// test answers before the manager is made.

#include <string>
#include <vector>

#include "ApiServerJvmTest.h"
#include "gameserver/ApiEnvelope.h"

namespace bnetest {

class FirstUseServerTest : public ApiServerJvmTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the manager, whose "getFirstUse" is answered with this list (JSON), and waits until
    // the answer has been handled.
    void startManager(const std::string& keyNameList = "[]");
    // The "data" of each request of the action the double received, in order.
    std::vector<std::string> sent(const std::string& action) const;
    static size_t dialogsShown();
    // The player presses a button of the shown dialog, from a Java thread.
    static void pressDialog(int button = 0);
    static bool flag(const std::string& key);
};

} // namespace bnetest
