// A downloaded archive unpacked into a folder of the writable path. After every input nothing
// outside the folder has changed, refused names failed the unpacking, and a success left every
// listed file in place and the archive gone. The first byte sets the scene: bit 0 a trailing
// slash on the destination, bit 1 symbolic links already in the destination that point outside.

#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Sandbox.h"
#include "UtilClasses/ZipClient.h"
#include "engine/AutoreleasePool.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

struct Scene {
    std::string archive;     // <writable>download.zip
    std::string unpack;      // <writable>unpack/, holding the destination four folders down
    std::string destination; // <unpack>a/b/dest
    std::string outside;     // <writable>outside/, what the links point at
};

const Scene& scene() {
    static const Scene s = [] {
        const std::string writable = bnefuzz::Sandbox::get().writable();
        return Scene{writable + "download.zip", writable + "unpack/", writable + "unpack/a/b/dest",
                     writable + "outside/"};
    }();
    return s;
}

// What is outside is made once: every input checks that it is still as made.
void setUp() {
    fs::create_directories(scene().outside);
    bnefuzz::writeFile(scene().outside + "file", "outside");
}

// The archive's bytes as minizip's file, so that listing it costs no system calls.
struct MemoryFile {
    const std::string* bytes;
    size_t at = 0;
};

voidpf memoryOpen(voidpf opaque, const void*, int) { return new MemoryFile{static_cast<const std::string*>(opaque)}; }
uLong memoryRead(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* file = static_cast<MemoryFile*>(stream);
    const size_t n = std::min<size_t>(size, file->bytes->size() - file->at);
    std::memcpy(buffer, file->bytes->data() + file->at, n);
    file->at += n;
    return static_cast<uLong>(n);
}
uLong memoryWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T memoryTell(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->at; }
// Never past the end, so that reads need no check of their start.
long memorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* file = static_cast<MemoryFile*>(stream);
    const size_t size = file->bytes->size();
    const size_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? file->at : size;
    if (offset > size - base) return -1;
    file->at = base + static_cast<size_t>(offset);
    return 0;
}
int memoryClose(voidpf, voidpf stream) {
    delete static_cast<MemoryFile*>(stream);
    return 0;
}
int memoryError(voidpf, voidpf) { return 0; }

// Entry names as the archive lists them, as many as its end record counts; empty when minizip
// cannot read it.
std::vector<std::string> entryNames(const std::string& archive) {
    std::vector<std::string> names;
    zlib_filefunc64_def io{memoryOpen, memoryRead,  memoryWrite, memoryTell,
                           memorySeek, memoryClose, memoryError, const_cast<std::string*>(&archive)};
    unzFile zip = unzOpen2_64("archive", &io);
    if (!zip) return names;
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) global.number_entry = 0;
    for (int step = global.number_entry ? unzGoToFirstFile(zip) : UNZ_END_OF_LIST_OF_FILE;
         step == UNZ_OK && names.size() < global.number_entry; step = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        std::string name(0x10000, '\0');
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK) break;
        name.resize(info.size_filename);
        names.push_back(name);
    }
    unzClose(zip);
    return names;
}

// Whether a name could lead out of the folder: absolute, a drive letter and colon, or a ".."
// segment between either kind of slash.
bool leadsOut(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return true;
    const char drive = static_cast<char>(name[0] | 0x20);
    if (name.size() >= 2 && name[1] == ':' && drive >= 'a' && drive <= 'z') return true;
    size_t start = 0;
    for (;;) {
        const size_t end = name.find_first_of("/\\", start);
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

// What is at a path, without following a link: kind, size, content change time.
struct Seen {
    bool exists = false;
    mode_t mode = 0;
    off_t size = 0;
    timespec changed{};
    bool operator==(const Seen& o) const {
        return exists == o.exists && mode == o.mode && size == o.size && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

Seen look(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return {};
    return {true, st.st_mode, st.st_size, st.st_mtim};
}

bool under(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

} // namespace

BNE_FUZZ_TARGET(zip, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Input input(data, size);
    const uint8_t flags = input.byte();
    const std::string bytes = input.rest();
    const Scene& s = scene();

    std::error_code ec;
    fs::remove_all(s.unpack, ec);
    fs::create_directories(s.destination);
    if (flags & 2) {
        fs::create_directory_symlink(s.outside, s.destination + "/linkdir");
        fs::create_symlink(s.outside + "file", s.destination + "/linkfile");
    }
    bnefuzz::writeFile(s.archive, bytes);

    // Where each name would land if taken as it stands; what is there now, for those outside.
    const std::vector<std::string> names = entryNames(bytes);
    bool refused = false;
    std::map<std::string, Seen> before;
    for (const std::string& name : names) {
        refused |= leadsOut(name);
        const fs::path target = (fs::path(s.destination) / name).lexically_normal();
        if (!under(target, s.destination) || name[0] == '/') before[target.string()] = look(target.string());
    }
    const Seen outsideFile = look(s.outside + "file");

    int calls = 0;
    ZipClient::UnzipStatus status = ZipClient::UnzipStatus::FAILURE;
    ZipClient* client = ZipClient::create();
    FUZZ_CHECK(client != nullptr);
    const std::string destination = s.destination + (flags & 1 ? "/" : "");
    client->unzip(s.archive.c_str(), destination.c_str(), [&](ZipClient* from, ZipClient::UnzipStatus got) {
        FUZZ_CHECK(from == client);
        ++calls;
        status = got;
    });
    FUZZ_CHECK(calls == 1);
    const bool unpacked = status == ZipClient::UnzipStatus::SUCCESS;

    // Nothing outside the destination changed.
    for (const auto& [path, seen] : before) FUZZ_CHECK(look(path) == seen);
    FUZZ_CHECK(look(s.outside + "file") == outsideFile);
    FUZZ_CHECK(std::distance(fs::directory_iterator(s.outside), fs::directory_iterator()) == 1);
    for (const fs::path& folder : {fs::path(s.unpack), fs::path(s.unpack) / "a", fs::path(s.unpack) / "a/b"})
        FUZZ_CHECK(std::distance(fs::directory_iterator(folder), fs::directory_iterator()) == 1);
    for (auto it = fs::recursive_directory_iterator(s.destination); it != fs::recursive_directory_iterator(); ++it) {
        const std::string leaf = it->path().filename().string();
        const bool seeded = (flags & 2) && it.depth() == 0 && (leaf == "linkdir" || leaf == "linkfile");
        FUZZ_CHECK(seeded ? it->is_symlink() : (it->is_regular_file() || it->is_directory()) && !it->is_symlink());
    }

    if (refused) FUZZ_CHECK(!unpacked);
    FUZZ_CHECK(look(s.archive).exists != unpacked);
    if (unpacked) {
        for (const std::string& name : names) {
            const fs::path target = fs::path(s.destination) / name;
            FUZZ_CHECK(name.back() == '/' ? fs::is_directory(target) : fs::is_regular_file(fs::symlink_status(target)));
        }
    }
    engine::AutoreleasePool::getInstance()->clear();
}
