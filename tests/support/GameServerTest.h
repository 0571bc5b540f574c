#pragma once
// A fresh engine with the game-server double on 127.0.0.1, and the wait for answers that come
// over real sockets while the engine runs on its simulated clock.

#include <functional>

#include "EngineTest.h"
#include "gameserver/GameServer.h"

namespace bnetest {

// engine::test::runUntil for answers made on other threads: before each frame in which the
// predicate does not hold yet it waits (a short while of real time at most) for a closure to
// be posted to the main thread, so the simulated clock does not run out while a transfer is
// still on the wire. Code that answers on another thread ends the wait with wakeMainLoop().
bool runUntilAnswered(const std::function<bool()>& predicate, double maxSeconds = 30.0);

// Thread-safe: posts an empty closure to the running engine's main thread.
void wakeMainLoop();

// Waits until the HTTP worker has finished everything handed to it so far, then runs a frame
// so that what it posted to the main thread has run: a run that calls back on the worker still
// lets go of its download client after its callback. False when the worker stayed busy.
bool drainHttpWorker();

class GameServerTest : public EngineTest {
protected:
    void SetUp() override;

    gameserver::GameServer _server;
};

} // namespace bnetest
