/*
 * Tells the format of a sound held in memory, decodes all of it and reports its rate, channels and
 * length. Detection looks only at the leading bytes and picks one of two decoders. Each of them
 * pairs a library's decoding with a check of its own for missing data: the announced frame count
 * for MP3, the page structure for Ogg. The decoders fill in the result only as their last step, so
 * a failed decode leaves it at its defaults.
 */
#include "engine/AudioDecoder.h"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace engine {

namespace {

bool fail(std::string& error, std::string reason) {
    error = std::move(reason);
    return false;
}

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// ---- MP3 ----

// Where the audio starts: after an ID3v2 tag (and its footer), if there is one.
size_t skipId3(const uint8_t* data, size_t size) {
    if (size < 10 || std::memcmp(data, "ID3", 3) != 0) return 0;
    // The tag size is "synchsafe": four bytes of seven bits each.
    for (int i = 6; i < 10; ++i)
        if (data[i] & 0x80) return 0;
    // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257. With the 10-byte tag header the audio starts
    // at 267, or at 277 when the flag for a 10-byte footer is set.
    size_t length = size_t(data[6]) << 21 | size_t(data[7]) << 14 | size_t(data[8]) << 7 | data[9];
    length += 10;
    if (data[5] & 0x10) length += 10;
    return length;
}

struct MpegHeader {
    int version = 0; // 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5
    int layer = 0;
    bool mono = false;
};

// Reads four bytes without a bounds check, so the caller must have made sure of them. It accepts
// the 11 sync bits only with field values that are not reserved. For FF FB the version bits are 3
// (MPEG-1) and the layer bits are 1, which gives layer 4 - 1 = 3.
bool parseMpegHeader(const uint8_t* p, MpegHeader& h) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    int version = (p[1] >> 3) & 3, layer = (p[1] >> 1) & 3;
    int bitrate = p[2] >> 4, rate = (p[2] >> 2) & 3;
    if (version == 1 || layer == 0 || bitrate == 15 || rate == 3) return false;
    h.version = version == 3 ? 1 : version == 2 ? 2 : 3;
    h.layer = 4 - layer;
    h.mono = (p[3] >> 6) == 3;
    return true;
}

// The frame count an Info or Xing header announces in the first frame; 0 when there is none.
uint32_t announcedFrames(const uint8_t* data, size_t size, size_t start) {
    MpegHeader h;
    if (start + 4 > size || !parseMpegHeader(data + start, h) || h.layer != 3) return 0;
    // The tag sits after the 4-byte frame header and the side information, whose length depends on
    // version and channel mode. For MPEG-1 stereo that is offset 4 + 32 = 36 from the frame's
    // start.
    size_t sideInfo = h.version == 1 ? (h.mono ? 17 : 32) : (h.mono ? 9 : 17);
    size_t tag = start + 4 + sideInfo;
    if (tag + 12 > size) return 0;
    if (std::memcmp(data + tag, "Xing", 4) != 0 && std::memcmp(data + tag, "Info", 4) != 0) return 0;
    uint32_t flags = bigEndian32(data + tag + 4);
    // Bit 0 of the flags says that the frame count is present, and if so it comes right after
    // them.
    return flags & 1 ? bigEndian32(data + tag + 8) : 0;
}

struct Mpg123Deleter {
    void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};

bool decodeMp3(const uint8_t* data, size_t size, DecodedAudio& out, std::string& error) {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int status = MPG123_OK;
    std::unique_ptr<mpg123_handle, Mpg123Deleter> handle(mpg123_new(nullptr, &status));
    if (!handle) return fail(error, "the MP3 decoder cannot start");
    mpg123_handle* mh = handle.get();
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Garbage in the middle of a stream is an error, not something to search through.
    mpg123_param(mh, MPG123_RESYNC_LIMIT, 0, 0);
    if (mpg123_open_feed(mh) != MPG123_OK || mpg123_feed(mh, data, size) != MPG123_OK)
        return fail(error, "the MP3 decoder refuses the stream");

    std::vector<unsigned char> scratch(64 * 1024);
    uint64_t bytes = 0;
    long rate = 0;
    int channels = 0, encoding = 0;
    for (;;) {
        size_t done = 0;
        status = mpg123_read(mh, scratch.data(), scratch.size(), &done);
        // Counted before the status is looked at, since a read can deliver bytes together with a
        // status other than OK.
        bytes += done;
        if (status == MPG123_NEW_FORMAT) {
            mpg123_getformat(mh, &rate, &channels, &encoding);
        } else if (status == MPG123_NEED_MORE || status == MPG123_DONE) {
            break;
        } else if (status != MPG123_OK) {
            return fail(error, std::string("broken MP3 stream (") + mpg123_strerror(mh) + ")");
        }
    }
    // Without a format report the encoding is still 0 and the checks below reject the stream.
    int sampleBytes = mpg123_encsize(encoding);
    if (rate <= 0 || channels <= 0 || sampleBytes <= 0 || bytes == 0) return fail(error, "no MP3 audio in the stream");
    uint32_t announced = announcedFrames(data, size, skipId3(data, size));
    off_t decodedFrames = mpg123_tellframe(mh);
    // One missing frame is tolerated: with 100 announced, 99 decoded frames pass and 98 fail.
    if (announced > 0 && decodedFrames >= 0 && uint64_t(decodedFrames) + 1 < announced)
        return fail(error, "truncated MP3 stream (" + std::to_string(decodedFrames) + " of " +
                               std::to_string(announced) + " frames)");
    out.format = DecodedAudio::Format::MP3;
    out.sampleRate = int(rate);
    out.channels = channels;
    // For 16-bit stereo, 176400 bytes make 176400 / (2 * 2) = 44100 frames, one second at 44100
    // Hz.
    out.frames = bytes / (uint64_t(sampleBytes) * channels);
    return true;
}

