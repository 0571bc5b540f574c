/*
 * Builds zip archives for tests through minizip, including ones whose headers give a false size or
 * checksum, and runs outside programs on them. writeZip passes its members one by one to
 * writeEntry, and patchFile can then alter bytes of the closed archive in place. runProgram starts
 * a child and waits for it, and treeSnapshot flattens a folder into sorted lines that can be
 * compared.
 */
#include "ZipWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>

#include "TempDir.h"

namespace fs = std::filesystem;

namespace bnetest {

namespace {

// The high byte of the "version made by" field names the host system, 3 for Unix. Readers look for
// a Unix mode in the external attributes under that host, so symbolic links depend on it.
constexpr unsigned long kMadeByUnix = (3u << 8) | 20u;

bool writeEntry(zipFile zip, const ZipMember& entry) {
    zip_fileinfo info{};
    bool folder = !entry.name.empty() && entry.name.back() == '/';
    mode_t mode = entry.symlink ? (S_IFLNK | 0777) : folder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
    // The Unix mode sits in the upper 16 bits of the external attributes.
    info.external_fa = static_cast<uLong>(mode) << 16;
    bool raw = entry.crc || entry.uncompressedSize;
    int method = raw || !entry.deflate ? 0 : Z_DEFLATED;
    if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                Z_DEFAULT_COMPRESSION, raw ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                nullptr, 0, kMadeByUnix, 0, 0) != ZIP_OK)
        return false;
    // Written in pieces of at most 1 MiB, as minizip takes an unsigned length.
    for (size_t offset = 0; offset < entry.data.size(); offset += 1 << 20) {
        // For 2.5 MiB the pieces are 1 MiB, 1 MiB and 512 KiB.
        unsigned length = static_cast<unsigned>(std::min<size_t>(entry.data.size() - offset, 1 << 20));
        if (zipWriteInFileInZip(zip, entry.data.data() + offset, length) != ZIP_OK) return false;
    }
    if (!raw) return zipCloseFileInZip(zip) == ZIP_OK;
    // In raw mode minizip computes neither size nor checksum, so both are handed over at the
    // close; whichever the member leaves unset gets its real value.
    uLong realCrc = crc32(0L, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size()));
    return zipCloseFileInZipRaw64(zip, entry.uncompressedSize.value_or(entry.data.size()),
                                  entry.crc.value_or(static_cast<uint32_t>(realCrc))) == ZIP_OK;
}

} // namespace

bool writeZip(const std::string& path, const std::vector<ZipMember>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = std::all_of(entries.begin(), entries.end(), [&](const ZipMember& e) { return writeEntry(zip, e); });
    // zipClose comes first in the condition, so the archive is closed even when an entry failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

bool patchFile(const std::string& path, const std::string& from, const std::string& to) {
    if (from.size() != to.size() || from.empty()) return false;
    std::string bytes = readFile(path);
    bool found = false;
    // The search goes on behind the replacement, so it ends even when both strings are equal.
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
        bytes.replace(at, from.size(), to);
        found = true;
    }
    if (found) writeFile(path, bytes);
    return found;
}

int runProgram(const std::vector<std::string>& argv, const std::string& workingDirectory) {
    if (argv.empty()) return -1;
    // Made before the fork: the child of a process with threads may not allocate.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, STDOUT_FILENO);
        // 126 marks a bad folder and 127 a program that did not start.
        if (::chdir(workingDirectory.c_str()) != 0) ::_exit(126);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> treeSnapshot(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string relative = fs::path(it->path()).lexically_relative(folder).string();
        if (it->is_symlink()) {
            out.push_back(relative + " -> " + fs::read_symlink(it->path(), ec).string());
        } else if (it->is_directory()) {
            out.push_back(relative + "/");
        } else {
            out.push_back(relative + " = " + readFile(it->path().string()));
        }
    }
    // Directory order is unspecified; sorting makes snapshots comparable.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace bnetest
