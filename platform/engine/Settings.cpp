/*
 * Keeps typed key-value settings in memory and saves them as one text file. The constructor loads
 * the file, getters and setters work on the map under _mutex, and nothing here reaches the disk
 * until flush, which destroyInstance also calls. Each real change raises _version, and flush
 * compares it with _flushedVersion to skip needless writes. A file is taken whole or not at all:
 * if its closing line does not match, it is renamed aside.
 */
#include "engine/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/FileDescriptor.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

// File format, one entry per line, fields separated by tabs, texts escaped:
//   BNE-SETTINGS 1
//   <type letter> <key> <value>      b i l f d s
//   END <entry count>
// The closing line tells a complete file from a cut one.

namespace {

Settings* g_settings = nullptr;
std::string g_path;
std::mutex g_instanceMutex;

// Compared exactly on load, so changing this text makes existing files count as damaged.
constexpr const char* kHeader = "BNE-SETTINGS 1";

// Leaves no raw tab or line break in a text, which is what lets load split on them. The backslash
// is escaped too, so a literal backslash followed by t is not read back as a tab.
std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

bool unescape(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash at the very end, like an unknown letter after one, fails the whole text, and
        // load then rejects the file.
        if (++i == text.size()) return false;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return false;
        }
    }
    return true;
}

template <class T> bool parseNumber(const std::string& text, T& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text has to be consumed: "12x", an empty text and 3000000000 for an int32_t all
    // fail.
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

template <class T> std::string numberText(T value) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest form that from_chars reads back to the
    // same value, independent of the locale. 64 characters hold any of the number types used here.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t pos; (pos = line.find('\t', start)) != std::string::npos; start = pos + 1)
        fields.push_back(line.substr(start, pos - start));
    // The rest after the last tab is a field even when empty, so an entry with an empty string
    // value still has three fields.
    fields.push_back(line.substr(start));
    return fields;
}

bool makeParentFolder(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 || FileUtils::getInstance()->createDirectory(path.substr(0, slash));
}

} // namespace

void Settings::setFilePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    g_path = path;
}

std::string Settings::getFilePath() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // A path from setFilePath wins, then a non-empty environment variable, then the default. The
    // result matters only when getInstance creates the object; an existing instance keeps its
    // path.
    if (!g_path.empty()) return g_path;
    if (const char* env = std::getenv("BNE_SETTINGS_FILE"); env && *env) return env;
    return defaultDataRoot() + "shared_prefs/settings.prefs";
}

Settings* Settings::getInstance() {
    // Taken before the lock, because getFilePath locks the same non-recursive mutex.
    std::string path = getFilePath();
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_settings) g_settings = new Settings(path);
    return g_settings;
}

void Settings::destroyInstance() {
    Settings* settings;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        settings = g_settings;
        // The pointer is detached under the lock and the flush runs outside it, so the disk does
        // not hold up getInstance. Pointers handed out earlier are invalid after the delete.
        g_settings = nullptr;
    }
    if (!settings) return;
    settings->flush();
    delete settings;
}

void Settings::discardInstance() {
    Settings* settings;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        settings = g_settings;
        g_settings = nullptr;
    }
    delete settings;
}

Settings::Settings(std::string path) : _path(std::move(path)) { load(); }

void Settings::load() {
    // Temporary files of flushes that a crash interrupted.
    std::error_code ec;
    std::filesystem::path file(_path);
    const std::string prefix = file.filename().string() + ".tmp-";
    for (auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove(entry.path(), ec);

    FileDescriptor fd(::open(_path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        // A missing file is the normal first start and is not logged. Other errors are logged, and
        // the settings start empty as well.
        if (errno != ENOENT) log("Settings: cannot read %s: %s", _path.c_str(), errnoText(errno).c_str());
        return;
    }
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd.get(), buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            // An interrupted read is repeated. Any other error ends the reading, and the closing
            // line decides whether the text is complete.
            if (errno == EINTR) continue;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    fd.reset();

    // Entries gather in a local map, so a file that fails halfway leaves _values untouched.
    std::unordered_map<std::string, Entry> values;
    bool ok = false;
    size_t pos = 0, lineNumber = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) break; // every complete line ends in a line feed
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (lineNumber++ == 0) {
            if (line != kHeader) break;
            continue;
        }
        std::vector<std::string> f = splitTabs(line);
        // Entries contain tabs, so a key that begins with "END " cannot be mistaken for the
        // closing line.
        if (f.size() == 1 && f[0].rfind("END ", 0) == 0) {
            size_t count;
            // A repeated key also fails the count: keys a, b, a with END 3 leave only 2 values.
            // Nothing may follow this line.
            ok = parseNumber(f[0].substr(4), count) && count == values.size() && pos == text.size();
            break;
        }
        std::string key, value;
        if (f.size() != 3 || f[0].size() != 1 || !unescape(f[1], key) || !unescape(f[2], value)) break;
        // A break inside the switch leaves only the switch, so the flag carries a failure out to
        // the loop.
        bool parsed = true;
        switch (f[0][0]) {
        case 'b':
            parsed = value == "1" || value == "0";
            values[key] = value == "1";
            break;
        case 'i': {
            int32_t v = 0;
            parsed = parseNumber(value, v);
            values[key] = v;
            break;
        }
        case 'l': {
            int64_t v = 0;
            parsed = parseNumber(value, v);
            values[key] = v;
            break;
        }
        case 'f': {
            float v = 0;
            parsed = parseNumber(value, v);
            values[key] = v;
            break;
        }
        case 'd': {
            double v = 0;
            parsed = parseNumber(value, v);
            values[key] = v;
            break;
        }
        case 's': values[key] = value; break;
        default: parsed = false;
        }
        if (!parsed) break;
    }
    if (ok) {
        // _version is not raised, since these values are already on disk.
        _values = std::move(values);
        return;
    }
    // Keep the damaged file for inspection instead of overwriting it with the next flush.
    std::string aside = _path + ".corrupt-" + std::to_string(std::time(nullptr));
    if (::rename(_path.c_str(), aside.c_str()) == 0)
        log("Settings: %s is damaged; set aside as %s, starting empty", _path.c_str(), aside.c_str());
    else
        log("Settings: %s is damaged and cannot be set aside (%s); starting empty", _path.c_str(),
            errnoText(errno).c_str());
}

