/*
 * Feeds short sounds, encoded in memory by the contentpack helpers, to AudioDecoder::decode and
 * compares the result with the recipe they came from. tone builds the recipe, encode or a direct
 * encoder call turns it into bytes, and decode hands those bytes on. Damaged, foreign and
 * encrypted inputs cover the failing side, where the decoder returns false and puts a reason in
 * the error string.
 */
#include <gtest/gtest.h>

#include "EvpOracle.h"
#include "UtilClasses/YfSecurity.h"
#include "contentpack/Sounds.h"
#include "engine/AudioDecoder.h"

using engine::AudioDecoder;
using engine::DecodedAudio;
using Format = DecodedAudio::Format;

namespace {

// The notes can be fixed because the tests compare format, rate, channels and length, not the
// sound itself.
contentpack::SoundRecipe tone(const std::string& path, double seconds, int rate, int channels) {
    contentpack::SoundRecipe recipe;
    recipe.path = path;
    recipe.seconds = seconds;
    recipe.notes = {440, 660};
    recipe.sampleRate = rate;
    recipe.channels = channels;
    return recipe;
}

// Only an .ogg ending selects Vorbis; a path with another ending, or none, is encoded as MP3.
std::string encode(const contentpack::SoundRecipe& recipe) {
    return recipe.path.ends_with(".ogg") ? contentpack::encodeOgg(recipe) : contentpack::encodeMp3(recipe);
}

bool decode(const std::string& bytes, DecodedAudio& out, std::string& error) {
    return AudioDecoder::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, error);
}

} // namespace

TEST(AudioDecoder, RealFilesGiveTheirFormatAndLength) {
    // Frames are counted per channel: c.mp3 must give 2.25 * 48000 = 108000 although it is stereo.
    struct Case {
        contentpack::SoundRecipe recipe;
        Format format;
    };
    for (const Case& c : std::vector<Case>{
             {tone("a.mp3", 1.0, 44100, 2), Format::MP3},
             {tone("b.mp3", 0.5, 22050, 1), Format::MP3},
             {tone("c.mp3", 2.25, 48000, 2), Format::MP3},
             {tone("d.ogg", 1.0, 44100, 2), Format::OGG_VORBIS},
             {tone("e.ogg", 0.3, 16000, 1), Format::OGG_VORBIS},
         }) {
        std::string bytes = encode(c.recipe);
        ASSERT_FALSE(bytes.empty()) << c.recipe.path;
        DecodedAudio audio;
        std::string error;
        ASSERT_TRUE(decode(bytes, audio, error)) << c.recipe.path << ": " << error;
        EXPECT_EQ(audio.format, c.format) << c.recipe.path;
        EXPECT_EQ(audio.sampleRate, c.recipe.sampleRate) << c.recipe.path;
        EXPECT_EQ(audio.channels, c.recipe.channels) << c.recipe.path;
        // MP3 keeps its exact length through the encoder delay and padding that LAME's Info
        // header names; Vorbis through its granule positions.
        EXPECT_EQ(audio.frames, uint64_t(c.recipe.seconds * c.recipe.sampleRate)) << c.recipe.path;
        EXPECT_NEAR(audio.duration(), c.recipe.seconds, 1e-9) << c.recipe.path;
    }
}

TEST(AudioDecoder, ATagBeforeTheFirstFrameIsSkipped) {
    std::string mp3 = contentpack::encodeMp3(tone("a.mp3", 0.5, 44100, 1));
    // An ID3v2.3 tag of 20 bytes of padding (its size is synchsafe).
    std::string tagged = std::string("ID3\x03\x00\x00\x00\x00\x00\x14", 10) + std::string(20, '\0') + mp3;
    DecodedAudio audio;
    std::string error;
    ASSERT_TRUE(decode(tagged, audio, error)) << error;
    // 0.5 s at 44100 Hz is 22050 frames, so the 30 bytes of tag add nothing to the length.
    EXPECT_EQ(audio.frames, 22050u);
}

TEST(AudioDecoder, BrokenFilesFailWithAReason) {
    std::string mp3 = contentpack::encodeMp3(tone("a.mp3", 1.0, 44100, 2));
    std::string ogg = contentpack::encodeOgg(tone("a.ogg", 1.0, 44100, 2));
    std::string middle = mp3;
    // Overwrites 400 bytes from the middle on with a repeatable pattern, the low byte of i * 37,
    // and leaves the start and end intact. The MP3 must have at least 800 bytes for the writes to
    // stay in range.
    for (size_t i = mp3.size() / 2; i < mp3.size() / 2 + 400; ++i) middle[i] = char(i * 37);
    // The explicit length of 16 keeps the zero bytes inside the literal, where a plain C string
    // would end.
    std::string wav = std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + std::string(40, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        // Looked up as a substring of the error, so "MP3" accepts any message that names the
        // format, while the longer entries pin the wording.
        const char* reason;
    };
    for (const Case& c : std::vector<Case>{
             {"empty", "", "empty file"},
             {"text", "<html>Not Found</html>", "unsupported format"},
             {"wave", wav, "unsupported format"},
             {"mp3 cut in half", mp3.substr(0, mp3.size() / 2), "truncated MP3 stream"},
             {"mp3 with garbage inside", middle, "MP3"},
             {"mp3 header only", mp3.substr(0, 600), "MP3"},
             {"ogg cut short", ogg.substr(0, ogg.size() - 100), "truncated or broken Ogg stream"},
             {"ogg headers only", ogg.substr(0, 200), "truncated or broken Ogg stream"},
         }) {
        DecodedAudio audio;
        std::string error;
        EXPECT_FALSE(decode(c.bytes, audio, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // A failed decode must not report frames it managed to read before the error.
        EXPECT_EQ(audio.frames, 0u) << c.name;
    }
}

TEST(AudioDecoder, EncryptedMusicDecodesOnlyOnceDecrypted) {
    contentpack::SoundRecipe recipe = tone("sound/bgm/x.mp3", 0.5, 44100, 2);
    std::string stored = contentpack::soundFile(recipe);
    DecodedAudio audio;
    std::string error;
    // The decoder does no decryption itself: the stored bytes look like an unknown format until
    // the caller has decrypted them.
    EXPECT_FALSE(decode(stored, audio, error));
    EXPECT_EQ(error, "unsupported format");
    std::string plain =
        bnetest::evpCbc(false, YfSecurity::getResourceEncryptKey(), YfSecurity::getResourceEncryptIV(), stored, true);
    ASSERT_TRUE(decode(plain, audio, error)) << error;
    EXPECT_EQ(audio.frames, 22050u);
}
