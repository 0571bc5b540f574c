#include "engine/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace engine {

void FileDescriptor::reset(int fd) {
    if (_fd >= 0) ::close(_fd);
    _fd = fd;
}

bool FileDescriptor::close() {
    if (_fd < 0) return true;
    // Linux frees the descriptor even when close fails: never close it twice.
    return ::close(release()) == 0;
}

bool writeAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace engine
