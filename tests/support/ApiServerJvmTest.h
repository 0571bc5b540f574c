#pragma once
// The fixture of tests that talk to the game-server double through the API client with the Java
// side answering as the device: one double for the suite, made after the JVM (the double puts
// the JVM's SIGPIPE handler back), the registry, the databases and the device id cache fresh
// for every test, and the device facts the client asks of the Java side answered.

#include <initializer_list>
#include <memory>

#include "JvmTest.h"
#include "engine/Value.h"
#include "gameserver/ApiEnvelope.h"
#include "gameserver/GameServer.h"

namespace bnetest {

class ApiServerJvmTest : public JvmTest {
protected:
    static constexpr const char* kDevice = "6f1c0a52-9d3e-4b7a-a1f0-2c4d8e9b7a10";

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The requests of these actions, without data, as one send carries them.
    static engine::ValueVector batch(std::initializer_list<const char*> actions);
    // The Java side's answers for the server base, the device id and the app version.
    static void answerDeviceFacts();
    // The double's envelope handler with these options and the test's script; the parameter
    // key is the game's.
    void serveApi(gameserver::ApiEnvelope::Options options = {});

    static inline std::unique_ptr<gameserver::GameServer> s_server;
    std::shared_ptr<gameserver::ScriptedApi> _script;
    std::unique_ptr<gameserver::ApiEnvelope> _api;
};

} // namespace bnetest
