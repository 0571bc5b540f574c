/*
 * Moves story progress from a reply into two tables and from there into memory. save hands a
 * "storyStatus" item to saveStoryStatus, which checks the whole reply and then replaces the rows,
 * and load turns the rows into models. The models are built from the tables alone, never from the
 * reply, so after a failed write the list still shows what is stored. The link between the two
 * tables is the character id.
 */
#include "ProgressModelManager.h"

#include <map>
#include <set>

#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/Print.h"
#include "engine/Log.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr const char* kDatabase = ModelDataBase::DATABASE_NAME;

// Chapter numbers of the shared route ("0") and routes "a" and "b"; 0 for a route not listed.
struct Routes {
    int share = 0;
    int a = 0;
    int b = 0;
};

// Any other route is ignored; a later entry of a route overwrites an earlier one.
Routes readRoutes(const Value& list) {
    Routes routes;
    // Only "history" is checked before the write, so "current" may arrive as something other than
    // an array; all three chapters are then 0.
    if (list.getType() != Value::Type::VECTOR) return routes;
    // For example, route "0" with chapter 3 and route "a" with chapter 2 give share 3, a 2 and b
    // 0.
    for (const Value& entry : list.asValueVector()) {
        const ValueMap& route = entry.asValueMap();
        const std::string name = route.at("route").asString();
        const int chapter = route.at("chapter_no").asInt();
        if (name == "0")
            routes.share = chapter;
        else if (name == "a")
            routes.a = chapter;
        else if (name == "b")
            routes.b = chapter;
    }
    return routes;
}

// For statements whose rows don't matter: only the success flag is passed on. It starts as false,
// so a call that never sets it counts as a failure.
bool run(const std::string& statement, const ValueVector& parameters = ValueVector()) {
    bool succeeded = false;
    DBHelper::executeSQL(kDatabase, statement, parameters, &succeeded);
    return succeeded;
}

} // namespace

bool ProgressModelManager::init() { return true; }

ValueMap ProgressModelManager::getSaveKeys() { return ValueMap{{"storyStatus", Value(true)}}; }

void ProgressModelManager::save(ValueMap* item) {
    const std::string action = item ? item->at("action").asString() : std::string();
    Print::log("%s / %s", __PRETTY_FUNCTION__, action.c_str());
    // The result is not needed here: a failure has been logged, and the reload below runs either
    // way. A null item has an empty action and so only reloads.
    if (action == "storyStatus") saveStoryStatus(item);
    load();
}

