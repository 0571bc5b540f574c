/*
 * Gathers the game's general helpers: files and folders, AES, device facts, text and time
 * formatting, platform actions and cache clearing. Much of it forwards to UtilityAndroid,
 * ExternalServiceManager or the engine, adding checks, logging or a change of buffer ownership on
 * the way. The state held here is the cached install identifier, shared between threads behind a
 * mutex. Clearing the cache is the one sequence with a strict order: databases are closed, files
 * removed, databases rebuilt and then closed again.
 */
#include "CommonUtility.h"

#include "BaseClasses/Popup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "FontUtils.h"
#include "Print.h"
#include "StrUtils.h"
#include "UtilityAndroid.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

// ---- Paths and files ----

std::string CommonUtility::getWritablePath() { return engine::FileUtils::getInstance()->getWritablePath(); }

// An entry named "gui" counts whether it is a plain file or a folder.
bool CommonUtility::isDownloadGUI() {
    auto* files = engine::FileUtils::getInstance();
    return files->isFileExist("gui") || files->isDirectoryExist("gui");
}

namespace {

// The caller passes its own signature, so the log names the public overload that failed and not
// this helper.
bool writeFile(const char* bytes, size_t length, const std::string& path, const char* function) {
    if (!engine::FileUtils::getInstance()->writeDataToFile(bytes, length, path)) {
        Print::error("%s / ファイルを書き込めませんでした / %s", function, path.c_str());
        return false;
    }
    return true;
}

} // namespace

bool CommonUtility::writeFileInDirectory(const std::vector<char>* bytes, const std::string& fileName,
                                         const std::string& directory) {
    if (!bytes) {
        Print::error("%s / 書き込むデータがありません / %s%s", __PRETTY_FUNCTION__, directory.c_str(),
                     fileName.c_str());
        return false;
    }
    // The two parts are joined as they stand, so the directory must end in "/": "a/" and "b" give
    // "a/b", while "a" and "b" give "ab".
    return writeFile(bytes->data(), bytes->size(), directory + fileName, __PRETTY_FUNCTION__);
}

bool CommonUtility::writeFileInDirectory(const char* bytes, int length, const std::string& fileName,
                                         const std::string& directory) {
    // A null pointer is accepted with length 0, which asks for an empty file. Negative lengths
    // must stop here, because the cast to size_t below would turn -1 into a huge count.
    if (length < 0 || (!bytes && length > 0)) {
        Print::error("%s / 書き込むデータがありません / %s%s", __PRETTY_FUNCTION__, directory.c_str(),
                     fileName.c_str());
        return false;
    }
    return writeFile(bytes, static_cast<size_t>(length), directory + fileName, __PRETTY_FUNCTION__);
}

// Makes one level only: mkdir fails when the parent is missing. A directory that already exists
// counts as success and keeps the mode it has.
bool CommonUtility::createDirectory(const char* path) {
    if (!path || !*path) return false;
    if (::mkdir(path, 0700) == 0) {
        // Exactly 0700 whatever the umask, which is left as it is: the process is threaded.
        ::chmod(path, 0700);
        return true;
    }
    struct stat st;
    // errno is tested first, before stat can overwrite it. stat follows links, so a link to a
    // directory passes, while a plain file of that name gives false.
    return errno == EEXIST && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Empties the folder but keeps the folder itself. False means it could not be opened; entries that
// fail to go do not change the result. The path is taken by value because a slash may be appended
// to it.
bool CommonUtility::deleteFileInDirectory(std::string directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        // Once fdopendir succeeds the descriptor belongs to dir, and closedir closes it. It is
        // closed by hand only when open worked and fdopendir did not.
        if (fd >= 0) ::close(fd);
        Print::error("%s / ディレクトリを開けませんでした / %s", __PRETTY_FUNCTION__, directory.c_str());
        return false;
    }
    // Names first: removing entries while the listing runs may make it skip some.
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    // removeDirectory needs a full path, so the separator is made sure of once, before the loop.
    if (directory.empty() || directory.back() != '/') directory += '/';
    // Entries are looked at through the open folder, so a folder renamed or linked meanwhile
    // cannot redirect the removal; a link is removed as a link.
    for (const std::string& name : names) {
        struct stat st;
        // An entry that has vanished since the listing is skipped, and the rest are still handled.
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            engine::FileUtils::getInstance()->removeDirectory(directory + name);
        } else {
            ::unlinkat(fd, name.c_str(), 0);
        }
    }
    ::closedir(dir);
    return true;
}

