#pragma once
// The double's calendar for each player: holdings (free tickets, tickets, magic stones, keys),
// the next chapter, ticket and section, the route, the love points and the bought side stories,
// kept as the "userCalendar" answer they make. It starts as the pack's own "userCalendar" answer
// and moves with the calendar's actions:
//   "readMainStory"  pays the next ticket (tickets, free ones first, or stones); a ticket of a
//                    chapter already read is read again for nothing;
//   "completeTicket" (the ticket-complete page's, {"ticket_mst_id"}) at the end of the paid ticket
//                    moves on a section, at a chapter's end to the next chapter; after the common
//                    chapters the routes open (need love points reported, no next ticket), after
//                    a route's last chapter the route is cleared; answers "next_ticket_mst_id";
//   "nextTicket"     names the ticket to read next;
//   "nextChapter"    names the chapter now and the one after it;
//   "unlockSubStory" buys a day's side story with keys or stones; "readSubStory" reads a bought one;
//   "completeMission" chooses an open route: its first chapter and ticket come next.
// A request the state refuses answers status 400 with a message and changes nothing; a request
// sent again (a retry) after it was taken is answered again without paying twice.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "contentpack/ContentPack.h"
#include "gameserver/ApiEnvelope.h"

namespace gameserver {

class CalendarState {
public:
    static constexpr int kRefusedStatus = 400;

    // One day of the character's calendar file, as far as the server needs it.
    struct Day {
        int chapterId = -1;
        std::string route; // "", "a" or "b"
        int needTicket = 0;
        int needPointForTicket = 0;
        int needKey = 0;
        int needPointForKey = 0;
        int povType = -1;
        int chapterIdSub = -1;
        int ticketIdSub = -1;
        int missionId = -1;
        std::string missionType;
    };

    // initialJson: the "userCalendar" data every player starts with; tickets: the main story's
    // ticket ids by chapter (a chapter without any has the one ticket chapter id × 100).
    CalendarState(const std::string& initialJson, std::vector<Day> days, std::map<int, std::vector<int>> tickets);

    // From the pack: its "userCalendar" answer, the calendar file of the character it names
    // and the chapters' tickets ("json/<ticket>.json" of each chapter archive). Null when the
    // pack lacks the answer or the file.
    static std::shared_ptr<CalendarState> fromPack(const contentpack::Pack& pack);

    // The answer of one of the actions above for the player; none for any other action.
    std::optional<ActionAnswer> answer(const std::string& player, const std::string& action,
                                       const std::string& dataJson);

    struct Player;

private:
    Player& _player(const std::string& id);
    std::vector<int> _ticketsOf(int chapterId) const;
    // The chapters the player reads in order: the common ones, then those of the route.
    std::vector<int> _sequence(const std::string& route) const;
    const Day* _dayOfChapter(int chapterId) const;
    const Day* _dayOfSideTicket(int ticketId) const;

    ActionAnswer _userCalendar(const Player& player) const;
    ActionAnswer _readMainStory(Player& player, const std::string& payType, int ticketId);
    ActionAnswer _nextTicket(const Player& player) const;
    ActionAnswer _completeTicket(Player& player, int ticketId);
    ActionAnswer _nextChapter(const Player& player) const;
    ActionAnswer _unlockSubStory(Player& player, const std::string& payType, int ticketId);
    ActionAnswer _readSubStory(const Player& player, int ticketId) const;
    ActionAnswer _completeMission(Player& player, int missionId, int selectRoute);

    std::string _initialJson;
    std::vector<Day> _days;
    std::map<int, std::vector<int>> _tickets;
    std::mutex _mutex;
    std::map<std::string, std::unique_ptr<Player>> _players;
};

} // namespace gameserver
