/*
 * Builds zip archives wholly in memory and labels them for the manifest. Both public makers go
 * through makeArchive, which zips the entries, hashes the resulting bytes and only then takes the
 * entries over. zipBytes hands minizip a table of callbacks that work on a MemoryFile on its own
 * stack, so the buffer lives exactly as long as the zip is being written. Failure shows as empty
 * bytes, with no exception or error text, so a caller has to test for them.
 */
#include "contentpack/Archive.h"

#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

namespace contentpack {

namespace {

// minizip writes through these: a growing buffer with a position, for the seeks it makes to
// patch local headers.
struct MemoryFile {
    std::string bytes;
    size_t position = 0;
};

// The opaque pointer set in zipBytes is the MemoryFile itself. Returning it makes it the stream
// that the other callbacks receive; the file name is ignored.
voidpf ZCALLBACK memoryOpen(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK memoryRead(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* file = static_cast<MemoryFile*>(stream);
    // The count is cut to what is left: with 10 bytes and position 8, a request for 4 gives 2.
    size_t count = std::min<size_t>(size, file->bytes.size() - std::min(file->position, file->bytes.size()));
    std::memcpy(buffer, file->bytes.data() + file->position, count);
    file->position += count;
    return static_cast<uLong>(count);
}

uLong ZCALLBACK memoryWrite(voidpf, voidpf stream, const void* buffer, uLong size) {
    auto* file = static_cast<MemoryFile*>(stream);
    // Grows only past the end. A write at an earlier position replaces bytes in place and keeps
    // the length, which patching a header relies on.
    if (file->position + size > file->bytes.size()) file->bytes.resize(file->position + size);
    std::memcpy(file->bytes.data() + file->position, buffer, size);
    file->position += size;
    return size;
}

ZPOS64_T ZCALLBACK memoryTell(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->position; }

long ZCALLBACK memorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* file = static_cast<MemoryFile*>(stream);
    ZPOS64_T base = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                    : origin == ZLIB_FILEFUNC_SEEK_CUR ? file->position
                                                       : file->bytes.size();
    file->position = static_cast<size_t>(base + offset);
    return 0;
}

// Nothing to release: zipBytes owns the buffer and still needs it after zipClose.
int ZCALLBACK memoryClose(voidpf, voidpf) { return 0; }

int ZCALLBACK memoryError(voidpf, voidpf) { return 0; }

// Written by a Unix zip, so that unpackers that honour modes make plain readable files.
constexpr uLong kMadeByUnix = (3u << 8) | 20u;

bool writeEntry(zipFile zip, const ZipEntry& entry) {
    zip_fileinfo info{};
    // 1980-01-01, the first DOS date: fixed, so the bytes depend only on the entries.
    info.tmz_date.tm_year = 1980;
    // The month stays 0 from the initializer, which minizip reads as January; days count from 1.
    info.tmz_date.tm_mday = 1;
    bool folder = !entry.name.empty() && entry.name.back() == '/';
    // Unix zips keep the file mode in the upper 16 bits of the external attributes, hence the
    // shift.
    info.external_fa = static_cast<uLong>(folder ? (S_IFDIR | 0755) : (S_IFREG | 0644)) << 16;
    // Folders are stored, files deflated. The negative window size asks for raw deflate data
    // without a zlib header, as the zip format needs.
    if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                folder ? 0 : Z_DEFLATED, Z_BEST_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByUnix, 0, 0) != ZIP_OK)
        return false;
    // minizip takes an unsigned length: large entries go in pieces.
    constexpr size_t kPiece = size_t(1) << 20;
    // An entry without data skips the loop and is still closed as a valid empty file. 2.5 MiB go
    // in three pieces, the last of 512 KiB.
    for (size_t offset = 0; offset < entry.data.size(); offset += kPiece) {
        unsigned length = static_cast<unsigned>(std::min(entry.data.size() - offset, kPiece));
        if (zipWriteInFileInZip(zip, entry.data.data() + offset, length) != ZIP_OK) {
            zipCloseFileInZip(zip);
            return false;
        }
    }
    return zipCloseFileInZip(zip) == ZIP_OK;
}

Archive makeArchive(std::string name, int createdAt, std::vector<ZipEntry> entries) {
    Archive archive;
    archive.name = std::move(name);
    archive.createdAt = createdAt;
    // Must come before the entries are moved away below.
    archive.bytes = zipBytes(entries);
    archive.hash = sha1Hex(archive.bytes);
    archive.entries = std::move(entries);
    return archive;
}

} // namespace

std::string zipBytes(const std::vector<ZipEntry>& entries) {
    MemoryFile file;
    zlib_filefunc64_def io{};
    io.zopen64_file = memoryOpen;
    io.zread_file = memoryRead;
    io.zwrite_file = memoryWrite;
    io.ztell64_file = memoryTell;
    io.zseek64_file = memorySeek;
    io.zclose_file = memoryClose;
    io.zerror_file = memoryError;
    io.opaque = &file;
    zipFile zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &io);
    if (!zip) return {};
    // Stops at the first entry that is unnamed or cannot be written; the whole archive is then
    // given up.
    bool ok = std::all_of(entries.begin(), entries.end(),
                          [&](const ZipEntry& e) { return !e.name.empty() && writeEntry(zip, e); });
    // zipClose comes first in the test so that it runs even after a failed entry: it writes the
    // central directory and frees minizip's handle.
    if (zipClose(zip, nullptr) != ZIP_OK || !ok) return {};
    return std::move(file.bytes);
}

Archive resourceArchive(const std::string& type, const std::string& name, int createdAt,
                        std::vector<ZipEntry> entries) {
    Archive archive = makeArchive(name, createdAt, std::move(entries));
    archive.type = type;
    return archive;
}

Archive chapterArchive(int chapterId, const std::string& name, int createdAt, std::vector<ZipEntry> entries,
                       bool otherStory) {
    Archive archive = makeArchive(name, createdAt, std::move(entries));
    archive.chapterId = chapterId;
    archive.otherStory = otherStory;
    return archive;
}

std::string sha1Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr) != 1) return {};
    static const char* kHex = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        // High half first: the byte 0x3f gives "3f", and the 20 bytes of a SHA-1 give 40 digits.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

} // namespace contentpack
