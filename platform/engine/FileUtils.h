#pragma once
// Files as the engine offers them: a writable folder, an ordered list of search paths ending
// in the package root, cached lookups, whole-file reads and writes, listings and removal.
// Relative search paths ("sdcard", "md") are folders of the package root. Thread-safe: the
// instance is made once, and what the lock guards is handed out as a copy.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // Absolute, ending in "/". setWritablePath creates the folder (0700) when missing.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // The application package: the last, read-only root of every lookup.
    std::string getDefaultResourceRootPath() const;
    void setDefaultResourceRootPath(const std::string& path);

    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    // Resolved folders in lookup order, each ending in "/", the package root last.
    std::vector<std::string> getSearchPaths() const;

    // The first search path holding a file or folder of that name; an absolute name is given
    // back unchanged; "" (and a log line) when nothing is found. Hits are cached until purged.
    std::string fullPathForFilename(const std::string& filename) const;
    void purgeCachedEntries();

    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
    // Relative names go through the search paths.
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;

    // Whole-file reads; empty (and a log line) when the file cannot be read.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;

    // Written in the target's place as AtomicFile writes (a temporary file in the same folder,
    // synced, renamed over the target, the folder synced), so a failure or a crash leaves the
    // old file. Mode 0600.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const void* data, size_t size, const std::string& fullPath) const;

    // Entry names of a folder, without "." and "..", sorted; folders end in "/".
    std::vector<std::string> listFiles(const std::string& dirPath) const;
    // Makes every missing folder of the path, each 0700.
    bool createDirectory(const std::string& dirPath) const;
    // Removes the folder and everything in it. Symbolic links are removed, never followed,
    // so nothing outside the folder is touched.
    bool removeDirectory(const std::string& dirPath) const;
    bool removeFile(const std::string& path) const;
    bool renameFile(const std::string& oldPath, const std::string& newPath) const;
    // -1 when missing.
    long long getFileSize(const std::string& filename) const;

private:
    FileUtils();
    // _mutex held.
    std::string resolveSearchPath(const std::string& path) const;
    std::string lookup(const std::string& filename) const;
    std::string toFullPath(const std::string& filename) const;

    mutable std::mutex _mutex;
    std::string _writablePath;
    std::string _defaultRoot;
    std::vector<std::string> _searchPaths; // resolved, without the package root
    mutable std::unordered_map<std::string, std::string> _cache;
};

// Removes the path and, for a folder, everything in it, in bounded memory and descriptors
// whatever the depth. Links are removed, never followed. True when nothing is left (also when
// nothing was there); errno tells why not.
bool removeTree(const std::string& path);

// The folder of the application's data: $BNE_DATA_DIR, else ~/.local/share/nativeengine.
std::string defaultDataRoot();

} // namespace engine
