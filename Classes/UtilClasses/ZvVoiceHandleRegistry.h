#pragma once
// Opaque ids in place of addresses for everything of a voice that crosses to the Java side: the
// players (also the handles web pages hold), their delegates and the pre-download callbacks.
// Ids count up from 1 and are never used again, so a stale id (a released or discarded player,
// an unset delegate, a callback that already ran) finds nothing. Locked; players and delegates
// are added, removed and looked up on the main thread, where players live and die, and
// callbacks are taken on the Java thread that hands them back.

#include <cstdint>
#include <functional>
#include <memory>

class ZVVoiceDelegate;
class ZVVoicePlayer;

class ZvVoiceHandleRegistry {
public:
    using FetchCallback = std::function<void(bool ok)>;

    ZvVoiceHandleRegistry() = delete;

    static int64_t addPlayer(ZVVoicePlayer* player);
    // An id taken now, on any thread, for a player made later on the main thread: web pages get
    // their handle at once. It finds nothing until bindPlayer gives it its player.
    static int64_t reservePlayer();
    // Files the player under a reserved id; false (nothing filed) for an id never reserved or
    // already given a player or forgotten.
    static bool bindPlayer(ZVVoicePlayer* player, int64_t reservedId);
    // The delegate as one player's: it is found only together with that player's id.
    static int64_t addDelegate(ZVVoiceDelegate* delegate, int64_t playerId);
    static int64_t addCallback(FetchCallback callback);
    // Forgets a player or delegate id; 0 and unknown ids change nothing.
    static void remove(int64_t id);

    // Null for 0 and for ids not (or no longer) registered.
    static ZVVoicePlayer* findPlayer(int64_t id);
    static ZVVoiceDelegate* findDelegate(int64_t id, int64_t playerId);
    // Taken out, so that it runs once at most.
    static std::unique_ptr<FetchCallback> takeCallback(int64_t id);
};
