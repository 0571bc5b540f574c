#include "engine/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/AtomicFile.h"
#include "engine/FileDescriptor.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

std::atomic<FileUtils*> g_fileUtils{nullptr};
std::mutex g_instanceMutex;

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// A trailing slash would make the system resolve a symbolic link at the end of the path.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool statIs(const std::string& path, mode_t kind) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

bool makeDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) {
        // Exactly 0700 whatever the umask; the umask itself stays as it is.
        ::chmod(path.c_str(), 0700);
        return true;
    }
    return errno == EEXIST && statIs(path, S_IFDIR);
}

// Empties the open folder depth first, with one folder open at a time
// and no path kept, so that neither descriptors nor memory grow with the depth of the tree. A
// folder emptied is left through "..", where it is found again by its inode and removed; links
// are removed as links, never followed. Stops at the first entry that cannot be removed.
bool emptyFolder(FileDescriptor current) {
    size_t depth = 0;
    bool childLeft = false; // the folder just emptied, still to remove from this one
    struct stat child {};
    for (;;) {
        // The listing reads through a descriptor of its own, which closedir closes.
        FileDescriptor listing(::dup(current.get()));
        DIR* dir = listing ? ::fdopendir(listing.get()) : nullptr;
        if (!dir) return false;
        listing.release();
        std::string next;
        bool ok = true;
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                ok = errno == 0;
                break;
            }
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            struct stat st;
            if (::fstatat(current.get(), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT) continue;
                ok = false;
                break;
            }
            if (!S_ISDIR(st.st_mode)) {
                if (::unlinkat(current.get(), name, 0) != 0 && errno != ENOENT) ok = false;
            } else if (childLeft && st.st_ino == child.st_ino && st.st_dev == child.st_dev) {
                ok = ::unlinkat(current.get(), name, AT_REMOVEDIR) == 0;
                childLeft = false;
            } else if (next.empty()) {
                next = name;
            }
            // Entries before these were dealt with on earlier passes: the folder is read again
            // only as far as the next one to go into.
            if (!ok || (!childLeft && !next.empty())) break;
        }
        ::closedir(dir);
        if (ok && !next.empty()) {
            FileDescriptor inner(
                ::openat(current.get(), next.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!inner) return false;
            current = std::move(inner);
            ++depth;
            childLeft = false;
            continue;
        }
        if (!ok || depth == 0) return ok;
        if (::fstat(current.get(), &child) != 0) return false;
        FileDescriptor parent(::openat(current.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!parent) return false;
        current = std::move(parent);
        --depth;
        childLeft = true;
    }
}

} // namespace

bool removeTree(const std::string& path) {
    const std::string target = withoutTrailingSlash(path);
    struct stat st;
    // Nothing there is nothing to remove.
    if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT;
    // A link (or a file) in the folder's place goes itself.
    if (!S_ISDIR(st.st_mode)) return ::unlink(target.c_str()) == 0;
    FileDescriptor folder(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return folder && emptyFolder(std::move(folder)) && ::rmdir(target.c_str()) == 0;
}

std::string defaultDataRoot() {
    if (const char* dir = std::getenv("BNE_DATA_DIR"); dir && *dir) return withSlash(dir);
    const char* home = std::getenv("HOME");
    return withSlash(std::string(home && *home ? home : "/tmp") + "/.local/share/nativeengine");
}

FileUtils* FileUtils::getInstance() {
    if (FileUtils* files = g_fileUtils.load(std::memory_order_acquire)) return files;
    // Worker and Java threads may be first: one of them makes it.
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    FileUtils* files = g_fileUtils.load(std::memory_order_relaxed);
    if (!files) {
        files = new FileUtils();
        g_fileUtils.store(files, std::memory_order_release);
    }
    return files;
}

void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    delete g_fileUtils.exchange(nullptr, std::memory_order_acq_rel);
}

