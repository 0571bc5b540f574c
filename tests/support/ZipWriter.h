#pragma once
// Zip archives for tests, written with minizip's own writing API, and the archive tools of the
// machine (Debian's zip and unzip) run as child processes.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bnetest {

struct ZipMember {
    ZipMember(std::string entryName, std::string entryData = "", bool deflated = true, bool link = false)
        : name(std::move(entryName)), data(std::move(entryData)), deflate(deflated), symlink(link) {}

    std::string name; // a folder entry ends in "/"
    std::string data;
    bool deflate = true;
    bool symlink = false; // recorded as a Unix symbolic link whose target is `data`
    // When either is set the entry is written stored and raw, with these values in its headers
    // in place of the real ones: a damaged entry.
    std::optional<uint32_t> crc;
    std::optional<uint64_t> uncompressedSize;
};

// False when minizip refuses.
bool writeZip(const std::string& path, const std::vector<ZipMember>& entries);

// Replaces every occurrence of `from` in the file by `to` (of the same length): for names that
// minizip would not write, such as one holding a NUL byte.
bool patchFile(const std::string& path, const std::string& from, const std::string& to);

// Runs the program (looked up on PATH) in the folder and returns its exit status, -1 when it
// could not be started. Standard output is discarded.
int runProgram(const std::vector<std::string>& argv, const std::string& workingDirectory);

// Every path under the folder (relative, folders ending in "/", links marked " -> target"),
// with the contents of regular files, sorted: a snapshot to compare before and after.
std::vector<std::string> treeSnapshot(const std::string& folder);

} // namespace bnetest
