#pragma once
// The one owner of a POSIX file descriptor, and the one loop that writes a buffer whole.

#include <cstddef>

namespace engine {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : _fd(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return _fd; }
    explicit operator bool() const { return _fd >= 0; }
    // Gives the descriptor up without closing it.
    int release() {
        int fd = _fd;
        _fd = -1;
        return fd;
    }
    void reset(int fd = -1);
    // Closes now; false when close reports an error (written data may then be lost), with
    // errno set.
    bool close();

private:
    int _fd = -1;
};

// Writes every byte, going on after short writes and interrupted calls; false (errno set) on
// the first error.
bool writeAll(int fd, const void* data, size_t size);

} // namespace engine