FileUtils::FileUtils() {
    std::error_code ec;
    _defaultRoot = withSlash(fs::current_path(ec).string());
    // Made on disk by setWritablePath, which start-up calls.
    _writablePath = defaultDataRoot() + "files/";
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _writablePath;
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _defaultRoot;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::string full = withSlash(path);
    if (!isAbsolutePath(full)) full = withSlash(fs::absolute(full).lexically_normal().string());
    createDirectory(full);
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = full;
    _cache.clear();
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::string full = withSlash(isAbsolutePath(path) ? path : fs::absolute(path).lexically_normal().string());
    std::lock_guard<std::mutex> lock(_mutex);
    _defaultRoot = full;
    _cache.clear();
}

std::string FileUtils::resolveSearchPath(const std::string& path) const {
    return withSlash(isAbsolutePath(path) ? path : _defaultRoot + path);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::string resolved = resolveSearchPath(path);
    if (std::find(_searchPaths.begin(), _searchPaths.end(), resolved) != _searchPaths.end()) return;
    if (front)
        _searchPaths.insert(_searchPaths.begin(), resolved);
    else
        _searchPaths.push_back(resolved);
    _cache.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.clear();
    for (const auto& p : paths) {
        std::string resolved = resolveSearchPath(p);
        if (std::find(_searchPaths.begin(), _searchPaths.end(), resolved) == _searchPaths.end())
            _searchPaths.push_back(resolved);
    }
    _cache.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<std::string> out = _searchPaths;
    if (std::find(out.begin(), out.end(), _defaultRoot) == out.end()) out.push_back(_defaultRoot);
    return out;
}

std::string FileUtils::lookup(const std::string& filename) const {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _cache.find(filename);
        if (it != _cache.end()) return it->second;
    }
    for (const std::string& root : getSearchPaths()) {
        std::string candidate = root + filename;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0) {
            std::lock_guard<std::mutex> lock(_mutex);
            _cache[filename] = candidate;
            return candidate;
        }
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    if (isAbsolutePath(filename)) return filename;
    std::string found = lookup(filename);
    if (found.empty()) log("fullPathForFilename: No file found at %s. Possible missing file.", filename.c_str());
    return found;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_mutex);
    _cache.clear();
}

std::string FileUtils::toFullPath(const std::string& filename) const {
    if (filename.empty() || isAbsolutePath(filename)) return filename;
    return lookup(filename);
}

bool FileUtils::isFileExist(const std::string& filename) const {
    std::string full = toFullPath(filename);
    return !full.empty() && statIs(full, S_IFREG);
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    std::string full = toFullPath(dirPath);
    return !full.empty() && statIs(full, S_IFDIR);
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<uint8_t> out;
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return out;
    FileDescriptor fd(::open(full.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st;
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        log("getDataFromFile: cannot read %s", full.c_str());
        return out;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    return out;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeDataToFile(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const void* data, size_t size, const std::string& fullPath) const {
    if (AtomicFile::replace(fullPath, data, size)) return true;
    log("writeDataToFile: cannot write %s: %s", fullPath.c_str(), errnoText(errno).c_str());
    return false;
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> out;
    std::string full = toFullPath(dirPath);
    DIR* dir = full.empty() ? nullptr : ::opendir(full.c_str());
    if (!dir) return out;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (statIs(withSlash(full) + name, S_IFDIR)) name += '/';
        out.push_back(std::move(name));
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end());
    return out;
}

bool FileUtils::createDirectory(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    std::string path = withoutTrailingSlash(dirPath);
    if (statIs(path, S_IFDIR)) return true;
    for (size_t pos = 1; (pos = path.find('/', pos)) != std::string::npos; ++pos) {
        std::string part = path.substr(0, pos);
        if (!statIs(part, S_IFDIR) && !makeDirectory(part)) return false;
    }
    if (!makeDirectory(path)) {
        log("createDirectory: cannot create %s: %s", path.c_str(), errnoText(errno).c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& dirPath) const {
    if (removeTree(dirPath)) return true;
    log("removeDirectory: %s: %s", dirPath.c_str(), errnoText(errno).c_str());
    return false;
}

bool FileUtils::removeFile(const std::string& path) const { return ::unlink(path.c_str()) == 0; }

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) const {
    return ::rename(oldPath.c_str(), newPath.c_str()) == 0;
}

long long FileUtils::getFileSize(const std::string& filename) const {
    std::string full = toFullPath(filename);
    struct stat st;
    if (full.empty() || ::stat(full.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

} // namespace engine
