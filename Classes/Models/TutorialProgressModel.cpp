/*
 * Stores the server's tutorial progress in a local table and reads it back into the model. save()
 * handles one response item: it writes the row if the action matches, then load() refreshes the
 * fields from the database, so the fields follow what was really stored. The finished flag is not
 * part of the answer but is taken from UserModel at the time of saving.
 */
#include "TutorialProgressModel.h"

#include <algorithm>

#include "ModelManager.h"
#include "UserModel.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/Print.h"
#include "engine/Log.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr const char* kDatabase = ModelDataBase::DATABASE_NAME;
// Both the key that getSaveKeys announces and the action that save() accepts, so the two cannot
// drift apart.
const char* const kAction = "getTutorialProgress";

std::string table() { return ModelDataBase::getTableName(ModelDataBase::GET_TUTORIAL_PROGRESS); }

bool run(const std::string& statement, const ValueVector& parameters = ValueVector()) {
    bool succeeded = false;
    DBHelper::executeSQL(kDatabase, statement, parameters, &succeeded);
    return succeeded;
}

} // namespace

ValueMap TutorialProgressModel::getSaveKeys() { return ValueMap{{kAction, Value(true)}}; }

// The reload does not depend on the write: after a failed one it brings back the old row.
void TutorialProgressModel::save(ValueMap* item) {
    const std::string action = item ? item->at("action").asString() : std::string();
    Print::log("%s / %s", __PRETTY_FUNCTION__, action.c_str());
    if (action == kAction) saveGetTutorialProgress(item);
    load();
}

bool TutorialProgressModel::saveGetTutorialProgress(ValueMap* item) {
    const Value& data = item ? item->at("data") : Value::Null;
    if (data.getType() != Value::Type::MAP) {
        Print::error("%s / data がありません", __PRETTY_FUNCTION__);
        return false;
    }
    UserModel* user = ModelManager::getInstance()->getUserModel();
    // The values stand in the order of the insert's placeholders, flag first. The flag is as
    // current as the user model, so a "top" answer has to be saved there before this one to count;
    // without a user model it is 0.
    const ValueVector row{Value(user && user->getIsTutorialFinished() ? 1 : 0),
                          Value(data.asValueMap().at("tutorial_progress").asInt())};
    // The delete is inside the transaction too: a failed insert leaves the old row, not none.
    bool saved = DBHelper::runInTransaction(kDatabase, [&] {
        // A failed delete stops the chain before the insert.
        return run(engine::format("delete from %s", table().c_str())) &&
               run(engine::format("insert into %s(tutorial_flg, tutorial_progress) values(?, ?)", table().c_str()),
                   row);
    });
    if (!saved) Print::error("%s / チュートリアル進行を保存できませんでした", __PRETTY_FUNCTION__);
    return saved;
}

void TutorialProgressModel::load() {
    bool succeeded = false;
    const ValueVector rows = DBHelper::executeSQL(
        kDatabase, engine::format("select tutorial_flg, tutorial_progress from %s", table().c_str()), ValueVector(),
        &succeeded);
    // Returning here keeps a new model at its initial flag and progress.
    if (!succeeded || rows.empty()) return;
    const ValueMap& row = rows.at(0).asValueMap();
    setTutorialFlg(row.at("tutorial_flg").asInt() != 0);
    // The lower limit applies to the field and not to the table: a stored 2 is read as 4, a stored
    // 7 stays 7.
    setTutorialProgress(std::max(row.at("tutorial_progress").asInt(), MIN_TUTORIAL_PROGRESS));
}
