/*
 * Gives a test a folder of its own and moves whole files in and out as strings.
 */
#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/FileUtils.h"

namespace bnetest {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the six X's in place and needs them
    // last, so the closing "/" is added only afterwards.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/bne-test-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    _path = pattern + "/";
}

// The engine's removal: a test may leave a tree deeper than a path can name.
TempDir::~TempDir() { engine::removeTree(_path); }

void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode keeps the bytes exact for pictures and encrypted data, and an existing file is
    // replaced.
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// A file that cannot be opened reads as "", the same as an empty one.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace bnetest