// unlink does not remove directories, and a missing file gives false as well.
bool CommonUtility::deleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// "a/b.png" gives "b.png", a path without a slash comes back whole, and "a/" gives an empty name.
std::string CommonUtility::getFileNameFromPath(const std::string& path) {
    size_t pos = path.rfind('/');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

// Despite the name, the bytes are copied unchanged. On success the caller owns the buffer and
// releases it with std::free; outSize is the input size, without the extra byte. Both output
// pointers must be valid.
bool CommonUtility::decode(const unsigned char* bytes, unsigned size, unsigned char** out, unsigned* outSize) {
    *out = nullptr;
    *outSize = 0;
    // One byte more, so that an empty input still gets a buffer of its own; counted in size_t,
    // where it cannot wrap round to a zero-byte buffer.
    auto* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) + 1));
    // On this path the outputs keep the null and zero set above, so a caller has nothing to free.
    if (!buffer) {
        Print::error("static bool CommonUtility::decode(const unsigned char*, unsigned int, unsigned char**, "
                     "unsigned int*) / メモリの確保に失敗しました");
        return false;
    }
    // memcpy must not be given a null pointer even for zero bytes, so an empty input skips it.
    if (size) std::memcpy(buffer, bytes, size);
    *out = buffer;
    *outSize = size;
    return true;
}

// ---- AES and random text ----

#include "ExternalServiceManager.h"

int CommonUtility::encryptByAES(const std::string& key, const std::string& iv, int length, const char* data,
                                char*& out) {
    return ExternalServiceManager::getEncryptByAES(key, iv, length, data, out);
}

// The return value is the length of the plain bytes, and the buffer left in out is the caller's to
// release with std::free, as BaseImage::initWithImageFile does.
int CommonUtility::decryptByAES(const std::string& key, const std::string& iv, int length, const char* data,
                                char*& out) {
    return ExternalServiceManager::getDecryptByAES(key, iv, length, data, out);
}

int CommonUtility::encryptToBase64ByAES(const std::string& key, const std::string& iv, int length, const char* data,
                                        char*& out) {
    return ExternalServiceManager::getEncryptToBase64ByAES(key, iv, length, data, out);
}

int CommonUtility::decryptFromBase64ByAES(const std::string& key, const std::string& iv, int length, const char* data,
                                          char*& out) {
    return ExternalServiceManager::getDecryptFromBase64ByAES(key, iv, length, data, out);
}

std::string CommonUtility::getRandomString(int n) {
    char* text = ExternalServiceManager::createRandomString(n);
    if (!text) return {};
    // Copied before the C buffer is freed, so callers of this wrapper own no raw memory. A null
    // buffer has already become an empty string.
    std::string result(text);
    std::free(text);
    return result;
}

// ---- Device and application facts ----

namespace {

// The install identifier is also asked for on the Java side's threads (web page loads), which
// may still call in while the process exits: never destroyed.
struct UuidCache {
    // Guards uuid: each read and write of it below happens with this held.
    std::mutex mutex;
    // Empty means not known yet, which makes the next getUUID ask the Java side.
    std::string uuid;
};

UuidCache& uuidCache() {
    static auto* cache = new UuidCache;
    return *cache;
}

// The identifier speaks for the player's account: the log shows only its start.
std::string masked(const std::string& uuid) { return uuid.substr(0, 4) + (uuid.size() > 4 ? "…" : ""); }

} // namespace

// Looks in the cache, asks the Java side on a miss, then locks again to store the answer. Two
// threads may both ask at the same time, but they return the same stored value.
std::string CommonUtility::getUUID() {
    UuidCache& cache = uuidCache();
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (!cache.uuid.empty()) return cache.uuid;
    }
    // Asked outside the lock: the Java side may take its time.
    std::string uuid = UtilityAndroid::getUUID();
    std::lock_guard<std::mutex> lock(cache.mutex);
    // Checked again because another thread may have filled the cache while this one was asking.
    // The value already there wins, so an identifier given to setUUID meanwhile is not overwritten
    // by the older answer.
    if (cache.uuid.empty()) {
        cache.uuid = uuid;
        Print::log("%s / UUID : %s", __PRETTY_FUNCTION__, masked(cache.uuid).c_str());
    }
    return cache.uuid;
}

// Replaces the cached value unconditionally and does not pass it to the Java side. Setting an
// empty string has the effect of resetCacheUUID.
void CommonUtility::setUUID(const std::string& uuid) {
    UuidCache& cache = uuidCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.uuid = uuid;
    Print::log("%s / UUID : %s", __PRETTY_FUNCTION__, masked(cache.uuid).c_str());
}

void CommonUtility::resetCacheUUID() {
    UuidCache& cache = uuidCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.uuid.clear();
}

std::string CommonUtility::getFixedUUID() { return ""; }

std::string CommonUtility::getRerarDID() { return UtilityAndroid::getRerarDID(); }

