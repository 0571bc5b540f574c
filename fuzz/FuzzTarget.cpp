/*
 * Holds the registered targets, replays stored files through them and cuts raw input into values.
 * Registrars fill the list, and a pointer from findTarget holds only until another target
 * registers. replay passes each file to runFile, which notes its path for fail to print; running
 * setUp is left to the caller. Input advances its pointer and shrinks its size together, so reads
 * stay within the data.
 */
#include "FuzzTarget.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace bnefuzz {

namespace {

// Function-local, so that registrars in other files may run first.
std::vector<Target>& registry() {
    static std::vector<Target> all;
    return all;
}

// The input being replayed, for the report of a broken check.
std::string currentInput;

void runFile(const Target& target, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    currentInput = file.string();
    // libFuzzer never passes a null pointer, not even for an empty input.
    static const uint8_t empty = 0;
    target.run(data.empty() ? &empty : data.data(), data.size());
    currentInput.clear();
}

} // namespace

Registrar::Registrar(const Target& target) { registry().push_back(target); }

const std::vector<Target>& targets() { return registry(); }

const Target* findTarget(std::string_view name) {
    for (const Target& target : registry()) {
        if (name == target.name) return &target;
    }
    return nullptr;
}

void fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    if (!currentInput.empty()) std::fprintf(stderr, "input: %s\n", currentInput.c_str());
    std::fflush(stderr);
    std::abort();
}

size_t replay(const Target& target, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        runFile(target, path);
        return 1;
    }
    if (!fs::is_directory(path, ec)) return 0;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(path, ec)) {
        if (entry.is_regular_file(ec) && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) runFile(target, file);
    return files.size();
}

uint8_t Input::byte() {
    if (_size == 0) return 0;
    --_size;
    return *_data++;
}

size_t Input::upTo(size_t bound) {
    size_t value = 0;
    // One byte per started byte of bound: 300 takes two, so bytes 2 and 0 give 512, then 512 % 301
    // = 211.
    for (size_t range = bound; range != 0 && _size != 0; range >>= 8) value = value << 8 | byte();
    // For SIZE_MAX, bound + 1 would wrap to zero and the modulo would divide by it.
    return bound == SIZE_MAX ? value : value % (bound + 1);
}

std::string Input::bytes(size_t max) {
    // min takes _size by reference, so it compares with what is left after upTo has consumed the
    // length bytes.
    const size_t length = std::min(upTo(max), _size);
    std::string out(reinterpret_cast<const char*>(_data), length);
    _data += length;
    _size -= length;
    return out;
}

std::string Input::rest() {
    std::string out(reinterpret_cast<const char*>(_data), _size);
    _data += _size;
    _size = 0;
    return out;
}

} // namespace bnefuzz
