#pragma once
// One scripted answer of the game-server double: status, headers and body, and how the body
// goes out (whole, in chunks, generated on the fly) or fails to (delay, stall, abrupt close).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gameserver {

// What a body ends in once `faultAfter` of its bytes are sent.
enum class Fault {
    None,
    Stall, // nothing more until the server stops or releaseStalls()
    Close, // the connection is closed: the body arrives cut short
};

struct Answer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string contentType = "text/plain";
    std::string body;
    // When set, the body is this many bytes of patternByte(i), made as they are sent.
    size_t generatedBytes = 0;
    bool chunked = false;
    size_t chunkSize = 16 * 1024;
    // Waited before anything is sent (cut short by releaseStalls() and by stopping).
    std::chrono::milliseconds delay{0};
    Fault fault = Fault::None;
    size_t faultAfter = 0;

    static Answer text(int status, std::string body, std::string contentType = "text/plain");
    static Answer redirect(std::string location, int status = 302);
    static Answer generated(size_t bytes);

    Answer& withHeader(std::string name, std::string value);
    Answer& inChunks(size_t size = 16 * 1024);
    Answer& withDelay(std::chrono::milliseconds wait);
    Answer& stallAfter(size_t bytes);
    Answer& closeAfter(size_t bytes);

    size_t bodySize() const { return generatedBytes ? generatedBytes : body.size(); }
};

// The byte at offset i of a generated body: a period of 251, prime, so that no block size
// lines up with it and a shifted or repeated block shows.
constexpr size_t kPatternPeriod = 251;
inline uint8_t patternByte(size_t i) { return static_cast<uint8_t>((i % kPatternPeriod) * 67 + 13); }

} // namespace gameserver