// The caller holds _mutex, as flush does. An int32_t 7 under "level" becomes the letter i, level
// and 7, separated by tabs.
std::string Settings::serialize() const {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, entry] : _values) {
        // Indexed by the variant's alternative, so the order has to match Entry's, and a new type
        // also needs its case in load.
        static constexpr char letters[] = {'b', 'i', 'l', 'f', 'd', 's'};
        text += letters[entry.index()];
        text += '\t';
        text += escape(key);
        text += '\t';
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>)
                    text += v ? "1" : "0";
                else if constexpr (std::is_same_v<T, std::string>)
                    text += escape(v);
                else
                    text += numberText(v);
            },
            entry);
        text += '\n';
    }
    text += "END " + std::to_string(_values.size()) + "\n";
    return text;
}

bool Settings::flush() {
    // One flush at a time, each writing a snapshot taken after the one before it: two flushes
    // never put an older snapshot over a newer one.
    std::lock_guard<std::mutex> writing(_flushMutex);
    std::string text;
    uint64_t version = 0;
    {
        // The setters wait for this snapshot only, never for the disk.
        std::lock_guard<std::mutex> lock(_mutex);
        // With nothing changed since the last successful write, the disk is not touched.
        if (_version == _flushedVersion) return true;
        text = serialize();
        version = _version;
    }
    if (!makeParentFolder(_path)) {
        log("Settings: cannot create the folder of %s", _path.c_str());
        return false;
    }
    if (!AtomicFile::replace(_path, text.data(), text.size())) {
        log("Settings: cannot write %s: %s", _path.c_str(), errnoText(errno).c_str());
        return false;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    // Records the snapshot's version, not the current one. If a setter raises 5 to 6 during the
    // write, 5 is stored and the next flush writes again. A failed write stores nothing, so it is
    // retried too.
    _flushedVersion = version;
    return true;
}

template <class T> T Settings::get(const std::string& key, T defaultValue) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // Types are not converted: a value stored as int32_t and read through getInt64ForKey gives the
    // default.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

void Settings::set(const std::string& key, Entry value) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto [it, inserted] = _values.try_emplace(key, value);
    if (!inserted) {
        // Setting an equal value is no change and causes no write. Variants compare by type too,
        // so an int64_t 5 replaces an int32_t 5.
        if (it->second == value) return;
        it->second = std::move(value);
    }
    ++_version;
}

bool Settings::getBoolForKey(const std::string& key, bool d) const { return get<bool>(key, d); }
int32_t Settings::getIntegerForKey(const std::string& key, int32_t d) const { return get<int32_t>(key, d); }
int64_t Settings::getInt64ForKey(const std::string& key, int64_t d) const { return get<int64_t>(key, d); }
float Settings::getFloatForKey(const std::string& key, float d) const { return get<float>(key, d); }
double Settings::getDoubleForKey(const std::string& key, double d) const { return get<double>(key, d); }
std::string Settings::getStringForKey(const std::string& key, const std::string& d) const {
    return get<std::string>(key, d);
}

// The parameter's type picks the Entry alternative, and with it the letter in the file and the
// getter that finds the value.
void Settings::setBoolForKey(const std::string& key, bool v) { set(key, v); }
void Settings::setIntegerForKey(const std::string& key, int32_t v) { set(key, v); }
void Settings::setInt64ForKey(const std::string& key, int64_t v) { set(key, v); }
void Settings::setFloatForKey(const std::string& key, float v) { set(key, v); }
void Settings::setDoubleForKey(const std::string& key, double v) { set(key, v); }
void Settings::setStringForKey(const std::string& key, const std::string& v) { set(key, v); }

void Settings::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Deleting an absent key leaves the version alone, so it causes no write.
    if (_values.erase(key)) ++_version;
}

bool Settings::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    // Tells of a value of any type, so a getter of another type can still return its default.
    return _values.count(key) != 0;
}

} // namespace engine
