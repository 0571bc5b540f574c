/*
 * Prepares each test in a known state and takes it down again: the suite owns one server, while
 * the script and the envelope handler belong to a single test. A test calls serveApi once SetUp
 * has run, since the handler is built on the running server and the test's script.
 */
#include "ApiServerJvmTest.h"

#include "Models/ModelManager.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/YfSecurity.h"

namespace bnetest {

namespace {

// Runs before and after each test, so nothing cached crosses over in either direction.
void forgetSharedState() {
    ModelManager::destroyInstance();
    DBHelper::closeAllDatabases();
    CommonUtility::resetCacheUUID();
}

} // namespace

void ApiServerJvmTest::SetUpTestSuite() {
    ensureJvm();
    s_server = std::make_unique<gameserver::GameServer>();
}

void ApiServerJvmTest::TearDownTestSuite() { s_server.reset(); }

void ApiServerJvmTest::SetUp() {
    JvmTest::SetUp();
    ASSERT_TRUE(s_server->isRunning());
    forgetSharedState();
    s_server->clearRequests();
    _script = std::make_shared<gameserver::ScriptedApi>();
    answerDeviceFacts();
}

void ApiServerJvmTest::TearDown() {
    // The handler goes first, while the server it was given still exists.
    _api.reset();
    forgetSharedState();
    JvmTest::TearDown();
}

engine::ValueVector ApiServerJvmTest::batch(std::initializer_list<const char*> actions) {
    engine::ValueVector requests;
    for (const char* action : actions) requests.push_back(Request::getRequestParam(action, {}));
    return requests;
}

void ApiServerJvmTest::answerDeviceFacts() {
    StandIns::answer("UtilityAndroid.getApiUrl", s_server->baseUrl());
    StandIns::answer("UtilityAndroid.getUUID", kDevice);
    StandIns::answer("UtilityAndroid.getAppVersion", "1.4.0");
}

void ApiServerJvmTest::serveApi(gameserver::ApiEnvelope::Options options) {
    options.paramKey = YfSecurity::getParamEncryptKey();
    // Destroys the old handler before the new one is built; assignment alone would destroy it
    // afterwards.
    _api.reset();
    _api = std::make_unique<gameserver::ApiEnvelope>(*s_server, options, _script);
}

} // namespace bnetest
