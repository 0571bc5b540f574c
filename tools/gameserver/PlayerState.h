#pragma once
// The double's account of each player (by the envelope's device id): the nickname, the
// tutorial step and the first-use guides seen. A player starts as the pack's "status" and "top"
// answers describe him (a returning player), unless his device id was named a new player before
// his first request: no nickname, the tutorial at its first step, first login. The actions:
//   "top"          the pack's answer with the player's "tutorial_id" and "first_login_flg"
//   "status"       the pack's answer with the player's "nickname"
//   "changeName"   {"name"} kept as the nickname (a blank name is refused)
//   "stepTutorial" {"tutorial_id"} kept as the player's tutorial step
//   "getFirstUse"  {"key_name_list"}: the pack's list and each key set since
//   "setFirstUse"  {"key_name"} added to that list
// A request the state refuses answers status 400 with a message and changes nothing.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gameserver/ApiEnvelope.h"

namespace gameserver {

class PlayerState {
public:
    static constexpr int kRefusedStatus = 400;
    // Where a new player's tutorial begins.
    static constexpr int kFirstTutorialId = 1000;

    // The pack's "top", "status" and "getFirstUse" answers (JSON objects; "" for none).
    PlayerState(const std::string& topJson, const std::string& statusJson, const std::string& firstUseJson);
    // From the answers by action (the pack's, as the double serves them).
    static std::shared_ptr<PlayerState> fromAnswers(const std::map<std::string, std::string>& answers);

    // The player of this device id starts new; a player the state already knows stays as he is.
    void addNewPlayer(const std::string& deviceId);

    // The answer of one of the actions above for the player; none for any other action.
    std::optional<ActionAnswer> answer(const std::string& deviceId, const std::string& action,
                                       const std::string& dataJson);

    // What the state holds of the player now (a player not seen yet as he would start).
    std::string nickname(const std::string& deviceId);
    int tutorialId(const std::string& deviceId);

    struct Player {
        std::string nickname;
        int tutorialId = 0;
        bool firstLogin = false;
        std::vector<std::string> firstUse; // in the order set
    };

private:
    Player& _player(const std::string& deviceId);

    std::string _top;
    std::string _status;
    Player _returning;
    std::mutex _mutex;
    std::set<std::string> _newPlayers;
    std::map<std::string, Player> _players;
};

} // namespace gameserver
