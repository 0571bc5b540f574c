/*
 * Builds a new file under a temporary name and swaps it in with one rename. Opening duplicates the
 * folder descriptor and creates the temporary file, writes go to that file, and commit renames it
 * within the same folder. Discard clears away an unfinished run, and also runs on failure, on
 * reopening and from the destructor.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace engine {

namespace {

constexpr const char* kTempMark = ".tmp-";
constexpr int kNameAttempts = 100;

// "<name>.tmp-" and six letters. A name that leaves no room for them within the longest
// entry name cannot be written: its temporary file cannot be made.
std::string tempName(const std::string& name) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::string temp = name + kTempMark;
    // The minus 1 leaves out the closing null that sizeof counts, so the index stays within the 62
    // letters and digits.
    for (int i = 0; i < 6; ++i) temp += letters[generator() % (sizeof letters - 1)];
    return temp;
}

} // namespace

bool AtomicFile::open(const std::string& path, mode_t mode) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return false;
    // "a/b.txt" opens folder "a" with the name "b.txt". A path ending in a slash gives an empty
    // name, refused with EINVAL.
    return open(dir.get(), slash == std::string::npos ? path : path.substr(slash + 1), mode);
}

bool AtomicFile::open(int folder, const std::string& name, mode_t mode) {
    discard();
    if (name.empty() || name.find('/') != std::string::npos) {
        errno = EINVAL;
        return false;
    }
    // A duplicate of its own lets the caller close its descriptor before commit, as the path
    // overload does on returning.
    _folder.reset(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (!_folder) return false;
    for (int attempt = 0; attempt < kNameAttempts && !_file; ++attempt) {
        std::string temp = tempName(name);
        // O_EXCL makes a taken name fail with EEXIST, the one error that earns another random
        // name.
        _file.reset(::openat(_folder.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (_file) {
            _temp = std::move(temp);
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (!_file) {
        _folder.reset();
        return false;
    }
    // Exactly the mode asked for, whatever the umask.
    if (::fchmod(_file.get(), mode) != 0) {
        discard();
        return false;
    }
    _name = name;
    return true;
}

bool AtomicFile::write(const void* data, size_t size) { return _file && writeAll(_file.get(), data, size); }

bool AtomicFile::commit(Sync sync) {
    if (!_file) {
        errno = EBADF;
        return false;
    }
    bool ok = sync == Sync::Transient || ::fsync(_file.get()) == 0;
    // Close stands first so that it runs even after a failed sync.
    ok = _file.close() && ok;
    ok = ok && ::renameat(_folder.get(), _temp.c_str(), _folder.get(), _name.c_str()) == 0;
    if (!ok) {
        int error = errno;
        discard();
        errno = error;
        return false;
    }
    // The name now belongs to no file of ours, so a later discard must not unlink it.
    _temp.clear();
    // The new file is in place; a folder that cannot be synced only makes the rename less
    // certain to outlive a crash.
    if (sync == Sync::Durable) ::fsync(_folder.get());
    _folder.reset();
    return true;
}

void AtomicFile::discard() {
    _file.reset();
    if (!_temp.empty() && _folder) ::unlinkat(_folder.get(), _temp.c_str(), 0);
    _temp.clear();
    _folder.reset();
}

bool AtomicFile::replace(const std::string& path, const void* data, size_t size, mode_t mode, Sync sync) {
    AtomicFile file;
    // The short circuit keeps a partly written file from reaching commit, which does not know that
    // a write failed.
    if (!file.open(path, mode) || !file.write(data, size) || !file.commit(sync)) {
        int error = errno;
        file.discard();
        errno = error;
        return false;
    }
    return true;
}

} // namespace engine
