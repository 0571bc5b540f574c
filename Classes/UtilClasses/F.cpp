/*
 * Directory lookups resolve the name through FileUtils and then read the folder, or reuse the
 * listing held by the thread's innermost ListingScope. The wildcard search filters such a listing
 * by prefix. The path helpers only work on strings and never touch the disk.
 */
#include "F.h"

#include <dirent.h>

#include <cstdio>

#include "engine/FileUtils.h"

namespace {

// One pointer per thread, so the cached listings need no lock.
thread_local F::ListingScope* t_listingScope = nullptr;

std::vector<std::string> listDirectory(const std::string& fullPath) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(fullPath.c_str());
    if (!dir) return names;
    while (const struct dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

} // namespace

// Scopes nest as a chain: an inner one starts with no listings and the outer one returns when it
// ends. They must therefore end in reverse order, on the thread that made them.
F::ListingScope::ListingScope() : _outer(t_listingScope) { t_listingScope = this; }

F::ListingScope::~ListingScope() { t_listingScope = _outer; }

// The listing kept by the thread's scope, else a fresh one in storage.
const std::vector<std::string>& F::_listing(const std::string& directory, std::vector<std::string>& storage) {
    std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(directory);
    if (fullPath.empty()) return storage;
    if (!t_listingScope) return storage = listDirectory(fullPath);
    // A folder that could not be opened is kept as an empty listing too. References into an
    // unordered_map survive later insertions, so the returned one holds until the scope ends.
    auto [it, added] = t_listingScope->_listings.try_emplace(fullPath);
    if (added) it->second = listDirectory(fullPath);
    return it->second;
}

std::vector<std::string> F::getFilePathsWithWildCard(const std::string& pattern) {
    std::vector<std::string> paths;
    size_t slash = pattern.rfind('/');
    if (slash == std::string::npos) return paths;
    std::string directory = pattern.substr(0, slash);
    std::string prefix = pattern.substr(slash + 1);
    if (!prefix.empty()) prefix.pop_back(); // the wildcard
    std::vector<std::string> storage;
    for (const std::string& name : _listing(directory, storage)) {
        if (name.compare(0, prefix.size(), prefix) == 0) paths.push_back(directory + "/" + name);
    }
    return paths;
}

std::vector<std::string> F::getFilesInDirectory(const std::string& directory) {
    std::vector<std::string> storage;
    return _listing(directory, storage);
}

std::string F::getJsonFilePath(int number, const std::string& name) {
    char file[32];
    std::snprintf(file, sizeof file, "%d", number);
    return "story/" + name + "/jsons/" + file + ".json";
}

std::string F::getFileNameFromPath(const std::string& path, bool withExtension) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!withExtension) {
        // Only the last extension goes: "a.tar.gz" gives "a.tar", and ".x" gives an empty name.
        size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.erase(dot);
    }
    return name;
}

bool F::checkHash(const std::string&, const std::string&) { return true; }
