#pragma once
// The host's walk through the animation screens, as a script: an interstitial animation opened
// by a page and skipped with a tap, back on the page it names; a field lesson's result with the
// player's avatar from the web server, one animation skipped with a tap, back on the lesson's own
// result page. The player taps on where an animation waits for it (EffectPlayer).

namespace host {

inline constexpr const char* kEffectWalk =
    "call application://?func=playSS&ss_cd=interstitial_heart&callback_url=%23mypage&is_allow_skip=1\n"
    "until animation interstitial_heart/anime_1\n"
    "wait 1\n"
    "tap 375 667\n"
    "until screen 0\n"
    "call application://?func=fieldlesson&my_main=card_c01_0001&anime_id=701"
    "&my_avater_url=%BASE%/web/avatar/avatar_01.png\n"
    "until animation fieldLesson/fieldLesson_4\n"
    "tap 375 667\n"
    "until screen 0\n";

// Two more of the kind, not on the host's own walk: a VS lesson's result whose partner card
// forms a friend combo, back on my page; a single card draw of the best rarity, whose first
// animation loops until the player taps, back on the draw's result page.
inline constexpr const char* kVSLessonAndCardDrawWalk =
    "call application://?func=vslesson&my_main=card_c01_0001&my_sub=card_c02_0001&rival_main=card_c03_0001"
    "&rival_sub=none&my_avater_url=%BASE%/web/avatar/avatar_01.png"
    "&rival_avater_url=%BASE%/web/avatar/avatar_02.png&callback_url=%23mypage&result=1\n"
    "until animation friend_combo/friend_combo_1\n"
    "until screen 0\n"
    "call application://?func=gacha&rarity=5\n"
    "until animation gacha/gacha_1\n"
    "until screen 0\n";

} // namespace host
