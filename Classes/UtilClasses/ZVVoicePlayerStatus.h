#pragma once
// A voice's status as the Java player reports it: 0 to 5 taken over one to one, -1 when there is
// none (no handle, no Java player, or a value outside 0 to 5). Only 3, playing, means anything
// here.

using ZVVoicePlayerStatus = int;

inline constexpr ZVVoicePlayerStatus ZV_VOICE_PLAYER_STATUS_NONE = -1;
inline constexpr ZVVoicePlayerStatus ZV_VOICE_PLAYER_STATUS_PLAYING = 3;
