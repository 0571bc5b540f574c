/*
 * Plays the server side of the story calendar, with one state per player. answer() holds one mutex
 * while a private method reads or changes the player's JSON document, which starts from the pack's
 * "userCalendar" answer. Reading the current main ticket charges for it and marks it paid;
 * completing it moves on to the next ticket or chapter. After the last common chapter the routes
 * open, a completed mission chooses one, and the end of that route ends the story. Days and
 * tickets come from the pack through fromPack() and are shared by all players.
 */
#include "gameserver/CalendarState.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace gameserver {

namespace {

using rapidjson::Document;
using rapidjson::Value;

// Numbers may arrive as text: "12" gives 12, while text without leading digits gives 0, not the
// fallback. The fallback stands for an absent key, another type or a value that is no object.
int intOf(const Value& object, const char* key, int fallback = -1) {
    if (!object.IsObject()) return fallback;
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return fallback;
    if (it->value.IsInt()) return it->value.GetInt();
    if (it->value.IsString()) return std::atoi(it->value.GetString());
    return fallback;
}

std::string stringOf(const Value& object, const char* key) {
    if (!object.IsObject()) return "";
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

void setInt(Document& doc, const char* key, int value) {
    // SetInt replaces a value of any type. A new key is copied with the document's allocator,
    // because the document would otherwise just point at the caller's characters.
    if (doc.HasMember(key))
        doc[key].SetInt(value);
    else
        doc.AddMember(Value(key, doc.GetAllocator()), Value(value), doc.GetAllocator());
}

void setString(Document& doc, const char* key, const std::string& value) {
    Value text(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), doc.GetAllocator());
    if (doc.HasMember(key))
        doc[key] = std::move(text);
    else
        doc.AddMember(Value(key, doc.GetAllocator()), std::move(text), doc.GetAllocator());
}

// Returns the member as an array, creating it when absent and replacing a value of another type
// with an empty array. The reference leads into the document, and adding a member may move it, so
// use it before the next addition.
Value& arrayOf(Document& doc, const char* key) {
    if (!doc.HasMember(key))
        doc.AddMember(Value(key, doc.GetAllocator()), Value(rapidjson::kArrayType), doc.GetAllocator());
    Value& array = doc[key];
    if (!array.IsArray()) array.SetArray();
    return array;
}

std::string jsonOf(const Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// A refusal travels in the envelope's status and "error_msg"; the HTTP status is not touched. In a
// batch, an earlier action that sets a status takes precedence.
ActionAnswer refused(const std::string& message) {
    ActionAnswer answer;
    answer.status = CalendarState::kRefusedStatus;
    answer.errorMessage = message;
    return answer;
}

// What the ticket-complete page is told: the ticket that comes next, -1 when none (the routes
// open, or the story is over), with the presents of the ticket (none here).
ActionAnswer completeAnswer(int nextTicketId) {
    return ActionAnswer::withData("{\"next_ticket_mst_id\":" + std::to_string(nextTicketId) + ",\"present_list\":[]}");
}

ActionAnswer ticketAnswer(int ticketId) {
    return ActionAnswer::withData("{\"ticket_mst_id\":" + std::to_string(ticketId) + "}");
}

} // namespace

struct CalendarState::Player {
    // The position, the balances and the lists of bought and cleared items live in this document.
    // The fields below hold what is not sent to the client as such.
    Document doc;   // the "userCalendar" data as it stands
    // At most one ticket is paid at a time. _readMainStory() sets this and _completeTicket()
    // resets it to -1.
    int paid = -1;  // a main ticket paid for and not yet ended
    int needA = -1; // love points the routes need, reported once they open
    int needB = -1;
    int endChapter = -1; // the next chapter once the story is over