// ---- Ogg Vorbis ----

// Every page whole, one after the other, the last one closing the stream.
bool oggPagesComplete(const uint8_t* data, size_t size) {
    size_t at = 0;
    bool ended = false;
    while (at < size) {
        // Comparing with what is left, not with a sum, cannot overflow, because the offset never
        // passes the size.
        if (size - at < 27 || std::memcmp(data + at, "OggS", 4) != 0 || data[at + 4] != 0) return false;
        size_t segments = data[at + 26];
        if (size - at < 27 + segments) return false;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += data[at + 27 + i];
        // A page is its 27-byte header, the segment table and the segments. Two segments of 255
        // and 10 bytes give 27 + 2 + 265 = 294.
        size_t page = 27 + segments + body;
        if (size - at < page) return false;
        // Overwritten by each page, so only the last page's end flag decides. Empty input never
        // sets it and counts as incomplete.
        ended = (data[at + 5] & 0x04) != 0;
        at += page;
    }
    return ended;
}

// A read cursor over bytes it does not own. The offset stays between 0 and the size, which the
// subtraction in memoryRead depends on.
struct MemoryStream {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

size_t memoryRead(void* ptr, size_t size, size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    // Whole items only, as fread does: with 10 bytes left, a request for 5 items of 4 bytes yields
    // 2 items.
    size_t n = std::min(count, (s->size - s->at) / size);
    std::memcpy(ptr, s->data + s->at, n * size);
    s->at += n * size;
    return n;
}

int memorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(s->at) : ogg_int64_t(s->size);
    ogg_int64_t to = base + offset;
    // The end itself is a valid position, from which reads return 0. A refused seek leaves the
    // offset unchanged.
    if (to < 0 || to > ogg_int64_t(s->size)) return -1;
    s->at = size_t(to);
    return 0;
}

long memoryTell(void* source) { return long(static_cast<MemoryStream*>(source)->at); }

bool decodeOgg(const uint8_t* data, size_t size, DecodedAudio& out, std::string& error) {
    if (!oggPagesComplete(data, size)) return fail(error, "truncated or broken Ogg stream");
    MemoryStream stream{data, size};
    // There is no close callback because the bytes belong to the caller.
    ov_callbacks callbacks{memoryRead, memorySeek, nullptr, memoryTell};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return fail(error, "no Vorbis stream");
    // Armed only after a successful open, since a failed one leaves nothing to clear. It is
    // declared after the stream, so it runs while the stream still exists.
    std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> closer(&file, ov_clear);
    vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels <= 0 || info->rate <= 0) return fail(error, "no Vorbis stream");
    std::vector<char> scratch(64 * 1024);
    uint64_t bytes = 0;
    for (;;) {
        int section = 0;
        // Asks for little-endian, 16-bit, signed samples; the 2 in the frame count below is this
        // sample size.
        long n = ov_read(&file, scratch.data(), int(scratch.size()), 0, 2, 1, &section);
        if (n == 0) break;
        // Negative results include gaps in the data, so a damaged stream fails instead of being
        // counted short.
        if (n < 0) return fail(error, "broken Vorbis stream");
        bytes += uint64_t(n);
    }
    if (bytes == 0) return fail(error, "no Vorbis audio in the stream");
    out.format = DecodedAudio::Format::OGG_VORBIS;
    out.sampleRate = int(info->rate);
    out.channels = info->channels;
    out.frames = bytes / (2 * uint64_t(info->channels));
    return true;
}

} // namespace

DecodedAudio::Format AudioDecoder::detect(const uint8_t* data, size_t size) {
    // Offset 28 is a 27-byte page header plus a table of one segment, where the first Vorbis
    // packet starts. Its 7 identifying bytes bring the minimum size to 35.
    if (size >= 35 && std::memcmp(data, "OggS", 4) == 0 && std::memcmp(data + 28, "\x01vorbis", 7) == 0)
        return DecodedAudio::Format::OGG_VORBIS;
    size_t start = skipId3(data, size);
    MpegHeader header;
    if (start + 4 <= size && parseMpegHeader(data + start, header)) return DecodedAudio::Format::MP3;
    return DecodedAudio::Format::NONE;
}

bool AudioDecoder::decode(const uint8_t* data, size_t size, DecodedAudio& out, std::string& error) {
    out = DecodedAudio{};
    if (!data || size == 0) return fail(error, "empty file");
    switch (detect(data, size)) {
    case DecodedAudio::Format::MP3: return decodeMp3(data, size, out, error);
    case DecodedAudio::Format::OGG_VORBIS: return decodeOgg(data, size, out, error);
    case DecodedAudio::Format::NONE: break;
    }
    return fail(error, "unsupported format");
}

} // namespace engine
