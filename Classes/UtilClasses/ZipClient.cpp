#include "ZipClient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <cctype>
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CommonUtility.h"
#include "Print.h"
#include "engine/AtomicFile.h"
#include "engine/FileDescriptor.h"
#include "engine/Log.h"

namespace {

// Entries stream through one block; 64 KiB keeps the system calls few.
constexpr unsigned kBlockSize = 64 * 1024;
// Most names fit; a longer one is read again at its own length.
constexpr size_t kNameBuffer = 256;

struct ArchiveCloser {
    void operator()(void* archive) const { unzClose(archive); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

// Closes the entry unless it was closed on purpose (to read the CRC verdict).
class OpenEntry {
public:
    explicit OpenEntry(unzFile archive) : _archive(archive) {}
    ~OpenEntry() {
        if (_archive) unzCloseCurrentFile(_archive);
    }
    int close() {
        int result = unzCloseCurrentFile(_archive);
        _archive = nullptr;
        return result;
    }

private:
    unzFile _archive;
};

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The folder segments of an entry name (empty and "." ones dropped), or false when the name
// could reach outside the destination: absolute, a drive or UNC prefix, a ".." segment
// (between either kind of slash, as archives made on Windows may use backslashes), or a NUL
// byte that would cut the name short. Only "/" separates folders when writing. A file entry
// must end in a name of its own, not in ".".
bool splitEntryName(std::string_view name, std::vector<std::string_view>& segments) {
    segments.clear();
    if (name.empty() || name.find('\0') != std::string_view::npos || isSeparator(name[0])) return false;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    for (size_t start = 0; start < name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
        if (!segment.empty() && segment != ".") segments.push_back(segment);
        start = end + 1;
    }
    if (name.back() == '/') return true;
    std::string_view leaf = name.substr(name.rfind('/') + 1);
    return leaf != ".";
}

// minizip never looks for the end-of-archive record at offset 0, so it cannot open an archive
// without entries (that record alone, perhaps with a comment). Recognised here instead.
bool isEmptyArchive(const char* path) {
    constexpr size_t kRecord = 22;
    engine::FileDescriptor fd(::open(path, O_RDONLY | O_CLOEXEC));
    struct stat st;
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < off_t(kRecord) ||
        st.st_size > off_t(kRecord + 0xffff))
        return false;
    unsigned char record[kRecord];
    if (::pread(fd.get(), record, kRecord, 0) != ssize_t(kRecord)) return false;
    auto u16 = [&](size_t at) { return unsigned(record[at]) | unsigned(record[at + 1]) << 8; };
    bool signature = record[0] == 'P' && record[1] == 'K' && record[2] == 5 && record[3] == 6;
    return signature && u16(8) == 0 && u16(10) == 0 && off_t(kRecord + u16(20)) == st.st_size;
}

// Copies the open entry into the file `leaf` of the folder, in the place of the file there as
// the engine writes files. A damaged entry must not leave a file that looks whole, so the old
// file goes too.
bool writeEntry(unzFile archive, const unz_file_info64& info, int folder, const std::string& leaf,
                const std::string& name, const std::string& targetPath, std::vector<char>& block) {
    OpenEntry entry(archive);
    // A link (or anything but a file) in the file's place is refused, not written through.
    struct stat st;
    if (::fstatat(folder, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
        engine::log("書き込み先のファイルを開けませんでした %s", targetPath.c_str());
        return false;
    }
    engine::AtomicFile file;
    if (!file.open(folder, leaf)) {
        engine::log("書き込み先のファイルを開けませんでした %s", targetPath.c_str());
        return false;
    }
    auto discard = [&] {
        file.discard();
        ::unlinkat(folder, leaf.c_str(), 0);
        return false;
    };
    ZPOS64_T written = 0;
    for (;;) {
        int n = unzReadCurrentFile(archive, block.data(), static_cast<unsigned>(block.size()));
        if (n < 0) {
            engine::log("zipファイルを開けませんでした %s, エラーコード %d", name.c_str(), n);
            return discard();
        }
        if (n == 0) break;
        if (!file.write(block.data(), static_cast<size_t>(n))) {
            engine::log("書き込みに失敗しました %s", targetPath.c_str());
            return discard();
        }
        written += static_cast<ZPOS64_T>(n);
    }
    // The CRC is only checked here, and only once every promised byte was read; a stream that
    // ends early reads as a clean end of file, hence the size test.
    int closed = entry.close();
    if (closed == UNZ_OK && written != info.uncompressed_size) closed = UNZ_BADZIPFILE;
    if (closed != UNZ_OK) {
        engine::log("zipファイルを開けませんでした %s, エラーコード %d", name.c_str(), closed);
        return discard();
    }
    // Resources are fetched and unpacked again when a crash of the system loses them.
    if (!file.commit(engine::AtomicFile::Sync::Transient)) {
        engine::log("書き込みに失敗しました %s", targetPath.c_str());
        return discard();
    }
    return true;
}

// The destination and the folders below it, each opened from its parent without following a
// link, so that a link already in the destination cannot carry an entry outside.
class Destination {
public:
    explicit Destination(std::string path) : _path(std::move(path)) {}

    // The folder of the first `count` segments, made where missing; -1 when it cannot be made
    // or opened, with `failed` naming the folder (destination + "/" + the segments so far).
    int folder(const std::vector<std::string_view>& segments, size_t count, std::string& failed) {
        std::string key;
        for (size_t i = 0; i < count; ++i) {
            key.append(segments[i]);
            key.push_back('/');
        }
        if (_cached && key == _cachedKey) return _cached.get();
        if (!_root && !_openRoot()) {
            failed = _path;
            return -1;
        }
        engine::FileDescriptor current;
        int parent = _root.get();
        std::string walked = _path;
        for (size_t i = 0; i < count; ++i) {
            std::string segment(segments[i]);
            walked += "/" + segment;
            int fd = _openFolder(parent, segment);
            if (fd < 0) {
                failed = walked;
                return -1;
            }
            current.reset(fd);
            parent = fd;
        }
        if (!current) return _root.get();
        _cached = std::move(current);
        _cachedKey = std::move(key);
        return _cached.get();
    }

private:
    bool _openRoot() {
        _root.reset(::open(_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!_root && errno == ENOENT && ::mkdir(_path.c_str(), 0700) == 0)
            _root.reset(::open(_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        return static_cast<bool>(_root);
    }

    static int _openFolder(int parent, const std::string& name) {
        constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int fd = ::openat(parent, name.c_str(), flags);
        if (fd < 0 && errno == ENOENT) {
            // Another unpacking may make it at the same moment.
            if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) return -1;
            fd = ::openat(parent, name.c_str(), flags);
        }
        return fd;
    }

    std::string _path;
    engine::FileDescriptor _root;
    std::string _cachedKey;
    engine::FileDescriptor _cached;
};

} // namespace

ZipClient* ZipClient::create() { return engine::createAutoreleased<ZipClient>(); }

ZipClient::~ZipClient() = default;

void ZipClient::unzip(const char* zipPath, const char* destination, const zipClientCallback& callback) {
    setCallback(callback);
    if (unzip(zipPath, destination))
        didSuccessUnzip();
    else
        didFailUnzip();
}

bool ZipClient::unzip(const char* zipPath, const char* destination) {
    if (!zipPath || !destination) {
        Print::log("%s / zipの情報を読み込めませんでした", __PRETTY_FUNCTION__);
        return false;
    }
    Archive archive(unzOpen64(zipPath));
    if (!archive && isEmptyArchive(zipPath)) return CommonUtility::deleteFile(zipPath);
    unz_global_info64 global{};
    if (!archive || unzGetGlobalInfo64(archive.get(), &global) != UNZ_OK) {
        Print::log("%s / zipの情報を読み込めませんでした", __PRETTY_FUNCTION__);
        return false;
    }

    Destination target(destination);
    std::vector<char> block(kBlockSize);
    std::vector<std::string_view> segments;
    std::string name;
    if (global.number_entry > 0 && unzGoToFirstFile(archive.get()) != UNZ_OK) {
        Print::log("%s / ファイルを読み込めませんでした", __PRETTY_FUNCTION__);
        return false;
    }
    for (ZPOS64_T index = 0; index < global.number_entry; ++index) {
        unz_file_info64 info{};
        name.assign(kNameBuffer, '\0');
        int read = unzGetCurrentFileInfo64(archive.get(), &info, name.data(), name.size(), nullptr, 0, nullptr, 0);
        if (read == UNZ_OK && info.size_filename > name.size()) {
            name.assign(info.size_filename, '\0');
            read = unzGetCurrentFileInfo64(archive.get(), &info, name.data(), name.size(), nullptr, 0, nullptr, 0);
        }
        if (read != UNZ_OK) {
            Print::log("%s / ファイルを読み込めませんでした", __PRETTY_FUNCTION__);
            return false;
        }
        name.resize(info.size_filename);
        if (!splitEntryName(name, segments)) {
            Print::log("%s / 展開先の外を指すファイル名です: %s", __PRETTY_FUNCTION__, name.c_str());
            return false;
        }
        const size_t folders = name.back() == '/' ? segments.size() : segments.size() - 1;
        if (name.size() > MAX_ENTRY_PATH || folders > MAX_ENTRY_FOLDERS) {
            Print::log("%s / ファイル名が長すぎるか深すぎます: %zu バイト, %zu 階層", __PRETTY_FUNCTION__, name.size(),
                       folders);
            return false;
        }
        std::string failedFolder;

        if (name.back() == '/') {
            if (target.folder(segments, segments.size(), failedFolder) < 0) {
                Print::log("%s / ディレクトリを作れませんでした %s", __PRETTY_FUNCTION__, failedFolder.c_str());
                return false;
            }
        } else {
            int folder = target.folder(segments, segments.size() - 1, failedFolder);
            if (folder < 0) {
                Print::log("%s / ディレクトリを作成できませんでした %s", __PRETTY_FUNCTION__, failedFolder.c_str());
                return false;
            }
            if (unzOpenCurrentFile(archive.get()) != UNZ_OK) {
                Print::log("%s / ファイルが開けませんでした: %s", __PRETTY_FUNCTION__, name.c_str());
                return false;
            }
            std::string targetPath = std::string(destination) + "/" + name;
            if (!writeEntry(archive.get(), info, folder, std::string(segments.back()), name, targetPath, block))
                return false;
        }

        if (index + 1 < global.number_entry && unzGoToNextFile(archive.get()) != UNZ_OK) {
            engine::log("次のファイルを読み込むことができませんでした");
            return false;
        }
    }
    archive.reset();
    return CommonUtility::deleteFile(zipPath);
}

void ZipClient::didSuccessUnzip() { _report(UnzipStatus::SUCCESS); }

void ZipClient::didFailUnzip() { _report(UnzipStatus::FAILURE); }

void ZipClient::_report(UnzipStatus status) {
    // A copy: the callback may give up the last reference to this client.
    zipClientCallback callback = _callback;
    if (callback) callback(this, status);
}
