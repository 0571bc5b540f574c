/*
 * Builds awkward content for a pack: many archives sharing one small payload, and folder nesting
 * of any depth. The archive helpers append to the caller's pack and keep what it already holds.
 * The folder builder works on the real file system through directory descriptors, not path
 * strings, so the path length limit does not stop it.
 */
#include "HostilePacks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace bnetest {

namespace {

constexpr int kCreatedAt = 1735689700;

} // namespace

// Ends in a slash, so a file name can be appended directly: 3 gives "d/d/d/", and 0 gives an empty
// string.
std::string folderChain(size_t count, const std::string& segment) {
    std::string path;
    for (size_t i = 0; i < count; ++i) path += segment + "/";
    return path;
}

contentpack::Archive smallArchive(const std::string& type, const std::string& name, const std::string& entry) {
    return contentpack::resourceArchive(type, name, kCreatedAt, {{entry, "hostile"}});
}

void addResources(contentpack::Pack& pack, const std::string& type, int count) {
    // One archive's bytes for all: only the names and places differ.
    const contentpack::Archive archive = smallArchive(type, "bulk.zip");
    for (int i = 0; i < count; ++i) {
        contentpack::Archive copy = archive;
        copy.name = "bulk_" + std::to_string(i) + ".zip";
        pack.archives.push_back(std::move(copy));
    }
}

void addChapters(contentpack::Pack& pack, int firstChapter, int count) {
    // Chapter archives have an empty type and are told apart by their chapter id. Starting at 5
    // with a count of 3 adds chapter_5.zip to chapter_7.zip.
    contentpack::Archive archive = smallArchive("", "chapter.zip");
    for (int i = 0; i < count; ++i) {
        contentpack::Archive copy = archive;
        copy.chapterId = firstChapter + i;
        copy.name = "chapter_" + std::to_string(copy.chapterId) + ".zip";
        pack.archives.push_back(std::move(copy));
    }
}

bool makeFolderChain(const std::string& root, int levels, const std::function<bool(int, int)>& atLevel) {
    std::error_code ec;
    // The error code is not looked at here; a root that could not be made shows up when it is
    // opened below.
    std::filesystem::create_directories(root, ec);
    int folder = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    for (int level = 0;; ++level) {
        // The callback sees levels 0 to `levels` inclusive and may stop the chain by returning
        // false, which makes the whole call return false. The descriptor is closed here, so the
        // callback must not close it.
        if (atLevel && !atLevel(folder, level)) break;
        if (level == levels) {
            ::close(folder);
            return true;
        }
        // Each folder is made and opened relative to its parent, and the parent is closed right
        // after, so the number of open descriptors does not grow with depth. An existing "d" makes
        // mkdirat fail, so the same chain cannot be built twice under one root.
        int inner = ::mkdirat(folder, "d", 0700) == 0 ? ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(folder);
        if (inner < 0) return false;
        folder = inner;
    }
    ::close(folder);
    return false;
}

} // namespace bnetest
