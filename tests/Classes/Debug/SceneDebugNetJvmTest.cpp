// A user switch against the game-server double: the next request already speaks for the chosen
// user, and nothing the API database kept for the previous one is left.

#include <gtest/gtest.h>

#if defined(BNE_DEBUG_TOOLS)

#include <regex>
#include <string>
#include <vector>

#include "ApiServerJvmTest.h"
#include "BaseClasses/TNXTableView.h"
#include "Debug/ChangeUserCell.h"
#include "Debug/DebugUserConfig.h"
#include "Debug/LayerDebugChangeUser.h"
#include "GameServerTest.h"
#include "Layers/SceneMain.h"
#include "UiFixtures.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "engine/Director.h"
#include "gameserver/ApiEnvelope.h"

namespace {

class SceneDebugNetJvmTest : public bnetest::ApiServerJvmTest {
protected:
    void SetUp() override {
        ApiServerJvmTest::SetUp();
        if (HasFatalFailure()) return;
        bnetest::writeUiPackage(_package);
        bnetest::writePicture(_package, "common/button/common_button_empty.png", 200, 70);
        ModelDataBase::createDatabase();
        serveApi();
        // A web screen, empty without a web view: it starts nothing of its own.
        engine::Director::getInstance()->runWithScene(SceneMain::create(353, {}));
        engine::test::runFrames(1);
    }

    void TearDown() override {
        engine::test::runFrames(2);
        ApiServerJvmTest::TearDown();
    }

    // Sends "status" as a screen does; the identifier the double decrypted from its header.
    std::string sentIdentifier() {
        bool answered = false;
        TNXHttpClientApi* client = TNXHttpClientApi::create();
        engine::ValueVector requests = batch({"status"});
        client->post(
            requests, [&](TNXHttpClientApi::UpdateType, RequestError*) { answered = true; }, false,
            LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
        EXPECT_TRUE(bnetest::runUntilAnswered([&] { return answered; }));
        engine::test::runFrames(1);
        const std::vector<gameserver::ApiCall> calls = _api->calls();
        return calls.empty() ? "" : calls.back().deviceId;
    }

    static size_t requestInfoRows() {
        return DBHelper::executeSQL(ModelDataBase::DATABASE_NAME, "select action from RequestInfo").size();
    }
};

} // namespace

TEST_F(SceneDebugNetJvmTest, TheNextRequestCarriesTheChosenUsersIdentifier) {
    auto* switcher = LayerDebugChangeUser::create();
    ASSERT_NE(switcher, nullptr);
    switcher->retain();
    EXPECT_EQ(sentIdentifier(), kDevice);

    const std::regex randomForm("random_user_[0-9]{1,8}");
    struct Case {
        int row;
        std::string expected; // "" for a drawn random user
    };
    const Case cases[] = {
        {1, "00000000-0000-0000-0000-000000000000"}, {2, ""}, {2, ""}, {6, "pilotex_wamb_7"}, {0, kDevice}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_GT(requestInfoRows(), 0u) << "the previous user's answers are stored";
        auto* cell = static_cast<ChangeUserCell*>(switcher->tableCellAtIndex(switcher->getTableView(), c.row));
        cell->setIdx(c.row);
        switcher->tableCellTouched(switcher->getTableView(), cell);
        EXPECT_EQ(requestInfoRows(), 0u) << "the API database is made anew";
        const std::string stored = DebugUserConfig::getInstance()->getDebugUserUUID();
        if (c.expected.empty()) {
            EXPECT_TRUE(std::regex_match(stored, randomForm)) << stored;
            EXPECT_EQ(sentIdentifier(), stored);
        } else {
            EXPECT_EQ(sentIdentifier(), c.expected);
        }
    }
    switcher->release();
}

#endif
