#pragma once
// A fuzz target: one function that takes any bytes and must neither crash, leak nor trip a
// sanitizer, and that checks what must hold for every input. Targets register themselves by
// name, so one source serves libFuzzer (one target per executable), the replay executables
// and the test that replays every target's inputs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bnefuzz {

struct Target {
    const char* name;
    void (*run)(const uint8_t* data, size_t size);
    // Once per process before the first input; may be null.
    void (*setUp)();
};

const std::vector<Target>& targets();
const Target* findTarget(std::string_view name);

struct Registrar {
    explicit Registrar(const Target& target);
};

// A broken check: prints what and where (and the input being replayed), then aborts, which
// libFuzzer and the test both report as a failure.
[[noreturn]] void fail(const char* file, int line, const char* what);

// Runs the target over one file, or over every regular file below a folder (in name order).
// Returns the number of inputs run; a missing path runs none.
size_t replay(const Target& target, const std::string& path);

// Takes an input apart into the pieces a target needs; once the bytes run out it hands out
// zeros and empty strings, so every input is a valid one.
class Input {
public:
    Input(const uint8_t* data, size_t size) : _data(data), _size(size) {}

    size_t remaining() const { return _size; }
    uint8_t byte();
    // A whole number in [0, bound] from as few bytes as that needs.
    size_t upTo(size_t bound);
    bool flag() { return byte() & 1; }
    // At most max bytes, the length taken first.
    std::string bytes(size_t max);
    std::string rest();

private:
    const uint8_t* _data;
    size_t _size;
};

} // namespace bnefuzz

#define FUZZ_CHECK(cond) ((cond) ? void(0) : ::bnefuzz::fail(__FILE__, __LINE__, #cond))

// Defines the function of a target named name (run for every input) and registers it; setUp
// names a function to run once first, or is nullptr.
#define BNE_FUZZ_TARGET(name, setUp)                                                                                   \
    static void bneFuzz_##name(const uint8_t* data, size_t size);                                                      \
    static const ::bnefuzz::Registrar bneFuzzRegistrar_##name({#name, bneFuzz_##name, setUp});                         \
    static void bneFuzz_##name(const uint8_t* data, size_t size)
