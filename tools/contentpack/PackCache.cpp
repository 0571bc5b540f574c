/*
 * Keeps a built pack in one binary file and tells whether that file still fits its sources.
 * contentVersion digests the sources and the running program; savePack stores that string ahead of
 * the pack's fields, and loadPack accepts the file only when the same string is given again. Out
 * and In are the two halves of one format without field names or tags, so savePack and loadPack
 * must handle the same fields in the same order.
 */
#include "contentpack/PackCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/AtomicFile.h"

namespace fs = std::filesystem;

namespace contentpack {

namespace {

// Stands at the head of the file and is also part of the digest in contentVersion. Changing it
// therefore makes older files fail to load, which is needed whenever the layout below changes.
constexpr char kMagic[] = "BNE-PACK 2\n";

// What a pack holds, field by field: a change of these structures must change the file below.
static_assert(sizeof(Pack) == 264 && sizeof(Archive) == 168 && sizeof(ZipEntry) == 64 && sizeof(ImageRecipe) == 80 &&
                  sizeof(SoundRecipe) == 72,
              "the pack changed: save and load it whole in PackCache.cpp");

class Out {
public:
    // Eight bytes, lowest first, whatever the machine's byte order: 258 is written as 02 01 and
    // six zero bytes.
    void number(uint64_t n) {
        for (int shift = 0; shift < 64; shift += 8) _bytes.push_back(static_cast<char>(n >> shift));
    }
    // Stores the bit pattern of the double, so the value comes back exactly, without rounding
    // through text.
    void real(double d) {
        uint64_t n;
        std::memcpy(&n, &d, sizeof n);
        number(n);
    }
    // The length in front keeps neighbouring strings apart: "ab", "c" and "a", "bc" give different
    // bytes. The digest relies on this as much as the file does.
    void text(const std::string& s) {
        number(s.size());
        _bytes += s;
    }
    void map(const std::map<std::string, std::string>& m) {
        number(m.size());
        for (const auto& [key, value] : m) {
            text(key);
            text(value);
        }
    }
    const std::string& bytes() const { return _bytes; }

private:
    std::string _bytes;
};

// Reads what Out wrote; every read past the end fails the whole load.
class In {
public:
    // Keeps a reference only, so the string must outlive the reader.
    explicit In(const std::string& bytes) : _bytes(bytes) {}

    bool number(uint64_t& n) {
        // _at never passes the size, so this unsigned subtraction cannot wrap.
        if (_bytes.size() - _at < 8) return false;
        n = 0;
        for (int shift = 0; shift < 64; shift += 8) n |= uint64_t(static_cast<unsigned char>(_bytes[_at++])) << shift;
        return true;
    }
    // Narrowing undoes the widening done when saving: an int of -1 is written as eight ff bytes
    // and comes back as -1.
    template <class T> bool integer(T& value) {
        uint64_t n;
        if (!number(n)) return false;
        value = static_cast<T>(n);
        return true;
    }
    bool real(double& d) {
        uint64_t n;
        if (!number(n)) return false;
        std::memcpy(&d, &n, sizeof d);
        return true;
    }
    bool text(std::string& s) {
        uint64_t size;
        // Compares with what is left instead of adding size to _at, since a damaged size could
        // overflow that sum.
        if (!number(size) || _bytes.size() - _at < size) return false;
        s.assign(_bytes, _at, size);
        _at += size;
        return true;
    }
    // A count of items, each taking at least 8 bytes: never more than what is left.
    bool count(size_t& n) { return integer(n) && n <= (_bytes.size() - _at) / 8; }
    bool map(std::map<std::string, std::string>& m) {
        size_t n;
        if (!count(n)) return false;
        for (size_t i = 0; i < n; ++i) {
            std::string key, value;
            if (!text(key) || !text(value)) return false;
            m.emplace(std::move(key), std::move(value));
        }
        return true;
    }
    // Bytes left over mean that the file does not have the expected layout, so loadPack refuses
    // it.
    bool done() const { return _at == _bytes.size(); }

private:
    const std::string& _bytes;
    size_t _at = 0;
};

bool readFile(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    bytes = std::move(out).str();
    // Asks the input stream, not out: copying an empty file sets the fail bit on out, yet an empty
    // source is valid and must give true.
    return !in.bad();
}

} // namespace

std::string contentVersion(const std::string& contentDir) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(contentDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_directory()) files.push_back(it->path());
    }
    if (ec) return {};
    // Directory iteration has no fixed order; without sorting, the same sources could give
    // different digests.
    std::sort(files.begin(), files.end());
    Out digest;
    digest.text(kMagic);
    for (const fs::path& file : files) {
        std::string bytes;
        if (!readFile(file, bytes)) return {};
        // The path is taken relative to the folder, so the same sources in another place have the
        // same version.
        digest.text(file.lexically_relative(contentDir).generic_string());
        digest.text(bytes);
    }
    // The builder is part of the program: another build of it may make another pack.
    struct stat self;
    if (::stat("/proc/self/exe", &self) != 0) return {};
    digest.number(static_cast<uint64_t>(self.st_size));
    digest.number(static_cast<uint64_t>(self.st_mtim.tv_sec));
    // The nanoseconds tell apart two builds of equal size made within the same second.
    digest.number(static_cast<uint64_t>(self.st_mtim.tv_nsec));
    return sha1Hex(digest.bytes());
}

