#pragma once
// The game-server double serving a content pack: the API envelope under the server's base
// ("/api/get/data", ...), whose actions answer the pack's answers (SampleApi), and under
// "/resource/" the manifest "version.json", encrypted and listing each archive at this server's
// own address, and the archives; under "/voice/" the pack's voices by code ("<code>.mp3",
// encrypted); under "/web/" the pack's web pictures (the players' avatars). Every answer's header carries the
// manifest's URL and hash; the hash changes with the address, so a client that stored the manifest of another server
// fetches it again. Faults for the tests: an action scripted, an archive cut short, the server stopped.

#include <memory>
#include <string>

#include "contentpack/ContentPack.h"
#include "gameserver/ApiEnvelope.h"
#include "gameserver/GameServer.h"
#include "gameserver/SampleApi.h"

namespace gameserver {

class PackServer {
public:
    static constexpr const char* kResourcePath = "/resource/";
    static constexpr const char* kWebPath = "/web/";

    explicit PackServer(contentpack::Pack pack, const GameServer::Options& options = {});
    ~PackServer();
    PackServer(const PackServer&) = delete;
    PackServer& operator=(const PackServer&) = delete;

    GameServer& server() { return *_server; }
    bool isRunning() const { return _server->isRunning(); }
    std::string baseUrl() const { return _server->baseUrl(); }
    const contentpack::Pack& pack() const { return _pack; }

    // Where the manifest is served: the API header's "resource_url".
    std::string resourceUrl() const;
    // SHA-1 of the manifest as served: the API header's "resource_hash".
    std::string resourceHash() const { return _hash; }
    std::string archiveUrl(const std::string& name) const;
    // The manifest's plain text.
    const std::string& manifest() const { return _manifest; }

    // The actions' answers, and what the API envelope received.
    SampleApi& api() { return *_api; }
    const ApiEnvelope& envelope() const { return *_envelope; }
    // Each player's nickname, tutorial step and first-use guides.
    PlayerState& players() { return *_players; }

    // The next `times` requests of the archive fail in that way (times < 0: all from now on).
    void setArchiveFault(const std::string& name, FileFault fault, int times = 1);
    // Requests of the archive so far.
    size_t archiveRequests(const std::string& name) const;

    void stop() { _server->stop(); }

private:
    contentpack::Pack _pack;
    std::unique_ptr<GameServer> _server;
    std::string _manifest;
    std::string _versionFile;
    std::string _hash;
    std::shared_ptr<SampleApi> _api;
    std::shared_ptr<PlayerState> _players;
    std::unique_ptr<ApiEnvelope> _envelope;
};

} // namespace gameserver
