/*
 * Hands out numeric ids for players, delegates and callbacks, and resolves them under one mutex.
 * All kinds draw from one counter, so an id belongs to a single kind. The find methods return
 * plain pointers after the lock is released; the lock guards the tables, not the objects, so an
 * owner has to call remove before its object dies.
 */
#include "ZvVoiceHandleRegistry.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace {

struct DelegateEntry {
    ZVVoiceDelegate* delegate;
    int64_t playerId;
};

struct Registry {
    std::mutex mutex;
    int64_t lastId = 0;
    std::unordered_map<int64_t, ZVVoicePlayer*> players;
    std::unordered_set<int64_t> reserved;
    std::unordered_map<int64_t, DelegateEntry> delegates;
    std::unordered_map<int64_t, std::unique_ptr<ZvVoiceHandleRegistry::FetchCallback>> callbacks;
};

// Never destroyed: a Java thread may hand an id back while the process exits.
Registry& registry() {
    // Initialisation of a local static runs once, even when two threads arrive here first
    // together.
    static auto* r = new Registry;
    return *r;
}

} // namespace

int64_t ZvVoiceHandleRegistry::addPlayer(ZVVoicePlayer* player) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.players.emplace(++r.lastId, player);
    return r.lastId;
}

int64_t ZvVoiceHandleRegistry::reservePlayer() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.reserved.insert(++r.lastId);
    return r.lastId;
}

bool ZvVoiceHandleRegistry::bindPlayer(ZVVoicePlayer* player, int64_t reservedId) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The erase both checks and uses up the reservation, so a second bind with the same id returns
    // false.
    if (r.reserved.erase(reservedId) == 0) return false;
    r.players.emplace(reservedId, player);
    return true;
}

int64_t ZvVoiceHandleRegistry::addDelegate(ZVVoiceDelegate* delegate, int64_t playerId) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.delegates.emplace(++r.lastId, DelegateEntry{delegate, playerId});
    return r.lastId;
}

int64_t ZvVoiceHandleRegistry::addCallback(FetchCallback callback) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // An empty function is stored as well; whoever takes it has to test it before the call.
    r.callbacks.emplace(++r.lastId, std::make_unique<FetchCallback>(std::move(callback)));
    return r.lastId;
}

void ZvVoiceHandleRegistry::remove(int64_t id) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // At most one of these erases finds anything, as ids are not shared between kinds. Callbacks
    // are left alone: they leave through takeCallback.
    r.players.erase(id);
    r.reserved.erase(id);
    r.delegates.erase(id);
}

ZVVoicePlayer* ZvVoiceHandleRegistry::findPlayer(int64_t id) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.players.find(id);
    return it != r.players.end() ? it->second : nullptr;
}

ZVVoiceDelegate* ZvVoiceHandleRegistry::findDelegate(int64_t id, int64_t playerId) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.delegates.find(id);
    return it != r.delegates.end() && it->second.playerId == playerId ? it->second.delegate : nullptr;
}

std::unique_ptr<ZvVoiceHandleRegistry::FetchCallback> ZvVoiceHandleRegistry::takeCallback(int64_t id) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.callbacks.find(id);
    if (it == r.callbacks.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy it. The caller runs it without the
    // lock, so it may use the registry again.
    std::unique_ptr<FetchCallback> callback = std::move(it->second);
    r.callbacks.erase(it);
    return callback;
}
