#pragma once
// The engine's key-value settings store. Typed values under string keys, kept in memory and
// written to one file by flush. The file lives outside the writable path, so clearing the
// caches never touches it. Every flush writes a temporary file, syncs it and renames it over
// the old one: a crash leaves the old or the new settings, never a torn file. Internally
// locked: the Java side calls it from its own threads, and its setters never wait for a flush
// writing to the disk.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>

namespace engine {

class Settings {
public:
    static Settings* getInstance();
    // Flushes pending changes and drops the instance (the next getInstance reads the file again).
    static void destroyInstance();
    // Drops the instance without writing what is pending, as a killed process leaves its file.
    static void discardInstance();

    // Where the file lives: $BNE_SETTINGS_FILE, else <data root>/shared_prefs/settings.prefs.
    // Must be set before the first getInstance to take effect.
    static void setFilePath(const std::string& path);
    static std::string getFilePath();

    // A key stored under another type reads as the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue = 0) const;
    int64_t getInt64ForKey(const std::string& key, int64_t defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int32_t value);
    void setInt64ForKey(const std::string& key, int64_t value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    bool hasKey(const std::string& key) const;

    // Writes the file when something changed since the last flush; false when writing failed
    // (the old file is then still in place and the changes stay pending). What it writes is
    // the values as they were when it began; flushes from several threads write in turn.
    bool flush();

private:
    using Entry = std::variant<bool, int32_t, int64_t, float, double, std::string>;

    explicit Settings(std::string path);
    void load();
    template <class T> T get(const std::string& key, T defaultValue) const;
    void set(const std::string& key, Entry value);
    // The file's text for the values; _mutex held.
    std::string serialize() const;

    const std::string _path;
    std::mutex _flushMutex; // taken before _mutex
    mutable std::mutex _mutex;
    std::unordered_map<std::string, Entry> _values;
    uint64_t _version = 0;        // counts the changes
    uint64_t _flushedVersion = 0; // the version the file holds
};

} // namespace engine
