#pragma once
// Decodes a whole sound file held in memory, to learn what a device's player would: whether it
// plays at all, and for how long. The format is told by the content, never by the name: MP3
// (an ID3 tag or an MPEG audio frame first) through libmpg123, Ogg Vorbis through libvorbisfile;
// anything else is unsupported. A stream cut short fails: an Ogg stream must end in a whole
// page that closes it, and an MP3 with an Info/Xing header must hold the frames it announces.
// The samples are decoded into a scratch buffer and counted, not kept.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodedAudio {
    enum class Format { NONE, MP3, OGG_VORBIS };
    Format format = Format::NONE;
    int sampleRate = 0;
    int channels = 0;
    uint64_t frames = 0; // sample frames (one sample per channel)

    double duration() const { return sampleRate > 0 ? double(frames) / sampleRate : 0; }
};

class AudioDecoder {
public:
    // The format the bytes begin with (NONE when neither).
    static DecodedAudio::Format detect(const uint8_t* data, size_t size);

    // False with a short reason ("unsupported format", "truncated MP3 stream", ...) when the
    // bytes do not decode to at least one sample frame.
    static bool decode(const uint8_t* data, size_t size, DecodedAudio& out, std::string& error);
    static bool decode(const std::vector<uint8_t>& bytes, DecodedAudio& out, std::string& error) {
        return decode(bytes.data(), bytes.size(), out, error);
    }
};

} // namespace engine
