/*
 * Copies three ids out of a "peeping" reply: save filters by action, and savePeepingInfo reads the
 * data map.
 */
#include "PeepingModel.h"

#include "UtilClasses/Print.h"
#include "UtilClasses/ValueUtils.h"

using engine::Value;
using engine::ValueMap;

ValueMap PeepingModel::getSaveKeys() { return ValueMap{{"peeping", Value(true)}}; }

void PeepingModel::save(ValueMap* item) {
    if (!item || item->at("action").asString() != "peeping") return;
    savePeepingInfo(item->at("data").asValueMap());
}

void PeepingModel::savePeepingInfo(const ValueMap& data) {
    // Pairs each key with the member it fills; the order here decides what is set before a missing
    // key stops the loop. With "chapter_mst_id" 5 and no "ticket_mst_id", _chapterMstId becomes 5
    // and the other two keep their values.
    const std::pair<const char*, int*> fields[] = {
        {"chapter_mst_id", &_chapterMstId},
        {"ticket_mst_id", &_ticketMstId},
        {"reviewing_id", &_reviewId},
    };
    for (const auto& [key, member] : fields) {
        if (!ValueUtils::isExistsKey(data, key, false)) {
            ValueUtils::valueDump(data);
            Print::error("%s / Invalid PeepingModel Data", __PRETTY_FUNCTION__);
            return;
        }
        *member = data.at(key).asInt();
    }
}
