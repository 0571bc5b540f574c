#pragma once
// The sounds of the content pack, made here: a few notes of sine tones, encoded as MP3 with
// LAME (with its Info header, as the LAME tool writes one) or as Ogg Vorbis, and encrypted with
// the resource key and IV when the path is one of the game's encrypted music paths.

#include <cstdint>
#include <string>
#include <vector>

namespace contentpack {

struct SoundRecipe {
    std::string path;               // relative to the content root, ".mp3" or ".ogg"
    double seconds = 1;             // the whole length, the notes sharing it equally
    std::vector<double> notes{440}; // frequencies in Hz
    int sampleRate = 44100;
    int channels = 2;
};

// Interleaved 16-bit samples of the recipe's notes, each note fading in and out over 5 ms.
std::vector<int16_t> renderTones(const SoundRecipe& recipe);
// Empty when the encoder refuses (an unusual rate or channel count).
std::string encodeMp3(const SoundRecipe& recipe);
std::string encodeOgg(const SoundRecipe& recipe);
// The pack's file for the sound: by the path's extension, encrypted where the game expects it.
std::string soundFile(const SoundRecipe& recipe);
// Music under "sound/bgm/" (the whole path matching "sound/bgm/.+", case-sensitive) is
// stored encrypted; every other sound as it is.
bool isEncryptedSoundPath(const std::string& path);

} // namespace contentpack
