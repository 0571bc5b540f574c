/*
 * Starts the server first, since the manifest, its hash and the answers all carry the address it
 * gets, then registers the pack's files and wires up the API. File requests go to the server's
 * file handlers, and API calls reach the SampleApi given to the envelope, which shares one
 * PlayerState with this class.
 */
#include "gameserver/PackServer.h"

#include "UtilClasses/YfSecurity.h"

namespace gameserver {

PackServer::PackServer(contentpack::Pack pack, const GameServer::Options& options)
    : _pack(std::move(pack)), _server(std::make_unique<GameServer>(options)) {
    _manifest = contentpack::manifestJson(_pack.archives, baseUrl() + kResourcePath);
    _versionFile = contentpack::encryptResource(_manifest);
    // The hash is taken over the plain text, not over the encrypted bytes served.
    _hash = contentpack::sha1Hex(_manifest);
    _server->serveFile(std::string(kResourcePath) + "version.json", _versionFile);
    for (const contentpack::Archive& archive : _pack.archives)
        _server->serveFile(kResourcePath + archive.name, archive.bytes);
    std::set<std::string> voiceCodes;
    for (const auto& [code, bytes] : _pack.voices) {
        _server->serveFile(SampleApi::VOICE_PATH + code + ".mp3", bytes);
        voiceCodes.insert(code);
    }
    for (const auto& [path, bytes] : _pack.web) _server->serveFile(kWebPath + path, bytes);
    // The loop above must have filled voiceCodes by now, as the set is moved away here.
    _api = std::make_shared<SampleApi>(_pack.answers, baseUrl(), std::move(voiceCodes));
    _api->setCalendar(CalendarState::fromPack(_pack));
    _players = PlayerState::fromAnswers(_api->contentAnswers());
    _api->setPlayers(_players);
    ApiEnvelope::Options api;
    api.paramKey = YfSecurity::getParamEncryptKey();
    api.resourceHash = _hash;
    api.resourceUrl = resourceUrl();
    _envelope = std::make_unique<ApiEnvelope>(*_server, std::move(api), _api);
}

// Members are destroyed in reverse order, so _envelope, _players and _api go before _server;
// stopping first keeps it from serving while they disappear.
PackServer::~PackServer() { _server->stop(); }

std::string PackServer::resourceUrl() const { return baseUrl() + kResourcePath + "version.json"; }

std::string PackServer::archiveUrl(const std::string& name) const { return baseUrl() + kResourcePath + name; }

void PackServer::setArchiveFault(const std::string& name, FileFault fault, int times) {
    _server->setFileFault(kResourcePath + name, fault, times);
}

size_t PackServer::archiveRequests(const std::string& name) const {
    const std::string path = kResourcePath + name;
    size_t count = 0;
    for (const RecordedRequest& request : _server->requests()) count += request.path == path;
    return count;
}

} // namespace gameserver
