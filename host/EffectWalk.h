#pragma once
// The host's walk through the animation screens, as a script: an interstitial animation opened
// by a page and skipped with a tap, back on the page it names; a field lesson's result with the
// player's avatar from the web server, one animation skipped with a tap, back on the lesson's own result
// page. The player taps on where an animation waits for it (EffectPlayer).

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

} // namespace host
