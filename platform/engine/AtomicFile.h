#pragma once
// A file written in the place of another so that a crash leaves the old file or the new one,
// never a torn one: the bytes go to a temporary file beside the target ("<name>.tmp-XXXXXX"),
// which is synced, renamed over the target, and then the folder is synced so that the rename
// itself lasts. Until commit the target is untouched; a file never committed is removed.

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "engine/FileDescriptor.h"

namespace engine {

class AtomicFile {
public:
    // Transient: renamed over the target without the syncs, for a file the system can fetch
    // again. A crash of the process still leaves the old file or the new one; a crash of the
    // whole system may leave neither whole.
    enum class Sync { Durable, Transient };

    AtomicFile() = default;
    ~AtomicFile() { discard(); }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Starts the file that will replace `path`; its folder must exist. False (errno set) when
    // the folder cannot be opened or the temporary file made.
    bool open(const std::string& path, mode_t mode = 0600);
    // The same for the entry `name` (no slash) of an open folder, which is not followed again
    // by path: a folder reached without following links stays the one written into.
    bool open(int folder, const std::string& name, mode_t mode = 0600);

    bool write(const void* data, size_t size);
    // Syncs the file, renames it over the target and syncs the folder. False (errno set) when
    // a step fails: the temporary file is then removed and the old target is in place.
    bool commit(Sync sync = Sync::Durable);
    // Removes the temporary file; the target stays as it was.
    void discard();

    // Writes the whole file in one go.
    static bool replace(const std::string& path, const void* data, size_t size, mode_t mode = 0600,
                        Sync sync = Sync::Durable);

private:
    FileDescriptor _folder;
    FileDescriptor _file;
    std::string _name;
    std::string _temp;
};

} // namespace engine