std::string CommonUtility::getAdvertisingID() { return ""; }

std::string CommonUtility::getAppVersion() { return UtilityAndroid::getAppVersion(); }

std::string CommonUtility::getPlatform() { return "Google"; }

std::string CommonUtility::getDeviceName() { return UtilityAndroid::getDeviceName(); }

std::string CommonUtility::getOSVersion() { return engine::format("%d", UtilityAndroid::getOSVersion()); }

std::string CommonUtility::getApiUrl() {
    std::string url = UtilityAndroid::getApiUrl();
    Print::log("%s / APIURL = %s", __PRETTY_FUNCTION__, url.c_str());
    return url;
}

std::string CommonUtility::getWebUrl() {
    std::string url = UtilityAndroid::getWebUrl();
    Print::log("%s / WEBURL = %s", __PRETTY_FUNCTION__, url.c_str());
    return url;
}

std::string CommonUtility::getCachePath() { return UtilityAndroid::getCachePath(); }

bool CommonUtility::isAvailableSize(int bytes) {
    const long long freeSize = UtilityAndroid::getFreeSize();
    Print::log("%s / 端末の空き容量: %lld", __PRETTY_FUNCTION__, freeSize);
    // Compared as long long, so free space beyond the range of int is not cut down. Exactly enough
    // space counts as available.
    return freeSize >= static_cast<long long>(bytes);
}

// ---- Text, colour and time ----

std::vector<std::string> CommonUtility::split(const std::string& text, const std::string& separator, int limit) {
    // Empty pieces are dropped: "a,,b" split at "," gives "a" and "b". An empty separator yields
    // the whole text as one piece, or nothing for an empty text.
    std::vector<std::string> pieces;
    if (separator.empty()) {
        if (!text.empty()) pieces.push_back(text);
        return pieces;
    }
    // Compared unsigned, so a negative limit other than -1 never stops the splitting either.
    const auto most = static_cast<unsigned>(limit);
    size_t from = 0;
    for (size_t pos; (pos = text.find(separator, from)) != std::string::npos; from = pos + separator.size()) {
        // The limit counts pieces cut off before the remainder, so up to limit + 1 come back:
        // "a,b,c" with limit 1 gives "a" and "b,c". With limit 0 the text stays whole.
        if (limit != -1 && pieces.size() >= most) break;
        if (pos > from) pieces.push_back(text.substr(from, pos - from));
    }
    if (from < text.size()) pieces.push_back(text.substr(from));
    return pieces;
}

std::string CommonUtility::getReplaceString(const std::string& text, const std::string& search,
                                            const std::string& replacement) {
    // The replacement works in place, so it is done on a copy and the caller's text stays
    // untouched.
    std::string out = text;
    StrUtils::ReplaceStringInPlace(out, search, replacement);
    return out;
}

std::string CommonUtility::encode(const std::string& text) { return UtilityAndroid::encode(text); }

engine::Color4B CommonUtility::getColor4B(const std::string& text) {
    if (text.empty()) return FontUtils::getFontColor(FontUtils::LIGHT_BROWN);
    // Start at zero so that a channel convertRGB leaves unwritten is 0 and not an indeterminate
    // value.
    int red = 0, green = 0, blue = 0;
    StrUtils::convertRGB(text, &red, &green, &blue);
    return engine::Color4B(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue), 255);
}

// Both bounds are inclusive, and an end of 0 means no upper bound: value 6 from start 1 passes
// with end 0 but fails with end 5.
bool CommonUtility::isAvailable(int value, int start, int end) { return start <= value && (end == 0 || value <= end); }

namespace {

std::tm localTime(long time) {
    std::tm fields{};
    const std::time_t t = static_cast<std::time_t>(time);
    // The reentrant form fills this function's own struct; localtime would share one static buffer
    // between threads.
    localtime_r(&t, &fields);
    return fields;
}

} // namespace