    // An absent member reads as -1, the same value that stands for "none" in "ticket_id" and
    // "mission_id".
    int get(const char* key) const { return intOf(doc, key); }
    std::string route() const { return stringOf(doc, "route"); }
    // The common chapters are read and no route has been chosen yet.
    bool routesOpen() const { return route().empty() && get("ticket_id") == -1 && get("chapter_id") != endChapter; }
};

CalendarState::CalendarState(const std::string& initialJson, std::vector<Day> days,
                             std::map<int, std::vector<int>> tickets)
    : _initialJson(initialJson), _days(std::move(days)), _tickets(std::move(tickets)) {}

std::shared_ptr<CalendarState> CalendarState::fromPack(const contentpack::Pack& pack) {
    auto initial = pack.answers.find("userCalendar");
    // Null means that the pack cannot drive a calendar: it has no "userCalendar" answer, or no
    // archive of type "calendar" holds a JSON array for the character named there.
    if (initial == pack.answers.end()) return nullptr;
    Document start;
    start.Parse(initial->second.c_str(), initial->second.size());
    const std::string file = "json/calendar_" + stringOf(start, "chara_cd") + ".json";

    std::vector<Day> days;
    bool found = false;
    std::map<int, std::vector<int>> tickets;
    for (const contentpack::Archive& archive : pack.archives) {
        for (const contentpack::ZipEntry& entry : archive.entries) {
            if (archive.chapterId > 0 && entry.name.starts_with("json/") && entry.name.ends_with(".json")) {
                // The 5 skips "json/", and atoi stops at the dot: "json/101.json" gives ticket
                // 101. A name that does not start with a number gives 0 and is passed over.
                const int ticket = std::atoi(entry.name.c_str() + 5);
                if (ticket > 0) tickets[archive.chapterId].push_back(ticket);
            }
            if (archive.type != "calendar" || entry.name != file) continue;
            Document rows;
            rows.Parse(entry.data.c_str(), entry.data.size());
            if (!rows.IsArray()) continue;
            found = true;
            for (const Value& row : rows.GetArray()) {
                Day day;
                // Absent ids become -1, meaning none, whereas absent prices become 0, meaning
                // free.
                day.chapterId = intOf(row, "chapter_id_main");
                day.route = stringOf(row, "route_type");
                day.needTicket = intOf(row, "need_ticket", 0);
                day.needPointForTicket = intOf(row, "need_point_for_ticket", 0);
                day.needKey = intOf(row, "need_key", 0);
                day.needPointForKey = intOf(row, "need_point_for_key", 0);
                day.povType = intOf(row, "pov_type");
                day.chapterIdSub = intOf(row, "chapter_id_sub");
                day.ticketIdSub = intOf(row, "ticket_id_sub");
                day.missionId = intOf(row, "mission_id");
                day.missionType = stringOf(row, "mission_type");
                days.push_back(std::move(day));
            }
        }
    }
    if (!found) return nullptr;
    // Tickets are read in ascending order of id, whatever order the archive stores them in.
    // _completeTicket() takes the next element as the next ticket.
    for (auto& [chapter, ids] : tickets) std::sort(ids.begin(), ids.end());
    return std::make_shared<CalendarState>(initial->second, std::move(days), std::move(tickets));
}

CalendarState::Player& CalendarState::_player(const std::string& id) {
    // The slot is created on a player's first action. Call this with _mutex held, as answer()
    // does.
    std::unique_ptr<Player>& held = _players[id];
    if (held) return *held;
    held = std::make_unique<Player>();
    Player& player = *held;
    player.doc.Parse(_initialJson.c_str(), _initialJson.size());
    if (!player.doc.IsObject()) player.doc.SetObject();
    // The needs are kept aside because _userCalendar() reports them as -1 until the routes open.
    player.needA = player.get("need_love_p1");
    player.needB = player.get("need_love_p2");
    // One more than the highest chapter: for days with chapters 3, 7 and 5 it is 8, which no day
    // uses.
    for (const Day& day : _days) player.endChapter = std::max(player.endChapter, day.chapterId + 1);
    return player;
}

std::vector<int> CalendarState::_ticketsOf(int chapterId) const {
    auto it = _tickets.find(chapterId);
    // A chapter without ticket files gets one made-up ticket, 1200 for chapter 12. The result is
    // therefore never empty, and callers rely on that when they take front().
    return it != _tickets.end() && !it->second.empty() ? it->second : std::vector<int>{chapterId * 100};
}

// Lists the chapters a player passes through, in calendar order. With common days 1 and 2, day 3
// on route "a" and day 4 on route "b", route "b" gives 1, 2, 4 and an empty route gives 1, 2.
std::vector<int> CalendarState::_sequence(const std::string& route) const {
    std::vector<int> chapters;
    for (const Day& day : _days)
        if (day.route.empty() || day.route == route) chapters.push_back(day.chapterId);
    return chapters;
}

const CalendarState::Day* CalendarState::_dayOfChapter(int chapterId) const {
    for (const Day& day : _days)
        if (day.chapterId == chapterId) return &day;
    return nullptr;
}

// A day whose pov_type is -1 or absent has no side story, whatever its ticket_id_sub says.
const CalendarState::Day* CalendarState::_dayOfSideTicket(int ticketId) const {
    for (const Day& day : _days)
        if (day.povType != -1 && day.ticketIdSub == ticketId) return &day;
    return nullptr;
}

std::optional<ActionAnswer> CalendarState::answer(const std::string& player, const std::string& action,
                                                  const std::string& dataJson) {
    static const char* const kActions[] = {"userCalendar",    "readMainStory", "readSubStory", "unlockSubStory",
                                           "completeMission", "nextTicket",    "nextChapter",  "completeTicket"};
    // An unknown action returns no value before a player is created or the lock is taken, which
    // leaves the caller free to answer it otherwise.
    if (std::none_of(std::begin(kActions), std::end(kActions), [&](const char* name) { return action == name; }))
        return std::nullopt;
    Document data;
    data.Parse(dataJson.c_str(), dataJson.size());
    const int ticketId = intOf(data, "ticket_mst_id");
    const std::string payType = stringOf(data, "pay_type");

    // The lock spans the whole action, so checking a balance and charging it cannot interleave
    // with another request of the same player.
    std::lock_guard<std::mutex> lock(_mutex);
    Player& state = _player(player);
    if (action == "userCalendar") return _userCalendar(state);
    if (action == "readMainStory") return _readMainStory(state, payType, ticketId);
    if (action == "readSubStory") return _readSubStory(state, ticketId);
    if (action == "unlockSubStory") return _unlockSubStory(state, payType, ticketId);
    if (action == "completeMission")
        return _completeMission(state, intOf(data, "mission_mst_id"), intOf(data, "select_route"));
    if (action == "nextTicket") return _nextTicket(state);
    if (action == "completeTicket") return _completeTicket(state, ticketId);
    // Only "nextChapter" is left at this point. A name added to kActions without a branch above
    // would end up here as well.
    return _nextChapter(state);
}

ActionAnswer CalendarState::_userCalendar(const Player& player) const {
    Document out;
    // The values are changed in a copy, so hiding the needs does not alter the stored state.
    out.CopyFrom(player.doc, out.GetAllocator());
    const bool open = player.routesOpen();
    setInt(out, "need_love_p1", open ? player.needA : -1);
    setInt(out, "need_love_p2", open ? player.needB : -1);
    return ActionAnswer::withData(jsonOf(out));
}

ActionAnswer CalendarState::_readMainStory(Player& player, const std::string& payType, int ticketId) {
    // Asking again for the ticket that is paid but not yet completed costs nothing.
    if (ticketId == player.paid) return ticketAnswer(ticketId);
    const int chapter = player.get("chapter_id");
    if (ticketId != -1 && ticketId == player.get("ticket_id")) {
        const Day* day = _dayOfChapter(chapter);
        if (!day) return refused("no day holds chapter " + std::to_string(chapter));
        if (payType == "point") {
            if (player.get("point") < day->needPointForTicket) return refused("not enough magic stones");
            setInt(player.doc, "point", player.get("point") - day->needPointForTicket);
        } else {
            const int free = player.get("ticket_free");
            const int bought = player.get("ticket");
            // Negative counts, including the -1 of an absent member, count as no tickets.
            if (std::max(free, 0) + std::max(bought, 0) < day->needTicket) return refused("not enough tickets");
            // Free tickets go first. With 1 free, 3 bought and 2 needed, the free one and one
            // bought are used, leaving 0 and 2.
            const int fromFree = std::min(std::max(free, 0), day->needTicket);
            setInt(player.doc, "ticket_free", free - fromFree);
            setInt(player.doc, "ticket", bought - (day->needTicket - fromFree));
        }
        // This is set only after the charge went through; a refusal above leaves both the balance
        // and the mark unchanged.
        player.paid = ticketId;
        return ticketAnswer(ticketId);
    }
    // A ticket already read is read again for nothing.
    for (int read : _sequence(player.route())) {
        // Chapters before the current one are open in full. In the current one only tickets before
        // "ticket_id" are: with 201, 202, 203 and 202 next, 201 can be read again but 203 cannot.
        // Once the routes are open the whole chapter counts as read, and after the end no chapter
        // matches, so the loop covers the entire sequence.
        const std::vector<int> ids = _ticketsOf(read);
        const bool current = read == chapter;
        const auto end =
            current && !player.routesOpen() ? std::find(ids.begin(), ids.end(), player.get("ticket_id")) : ids.end();
        if (std::find(ids.begin(), end, ticketId) != end) return ticketAnswer(ticketId);
        if (current) break;
    }
    return refused("ticket " + std::to_string(ticketId) + " cannot be read now");
}

// Reports the position without changing it, as _completeTicket() has already moved it on.
ActionAnswer CalendarState::_nextTicket(const Player& player) const {
    return ActionAnswer::withData("{\"ticket_mst_id\":" + std::to_string(player.get("ticket_id")) +
                                  ",\"selected_selection_ids\":[]}");
}

ActionAnswer CalendarState::_completeTicket(Player& player, int ticketId) {
    // Only the ticket paid for moves the calendar on; any other (a story the pages started,
    // a page shown again) leaves it as it stands.
    if (player.paid == -1 || ticketId != player.paid) return completeAnswer(player.get("ticket_id"));
    const int chapter = player.get("chapter_id");
    const std::vector<int> ids = _ticketsOf(chapter);
    auto at = std::find(ids.begin(), ids.end(), player.paid);
    // Clearing the mark makes completion count once; a repeated request falls into the early
    // return and gets the current ticket. The position has to be looked up first, because it
    // depends on the mark.
    player.paid = -1;
    if (at != ids.end() && at + 1 != ids.end()) {
        // For tickets 201, 202, 203, completing 201 makes 202 the next ticket and raises
        // "ticket_no" by one.
        setInt(player.doc, "ticket_id", *(at + 1));
        setInt(player.doc, "ticket_no", player.get("ticket_no") + 1);
    } else {
        const std::string route = player.route();
        const std::vector<int> chapters = _sequence(route);
        auto here = std::find(chapters.begin(), chapters.end(), chapter);
        const Day* following =
            here != chapters.end() && here + 1 != chapters.end() ? _dayOfChapter(*(here + 1)) : nullptr;
        // Without a chosen route the calendar may move only into a day that belongs to no route.
        // Once a route is set, common days and days of that route both qualify.
        if (following && (following->route.empty() || !route.empty())) {
            setInt(player.doc, "chapter_id", following->chapterId);
            setInt(player.doc, "ticket_id", _ticketsOf(following->chapterId).front());
            setInt(player.doc, "ticket_no", 1);
        } else if (route.empty()) {
            // The common story is read: the routes open.
            setInt(player.doc, "ticket_id", -1);
            // "chapter_id" stays at the last common chapter, so routesOpen() can tell this state
            // from the finished story, where "ticket_id" is -1 too.
            setInt(player.doc, "ticket_no", 1);
        } else {
            // As no day holds this chapter, routesOpen() stays false and _nextChapter() finds
            // nothing to follow.
            setInt(player.doc, "chapter_id", player.endChapter);
            setInt(player.doc, "ticket_id", -1);
            setInt(player.doc, "ticket_no", 5);
            Value& cleared = arrayOf(player.doc, "clear_chara_list");
            Value entry(rapidjson::kObjectType);
            const std::string chara = stringOf(player.doc, "chara_cd");
            // The strings are copied into the document's memory, since chara and route are locals
            // that end with this call.
            entry.AddMember("chara_cd", Value(chara.c_str(), player.doc.GetAllocator()), player.doc.GetAllocator());
            entry.AddMember("route", Value(route.c_str(), player.doc.GetAllocator()), player.doc.GetAllocator());
            cleared.PushBack(std::move(entry), player.doc.GetAllocator());
        }
    }
    return completeAnswer(player.get("ticket_id"));
}

ActionAnswer CalendarState::_nextChapter(const Player& player) const {
    const int chapter = player.get("chapter_id");
    const std::vector<int> chapters = _sequence(player.route());
    std::string list;
    auto here = std::find(chapters.begin(), chapters.end(), chapter);
    // The list has one chapter or none. It is empty while the routes wait to be chosen, on a
    // route's last chapter and after the end.
    if (here != chapters.end() && here + 1 != chapters.end())
        list = "{\"next_chapter_mst_id\":" + std::to_string(*(here + 1)) + "}";
    return ActionAnswer::withData("{\"chapter_mst_id\":" + std::to_string(chapter) + ",\"next_chapter_list\":[" + list +
                                  "]}");
}

ActionAnswer CalendarState::_unlockSubStory(Player& player, const std::string& payType, int ticketId) {
    const Day* day = _dayOfSideTicket(ticketId);
    if (!day) return refused("ticket " + std::to_string(ticketId) + " is no side story");
    Value& bought = arrayOf(player.doc, "buy_chapter_id_list");
    // A side story that is already bought is confirmed again without a second charge.
    for (const Value& id : bought.GetArray())
        if (id.IsInt() && id.GetInt() == day->chapterIdSub) return ActionAnswer{};
    const std::vector<int> chapters = _sequence(player.route());
    auto reached = std::find(chapters.begin(), chapters.end(), player.get("chapter_id"));
    // Chapters up to and including the current one count as reached: in 1, 2, 4, 6 with 4 current,
    // 6 is refused. After the end the current chapter is not in the list, so the entire list
    // counts. A day of the other route is not in the list and is refused.
    const auto last = reached == chapters.end() ? reached : reached + 1;
    if (std::find(chapters.begin(), last, day->chapterId) == last)
        return refused("the side story's day is not reached yet");
    if (payType == "point") {
        if (player.get("point") < day->needPointForKey) return refused("not enough magic stones");
        setInt(player.doc, "point", player.get("point") - day->needPointForKey);
    } else {
        if (player.get("key") < day->needKey) return refused("not enough keys");
        setInt(player.doc, "key", player.get("key") - day->needKey);
    }
    // The purchase is stored under the side chapter's id, not the ticket's, and _readSubStory()
    // looks for that same id.
    bought.PushBack(Value(day->chapterIdSub), player.doc.GetAllocator());
    return ActionAnswer{};
}

ActionAnswer CalendarState::_readSubStory(const Player& player, int ticketId) const {
    const Day* day = _dayOfSideTicket(ticketId);
    if (!day) return refused("ticket " + std::to_string(ticketId) + " is no side story");
    // The player is const here, so the list is looked up directly; arrayOf() could add the member.
    auto bought = player.doc.FindMember("buy_chapter_id_list");
    if (bought != player.doc.MemberEnd() && bought->value.IsArray())
        for (const Value& id : bought->value.GetArray())
            if (id.IsInt() && id.GetInt() == day->chapterIdSub) return ticketAnswer(ticketId);
    return refused("the side story is not unlocked");
}

ActionAnswer CalendarState::_completeMission(Player& player, int missionId, int selectRoute) {
    if (!player.routesOpen()) return refused("no route can be chosen now");
    if (selectRoute != 0 && selectRoute != 1) return refused("no such route");
    const int mission = player.get("mission_id");
    // When the calendar names no active mission, any mission id is accepted.
    if (mission != -1 && missionId != mission)
        return refused("mission " + std::to_string(missionId) + " is not active");
    // Selection 0 is route "a" with "love_p1", and 1 is route "b" with "love_p2". A request
    // without a selection reads as -1 and was refused above.
    const bool a = selectRoute == 0;
    const int need = a ? player.needA : player.needB;
    // A negative need means that none is set and closes the route. Without that test an absent
    // need of -1 would be met by any points.
    if (need < 0 || player.get(a ? "love_p1" : "love_p2") < need) return refused("not enough love points");
    const std::string route = a ? "a" : "b";
    const Day* first = nullptr;
    for (const Day& day : _days)
        if (day.route == route) {
            first = &day;
            break;
        }
    // This is the last check before the first change, so a refused choice leaves the player as
    // before.
    if (!first) return refused("the calendar has no route " + route);
    const int ticket = _ticketsOf(first->chapterId).front();
    // Setting the route makes routesOpen() false, so a second choice is refused.
    setString(player.doc, "route", route);
    setInt(player.doc, "chapter_id", first->chapterId);
    setInt(player.doc, "ticket_id", ticket);
    setInt(player.doc, "ticket_no", 1);
    setInt(player.doc, "mission_id", -1);
    Value entry(rapidjson::kObjectType);
    auto& alloc = player.doc.GetAllocator();
    // If several days name the mission, the last one supplies the group; if none does, the group
    // is "0".
    const Day* missionDay = nullptr;
    for (const Day& day : _days)
        if (day.missionId == missionId) missionDay = &day;
    const std::string group = missionDay ? missionDay->missionType : "0";
    entry.AddMember("mission_id", Value(missionId), alloc);
    entry.AddMember("group_cd", Value(group.c_str(), alloc), alloc);
    entry.AddMember("clear_type", Value(route.c_str(), alloc), alloc);
    arrayOf(player.doc, "clear_mission_list").PushBack(std::move(entry), alloc);
    return ActionAnswer::withData("{\"chapter_id\":" + std::to_string(first->chapterId) +
                                  ",\"ticket_id\":" + std::to_string(ticket) + "}");
}

} // namespace gameserver