bool ProgressModelManager::saveStoryStatus(ValueMap* item) {
    // Checked before anything is written, so that a malformed reply keeps the stored rows.
    const Value& data = item ? item->at("data") : Value::Null;
    const Value& list = data.asValueMap().at("chara_list");
    // An empty "chara_list" is still an array and passes: the transaction then deletes all rows
    // and writes none.
    if (data.getType() != Value::Type::MAP || list.getType() != Value::Type::VECTOR) {
        Print::error("%s / chara_list がありません", __PRETTY_FUNCTION__);
        return false;
    }
    for (const Value& chara : list.asValueVector()) {
        if (chara.getType() != Value::Type::MAP || chara.asValueMap().at("history").getType() != Value::Type::VECTOR) {
            Print::error("%s / history がありません", __PRETTY_FUNCTION__);
            return false;
        }
    }

    const std::string status = ModelDataBase::getTableName(ModelDataBase::STORY_STATUS);
    const std::string items = ModelDataBase::getTableName(ModelDataBase::STORY_STATUS_ITEM_LIST);
    // Table names cannot be bound as parameters, so they are formatted in, while the values are
    // bound. The nine columns must keep the order of the nine values in row below.
    const std::string insertStatus =
        engine::format("insert into %s(chara_id, select_flg, current_route_share, current_route_a, current_route_b, "
                       "history_route_share, history_route_a, history_route_b, comp_bonus_flg) "
                       "values(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       status.c_str());
    const std::string insertItem = engine::format("insert into %s(chara_id, item_id) values(?, ?)", items.c_str());

    // The deletes are inside the transaction too: after a failure or a crash both tables hold
    // the old rows or both the new.
    bool saved = DBHelper::runInTransaction(kDatabase, [&] {
        // A false returned from this block marks the transaction as failed, so every statement's
        // result has to be checked.
        if (!run(engine::format("delete from %s", status.c_str()))) return false;
        if (!run(engine::format("delete from %s", items.c_str()))) return false;
        // A character sent twice keeps its first status row; the key would refuse the second.
        std::set<int> written;
        for (const Value& element : list.asValueVector()) {
            const ValueMap& chara = element.asValueMap();
            const int charaId = chara.at("chara_mst_id").asInt();
            // second is true only when the id was not in the set yet. The item rows below are
            // written for every entry: if character 7 comes twice, with item 1 and then item 2,
            // the table gets one status row and the items (7, 1) and (7, 2).
            if (written.insert(charaId).second) {
                const Routes current = readRoutes(chara.at("current"));
                const Routes history = readRoutes(chara.at("history"));
                const ValueVector row{Value(charaId),
                                      Value(chara.at("select_flg").asInt()),
                                      Value(current.share),
                                      Value(current.a),
                                      Value(current.b),
                                      Value(history.share),
                                      Value(history.a),
                                      Value(history.b),
                                      Value(chara.at("comp_bonus_flg").asBool() ? 1 : 0)};
                if (!run(insertStatus, row)) return false;
            }
            const Value& itemList = chara.at("item_list");
            // Items are optional. A character without them keeps its status row, and the loop goes
            // on to the next one.
            if (itemList.getType() != Value::Type::MAP) continue;
            const Value& itemIds = itemList.asValueMap().at("item_mst_id");
            if (itemIds.getType() != Value::Type::VECTOR) continue;
            for (const Value& itemId : itemIds.asValueVector()) {
                if (!run(insertItem, ValueVector{Value(charaId), Value(itemId.asInt())})) return false;
            }
        }
        return true;
    });
    if (!saved) Print::error("%s / ストーリー進行を保存できませんでした", __PRETTY_FUNCTION__);
    return saved;
}

bool ProgressModelManager::load() {
    ValueVector statusRows;
    ValueVector itemRows;
    // Both tables read in one transaction, so that they are seen as written together.
    bool read = DBHelper::runInTransaction(kDatabase, [&] {
        bool succeeded = false;
        // An empty result can mean an empty table or a failed read; the flag tells them apart.
        statusRows = DBHelper::executeSQL(
            kDatabase,
            engine::format("select * from %s", ModelDataBase::getTableName(ModelDataBase::STORY_STATUS).c_str()),
            ValueVector(), &succeeded);
        // Tested before the second query, which reuses the flag and would hide this failure.
        if (!succeeded) return false;
        itemRows = DBHelper::executeSQL(
            kDatabase,
            engine::format("select * from %s",
                           ModelDataBase::getTableName(ModelDataBase::STORY_STATUS_ITEM_LIST).c_str()),
            ValueVector(), &succeeded);
        return succeeded;
    });
    if (!read) {
        Print::error("%s / ストーリー進行を読み込めませんでした", __PRETTY_FUNCTION__);
        return false;
    }

    // Reached only once both reads have succeeded. Each load makes new model objects, so a model
    // fetched earlier keeps its old numbers.
    _progresses.clear();
    if (statusRows.empty()) return true;

    // The map sorts by character id, which gives the final list its order. It holds plain pointers
    // and retains nothing.
    std::map<int, ProgressModel*> byCharacter;
    for (const Value& value : statusRows) {
        const ValueMap& row = value.asValueMap();
        ProgressModel* model = ProgressModel::create();
        if (!model) continue;
        model->setCharacterId(row.at("chara_id").asInt());
        // Any number other than 0 counts as true, here and for "comp_bonus_flg".
        model->setIsInLove(row.at("select_flg").asInt() != 0);
        model->setSharedRootNow(row.at("current_route_share").asInt());
        model->setARootNow(row.at("current_route_a").asInt());
        model->setBRootNow(row.at("current_route_b").asInt());
        model->setSharedRootMax(row.at("history_route_share").asInt());
        model->setARootMax(row.at("history_route_a").asInt());
        model->setBRootMax(row.at("history_route_b").asInt());
        model->setIsAnotherStory(row.at("comp_bonus_flg").asInt() != 0);
        byCharacter[model->getCharacterId()] = model;
    }

    // Gathered first and set once per character; rows of a character without a status row
    // are skipped.
    std::map<int, std::vector<int>> itemsByCharacter;
    for (const Value& value : itemRows) {
        const ValueMap& row = value.asValueMap();
        const int charaId = row.at("chara_id").asInt();
        // The query names no order, so a character's items come in whatever order the database
        // returns them.
        if (byCharacter.count(charaId)) itemsByCharacter[charaId].push_back(row.at("item_id").asInt());
    }

    _progresses.reserve(byCharacter.size());
    for (const auto& [charaId, model] : byCharacter) {
        auto found = itemsByCharacter.find(charaId);
        // A character without item rows keeps the empty list that ProgressModel::init left.
        if (found != itemsByCharacter.end()) model->setItems(std::move(found->second));
        _progresses.pushBack(model);
    }
    return true;
}

engine::RefVector<ProgressModel*> ProgressModelManager::getProgresses() {
    // The result is ignored on purpose of the fallback: when the tables cannot be read, the list
    // of the last successful load is returned.
    load();
    return _progresses;
}
