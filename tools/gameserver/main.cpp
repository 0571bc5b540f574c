// bne-gameserver: the game-server double as a program: the API envelope with the sample
// content's answers, the manifest and the archives of the sample pack, on 127.0.0.1 until
// interrupted.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "contentpack/ContentPack.h"
#include "gameserver/PackServer.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: bne-gameserver [--content DIR] [--new-player DEVICE_ID]...\n"
                 "  --content DIR            the pack's sources (default: %s)\n"
                 "  --new-player DEVICE_ID   the player of this device id starts without a nickname\n"
                 "                           and with the tutorial ahead (bne-host --new-player prints\n"
                 "                           the device id it reports)\n"
                 "Serves on a free port of 127.0.0.1 and prints its address; ends on SIGINT or SIGTERM.\n",
                 contentpack::kContentDir);
}

} // namespace

// Exit codes: 2 for bad arguments, 1 when the pack cannot be built or the server does not start, 0
// after a signal ends the run.
int main(int argc, char** argv) {
    std::string content = contentpack::kContentDir;
    std::vector<std::string> newPlayers;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last, without its value, fails the i + 1 test and falls through to
        // usage(). A repeated --content keeps the last directory, while each --new-player adds one
        // more id.
        if (a == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (a == "--new-player" && i + 1 < argc) {
            newPlayers.emplace_back(argv[++i]);
        } else {
            usage();
            return 2;
        }
    }
    // Blocked before the server's threads start, so that only sigwait below sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask of the thread that creates them. A signal that arrives while the
    // pack is being built stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    contentpack::Pack pack;
    std::string error;
    if (!contentpack::buildPack(content, pack, error)) {
        std::fprintf(stderr, "bne-gameserver: %s\n", error.c_str());
        return 1;
    }
    // The pack is moved from here, so later code reads it through server.pack().
    gameserver::PackServer server(std::move(pack));
    if (!server.isRunning()) {
        std::fprintf(stderr, "bne-gameserver: the server did not start\n");
        return 1;
    }
    // Registered before the address is printed, so a client that waits for that output finds these
    // players in place.
    for (const std::string& player : newPlayers) server.players().addNewPlayer(player);
    std::printf("bne-gameserver: serving %zu archives at %s\n", server.pack().archives.size(),
                server.baseUrl().c_str());
    std::printf("  API base      %s (the start-up actions answered from the sample content)\n",
                server.baseUrl().c_str());
    std::printf("  resource_url  %s\n  resource_hash %s\n", server.resourceUrl().c_str(),
                server.resourceHash().c_str());
    // Into a pipe or file stdout is fully buffered, and the address would stay unseen while
    // sigwait blocks.
    std::fflush(stdout);
    int received = 0;
    // Either signal ends the wait and leads to the same stop, so the number received is not looked
    // at.
    sigwait(&signals, &received);
    server.stop();
    std::printf("bne-gameserver: stopped\n");
    return 0;
}