// Compares calendar days in the device's time zone, not a span of 24 hours: 23:59 and 00:01 two
// minutes later are different days.
bool CommonUtility::isSameDay(long time1, long time2) {
    const std::tm a = localTime(time1);
    const std::tm b = localTime(time2);
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

std::string CommonUtility::getDateFromTimestamp(long time, DateFormat format, long baseTime) {
    static const char* const kWeekdays[] = {"(日)", "(月)", "(火)", "(水)", "(木)", "(金)", "(土)"};
    const std::tm t = localTime(time);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted before printing.
    const int year = t.tm_year + 1900;
    const int month = t.tm_mon + 1;
    const int day = t.tm_mday;
    // A range test on the enum, so the three "ago" formats must stay next to each other, with
    // SECONDS_AGO first and HOURS_AGO last. The other formats ignore baseTime.
    if (format >= SECONDS_AGO && format <= HOURS_AGO && baseTime == 0) {
        // The engine's assertion text, without its abort: a missing base time is a caller's slip.
        engine::emitLine(engine::LogSink::Assert, engine::ANDROID_LOG_FATAL, "assert", "targetTime err");
        return "";
    }
    const long difference = time - baseTime;
    switch (format) {
    case DATE_DOT: return engine::format("%d.%d.%d", year, month, day);
    case DATE_SLASH: return engine::format("%d/%d/%d", year, month, day);
    case MONTH_DAY: return engine::format("%d/%d", month, day);
    case MONTH_DAY_TIME: return engine::format("%d/%d %d:%02d", month, day, t.tm_hour, t.tm_min);
    case MONTH_DAY_WEEK_TIME:
        return engine::format("%d/%d%s %d:%02d", month, day, kWeekdays[t.tm_wday % 7], t.tm_hour, t.tm_min);
    case DATE_TIME: return engine::format("%d/%d/%d %d:%02d", year, month, day, t.tm_hour, t.tm_min);
    // Zero-padded to fixed widths: 5 March 2024, 7:08 gives "202403050708". With four-digit years,
    // such texts sort in the order of the local times they show.
    case DIGITS: return engine::format("%04d%02d%02d%02d%02d", year, month, day, t.tm_hour, t.tm_min);
    case SECONDS_AGO: return engine::format("%d秒前", static_cast<int>(difference));
    // Integer division drops the remainder: a difference of 119 seconds shows 1 minute, and 3599
    // seconds in the next format shows 0 hours.
    case MINUTES_AGO: return engine::format("%d分前", static_cast<int>(difference / 60));
    case HOURS_AGO: return engine::format("%d小時前", static_cast<int>(difference / 3600));
    }
    // Reached only by a format value that none of the cases names.
    return "";
}

// Shows the largest units only: 3725 gives 1 hour and 2 minutes with the 5 seconds dropped, 125
// gives 2 minutes, and 45 gives 45 seconds.
std::string CommonUtility::convertTimeFromInt(int seconds) {
    const int hours = seconds / 3600;
    const int minutes = seconds % 3600 / 60;
    if (hours > 0) return engine::format("%d小時%d分", hours, minutes);
    if (minutes > 0) return engine::format("%d分", minutes);
    return engine::format("%d秒", seconds % 60);
}

int CommonUtility::getClientTime() { return static_cast<int>(std::time(nullptr)); }

// ---- Platform actions and the log ----

void CommonUtility::openURLWithBrowser(const std::string& url) { UtilityAndroid::openURLWithBrowser(url); }

void CommonUtility::copyToClipboard(const std::string& text) {
    UtilityAndroid::copyToClipboard(text);
    // The text is already on the clipboard here, so a prompt that cannot be created costs only the
    // notice.
    if (Popup* prompt = Popup::createPrompt("已被複製到剪貼板")) prompt->show();
}

void CommonUtility::showAppListView() { UtilityAndroid::showAppListView(); }

void CommonUtility::setCookie(const std::map<std::string, std::string>& cookies, const std::string& domain,
                              const std::string& path) {
    UtilityAndroid::setCookie(cookies, domain, path);
}

void CommonUtility::hideNavigationBar() { UtilityAndroid::hideNavigationBar(); }

void CommonUtility::finishPrologue() { UtilityAndroid::finishPrologue(); }

void CommonUtility::log(const char* text) {
    // Passed as an argument to "%s", so a percent sign in the text is not read as a format. Null
    // logs an empty line.
    engine::androidLog(engine::ANDROID_LOG_DEBUG, "NativeEngine", "%s", text ? text : "");
}

// The three colour values are ignored; the text is logged like any other.
void CommonUtility::logColor(int, int, int, const char* text) { log(text); }

// ---- Cache clearing ----

#include "DBHelper.h"
#include "ModelDataBase.h"
#include "ResourceDBHelper.h"

void CommonUtility::clearCache() {
    // Closed before their files go, so that no statement lands in a removed file.
    ModelDataBase::deleteDatabase();
    ResourceDBHelper::deleteDatabase();
    // Removes what lies in the writable folder but not the folder itself. The result is not
    // checked, so the databases are reset even when the folder could not be opened.
    deleteFileInDirectory(getWritablePath());
    ModelDataBase::resetDatabase();
    ResourceDBHelper::resetDatabase();
    // Closed, the fresh databases are whole in their files, without -wal and -shm beside them;
    // the next use opens them again.
    DBHelper::closeAllDatabases();
}

// Resets the model database alone; the resource database and the files in the writable folder
// stay, unlike in clearCache.
void CommonUtility::clearApiCache() { ModelDataBase::resetDatabase(); }
