#include "gameserver/PackServer.h"

#include "UtilClasses/YfSecurity.h"

namespace gameserver {

PackServer::PackServer(contentpack::Pack pack, GameServer::Options options)
    : _pack(std::move(pack)), _server(std::make_unique<GameServer>(std::move(options))) {
    _manifest = contentpack::manifestJson(_pack.archives, baseUrl() + kResourcePath);
    _versionFile = contentpack::encryptResource(_manifest);
    _hash = contentpack::sha1Hex(_manifest);
    _server->answer(std::string(kResourcePath) + "version.json",
                    Answer::text(200, _versionFile, "application/octet-stream"));
    for (const contentpack::Archive& archive : _pack.archives)
        _server->handle(kResourcePath + archive.name,
                        [this, &archive](const RecordedRequest&) { return archiveAnswer(archive); });
    _api = std::make_shared<SampleApi>(_pack.answers, baseUrl());
    ApiEnvelope::Options api;
    api.paramKey = YfSecurity::getParamEncryptKey();
    api.resourceHash = _hash;
    api.resourceUrl = resourceUrl();
    _envelope = std::make_unique<ApiEnvelope>(*_server, std::move(api), _api);
}

PackServer::~PackServer() {
    _server->stop();
}

std::string PackServer::resourceUrl() const {
    return baseUrl() + kResourcePath + "version.json";
}

std::string PackServer::archiveUrl(const std::string& name) const {
    return baseUrl() + kResourcePath + name;
}

void PackServer::truncateArchive(const std::string& name, int times) {
    std::lock_guard<std::mutex> lock(_mutex);
    _truncations[name] = times;
}

size_t PackServer::archiveRequests(const std::string& name) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _requests.find(name);
    return it == _requests.end() ? 0 : it->second;
}

// Runs on the server's threads.
Answer PackServer::archiveAnswer(const contentpack::Archive& archive) {
    Answer answer = Answer::text(200, archive.bytes, "application/zip");
    std::lock_guard<std::mutex> lock(_mutex);
    ++_requests[archive.name];
    auto fault = _truncations.find(archive.name);
    if (fault != _truncations.end() && fault->second > 0) {
        --fault->second;
        answer.closeAfter(archive.bytes.size() / 2);
    }
    return answer;
}

} // namespace gameserver
