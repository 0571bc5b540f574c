/*
 * Finds the tutorial texts for a first-access type: the type's number picks a key from a table,
 * and the key picks the entry of the loaded master that fills a new TutorialModel.
 */
#include "TutorialModelManager.h"

#include <iterator>

#include "TutorialModel.h"
#include "UtilClasses/JsonUtils.h"

namespace {

// By first-access type; null where the type has no introduction.
const char* const kIntroductionKeys[] = {
    nullptr,
    "tutorial_room_top_introduction",
    "tutorial_item_top_introduction",
    "tutorial_room_avatar_top_introduction",
    "tutorial_room_avatar_menu_introduction",
    "tutorial_garden_avatar_top_introduction",
    "tutorial_garden_avatar_menu_introduction",
    "tutorial_album_top_introduction",
    "tutorial_status_self_top_introduction",
    nullptr,
    "tutorial_shop_top_introduction",
    "tutorial_friend_top_introduction",
    "tutorial_friend_search_introduction",
    "tutorial_friend_list_normal_introduction",
    "tutorial_friend_list_no_friend_introduction",
    "tutorial_friend_send_message_introduction",
    "tutorial_free_ticket_recovery",
    "tutorial_ticket_expense",
    "tutorial_ticket_zero",
    "tutorial_character_list",
    "tutorial_chatacter_details",
    "tutorial_newcomer",
    nullptr,
    nullptr,
    nullptr,
    "tutorial_avatar_check",
    "tutorial_parameter_check",
    "tutorial_minigame_top",
    "tutorial_minigame_queen_training",
    "tutorial_minigame_training_again",
    "tutorial_mail_top",
    "tutorial_mail_opened",
    "tutorial_get_mail_present",
    "tutorial_present_box",
    "tutorial_mypage_button_open",
    "tutorial_gacha_top",
    nullptr,
    nullptr,
    "tutorial_gacha_get_present",
    "tutorial_gacha_open_gacha",
    nullptr,
    "tutorial_scenario_event_character_select",
};

} // namespace

// Succeeds even when the file could not be read, because getModelByType tries again while the map
// is empty.
bool TutorialModelManager::init() {
    loadMst();
    return true;
}

void TutorialModelManager::loadMst() { _master = JsonUtils::getMapFromFilePath(MASTER_FILE); }

// The enum's number is the table index, so 1 gives "tutorial_room_top_introduction", and 0 and 9
// give "". The null entries hold places; removing one would shift every later type to a wrong key.
std::string TutorialModelManager::getIntroductionKey(UserConfig::TutorialFirstAccessType type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(std::size(kIntroductionKeys))) return "";
    const char* key = kIntroductionKeys[index];
    return key ? key : "";
}

TutorialModel* TutorialModelManager::getModelByType(UserConfig::TutorialFirstAccessType type) {
    // While the file stays unreadable, this runs on each lookup, and the model then comes out
    // empty.
    if (_master.empty()) loadMst();
    TutorialModel* model = TutorialModel::create();
    if (!model) return nullptr;
    const std::string key = getIntroductionKey(type);
    // Both branches yield a temporary map that lives until the call ends, which is long enough
    // because setDataFromMap copies what it needs.
    model->setDataFromMap(key.empty() ? engine::ValueMap() : _master.at(key).asValueMap());
    return model;
}