bool savePack(const std::string& file, const std::string& version, const Pack& pack) {
    Out out;
    // The order from here on is the format: a field added, dropped or moved must change at the
    // same place in loadPack.
    out.text(kMagic);
    out.text(version);
    out.number(pack.archives.size());
    for (const Archive& a : pack.archives) {
        out.text(a.name);
        out.text(a.type);
        out.number(static_cast<uint64_t>(a.chapterId));
        out.number(a.otherStory);
        out.number(static_cast<uint64_t>(a.createdAt));
        out.text(a.bytes);
        out.text(a.hash);
        out.number(a.entries.size());
        for (const ZipEntry& e : a.entries) {
            out.text(e.name);
            out.text(e.data);
        }
    }
    out.number(pack.images.size());
    for (const ImageRecipe& r : pack.images) {
        out.text(r.path);
        out.number(static_cast<uint64_t>(r.width));
        out.number(static_cast<uint64_t>(r.height));
        out.number(r.colors[0]);
        out.number(r.colors[1]);
        out.text(r.pattern);
    }
    out.number(pack.sounds.size());
    for (const SoundRecipe& r : pack.sounds) {
        out.text(r.path);
        out.real(r.seconds);
        out.number(r.notes.size());
        for (double note : r.notes) out.real(note);
        out.number(static_cast<uint64_t>(r.sampleRate));
        out.number(static_cast<uint64_t>(r.channels));
    }
    out.map(pack.package);
    out.map(pack.answers);
    out.map(pack.voices);
    out.map(pack.web);
    std::error_code ec;
    // The error code is not looked at; the result of the replace below is what the caller gets.
    fs::create_directories(fs::path(file).parent_path(), ec);
    return engine::AtomicFile::replace(file, out.bytes().data(), out.bytes().size(), 0600,
                                       engine::AtomicFile::Sync::Transient);
}

bool loadPack(const std::string& file, const std::string& version, Pack& pack) {
    std::string bytes;
    // An empty version is how contentVersion reports failure, so it must never match a file, not
    // even one saved with an empty version.
    if (version.empty() || !readFile(file, bytes)) return false;
    In in(bytes);
    std::string magic, saved;
    if (!in.text(magic) || magic != kMagic || !in.text(saved) || saved != version) return false;
    // Everything is read into a local pack and moved out only after the last check, so a failure
    // halfway leaves the caller's pack as it was.
    Pack read;
    size_t n;
    if (!in.count(n)) return false;
    // count has bounded n by the bytes left, so a damaged number cannot ask for an enormous
    // allocation here.
    read.archives.resize(n);
    for (Archive& a : read.archives) {
        uint64_t otherStory;
        size_t entries;
        if (!in.text(a.name) || !in.text(a.type) || !in.integer(a.chapterId) || !in.number(otherStory) ||
            !in.integer(a.createdAt) || !in.text(a.bytes) || !in.text(a.hash) || !in.count(entries))
            return false;
        a.otherStory = otherStory != 0;
        a.entries.resize(entries);
        for (ZipEntry& e : a.entries) {
            if (!in.text(e.name) || !in.text(e.data)) return false;
        }
    }
    if (!in.count(n)) return false;
    read.images.resize(n);
    for (ImageRecipe& r : read.images) {
        if (!in.text(r.path) || !in.integer(r.width) || !in.integer(r.height) || !in.integer(r.colors[0]) ||
            !in.integer(r.colors[1]) || !in.text(r.pattern))
            return false;
    }
    if (!in.count(n)) return false;
    read.sounds.resize(n);
    for (SoundRecipe& r : read.sounds) {
        size_t notes;
        if (!in.text(r.path) || !in.real(r.seconds) || !in.count(notes)) return false;
        r.notes.resize(notes);
        for (double& note : r.notes) {
            if (!in.real(note)) return false;
        }
        if (!in.integer(r.sampleRate) || !in.integer(r.channels)) return false;
    }
    if (!in.map(read.package) || !in.map(read.answers) || !in.map(read.voices) || !in.map(read.web) || !in.done())
        return false;
    pack = std::move(read);
    return true;
}

} // namespace contentpack
