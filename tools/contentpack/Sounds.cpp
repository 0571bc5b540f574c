/*
 * Turns a sound recipe into the bytes of a sound file. soundFile picks the encoder by extension;
 * both encoders call renderTones for the same 16-bit samples, and the result is encrypted when the
 * path asks for it. An empty result means failure at every stage: no samples give no encoded
 * bytes, and those give no file.
 */
#include "contentpack/Sounds.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <regex>

#include "contentpack/Manifest.h"

namespace contentpack {

namespace {

// The size test comes first because the subtraction would wrap for a text shorter than the tail.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Lets unique_ptr close the encoder on every early return of encodeMp3.
struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

} // namespace

std::vector<int16_t> renderTones(const SoundRecipe& recipe) {
    if (recipe.sampleRate <= 0 || recipe.channels <= 0 || recipe.seconds <= 0 || recipe.notes.empty()) return {};
    const size_t frames = static_cast<size_t>(std::llround(recipe.seconds * recipe.sampleRate));
    // At least one frame per note, since i is divided by this below and there may be more notes
    // than frames.
    const size_t perNote = std::max<size_t>(1, frames / recipe.notes.size());
    const double fade = 0.005 * recipe.sampleRate;
    std::vector<int16_t> samples(frames * recipe.channels);
    for (size_t i = 0; i < frames; ++i) {
        // The division can leave a remainder, which the last note takes. With 44100 frames and 8
        // notes perNote is 5512; frame 44099 gives 8, is held to 7, and the last note lasts 5516
        // frames.
        size_t note = std::min(i / perNote, recipe.notes.size() - 1);
        double t = double(i - note * perNote);
        double left = double(note + 1 == recipe.notes.size() ? frames - note * perNote : perNote) - t;
        // Rises from 0 at the note's start and falls towards 0 at its end; at 44100 Hz the fade is
        // 220.5 frames. This hides the jump in the wave where the frequency changes. A note
        // shorter than two fades never reaches 1.
        double envelope = std::min({1.0, t / fade, left / fade});
        // The factor 0.3 keeps samples within about 9830 of the 32767 possible, so the conversion
        // to int16_t cannot overflow.
        double value = 0.3 * envelope * std::sin(2 * M_PI * recipe.notes[note] * double(i) / recipe.sampleRate);
        for (int c = 0; c < recipe.channels; ++c)
            samples[i * recipe.channels + c] = int16_t(std::lround(value * 32767));
    }
    return samples;
}

std::string encodeMp3(const SoundRecipe& recipe) {
    std::vector<int16_t> pcm = renderTones(recipe);
    if (pcm.empty() || recipe.channels > 2) return {};
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) return {};
    lame_set_num_channels(lame.get(), recipe.channels);
    lame_set_in_samplerate(lame.get(), recipe.sampleRate);
    lame_set_out_samplerate(lame.get(), recipe.sampleRate); // never resampled: lengths stay exact
    lame_set_mode(lame.get(), recipe.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame.get(), 64);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) return {};

    const int frames = int(pcm.size() / recipe.channels);
    // LAME's worst case for one encode call, a quarter more than the samples plus 7200 bytes. One
    // second at 44100 Hz gets 62325 bytes; the string is cut to the real length after the flush.
    std::string out(size_t(1.25 * frames + 7200), '\0');
    auto* buffer = reinterpret_cast<unsigned char*>(out.data());
    // The count is in samples per channel, not in total. Mono passes the same samples for left and
    // right.
    int written = recipe.channels == 2
                      ? lame_encode_buffer_interleaved(lame.get(), pcm.data(), frames, buffer, int(out.size()))
                      : lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), frames, buffer, int(out.size()));
    if (written < 0) return {};
    int flushed = lame_encode_flush(lame.get(), buffer + written, int(out.size()) - written);
    if (flushed < 0) return {};
    out.resize(size_t(written) + size_t(flushed));
    // The first frame was written as a placeholder for the Info header, known only now.
    unsigned char tag[4096];
    // The tag is complete only after the flush, and must be fetched while the encoder is still
    // open.
    size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    if (tagSize == 0 || tagSize > out.size()) return {};
    std::copy(tag, tag + tagSize, out.begin());
    return out;
}

std::string encodeOgg(const SoundRecipe& recipe) {
    std::vector<int16_t> pcm = renderTones(recipe);
    if (pcm.empty()) return {};
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, recipe.channels, recipe.sampleRate, 0.1f) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1); // a fixed serial number, so the same recipe gives the same bytes

    std::string out;
    ogg_page page;
    auto writePage = [&] {
        out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    };
    ogg_packet header, commentHeader, codeHeader;
    // Vorbis needs these three packets first and in this order. Flushing, rather than waiting for
    // full pages, makes the audio start on a fresh page.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    const size_t frames = pcm.size() / recipe.channels;
    const size_t chunk = 4096;
    // Runs one pass beyond the samples to signal the end. For 10000 frames n is 4096, 4096, 1808
    // and then 0; the test at < frames keeps the subtraction from wrapping on that last pass.
    for (size_t at = 0;; at += chunk) {
        size_t n = at < frames ? std::min(chunk, frames - at) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < recipe.channels; ++c)
                    buffer[c][i] = float(pcm[(at + i) * recipe.channels + c]) / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, int(n)); // 0 ends the stream
        // One chunk may complete no block or several, so blocks, packets and pages are each
        // drained until none is ready. Only full pages come out here; the flush after the loop
        // writes the rest.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) writePage();
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    // Released in reverse order of setup, because the block refers to the dsp state and that to
    // info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool isEncryptedSoundPath(const std::string& path) {
    // Static, so the expression is compiled only once. The folder path alone, "sound/bgm/", does
    // not match, as .+ needs one more character.
    static const std::regex music("sound/bgm/.+");
    return std::regex_match(path, music);
}

std::string soundFile(const SoundRecipe& recipe) {
    // Any extension other than ".ogg" gives an MP3, and the test is case-sensitive.
    std::string bytes = endsWith(recipe.path, ".ogg") ? encodeOgg(recipe) : encodeMp3(recipe);
    // Must come before encryption, whose padding would make an empty result look like a file.
    if (bytes.empty()) return {};
    return isEncryptedSoundPath(recipe.path) ? encryptResource(bytes) : bytes;
}

} // namespace contentpack
