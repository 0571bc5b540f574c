#include "WebTimer.h"

#include <cstdint>
#include <map>

#include "WebViewAndroidManager.h"

namespace {

struct Entry {
    WebTimerDelegate* delegate;
    uint64_t generation; // tells a timer set again inside its own expiry from the one that expired
};

struct Table {
    std::map<std::string, Entry> entries;
    uint64_t nextGeneration = 1;
};

// Never destroyed: screens may cancel their timers while the process ends.
Table& table() {
    static auto* t = new Table;
    return *t;
}

} // namespace

void WebTimer::setTimer(const std::string& key, int milliseconds, WebTimerDelegate* delegate) {
    WebViewAndroidManager::setWebTimer(key, milliseconds);
    Table& t = table();
    t.entries[key] = Entry{delegate, t.nextGeneration++};
}

void WebTimer::cancelTimer(const std::string& key) {
    WebViewAndroidManager::cancelWebTimer(key);
    table().entries.erase(key);
}

void WebTimer::timeout(const std::string& key) {
    Table& t = table();
    auto it = t.entries.find(key);
    if (it == t.entries.end()) return;
    const Entry expired = it->second;
    if (expired.delegate) expired.delegate->timeoutWebTimer(key);
    // The call may have cancelled the timer or set it again.
    it = t.entries.find(key);
    if (it != t.entries.end() && it->second.generation == expired.generation) t.entries.erase(it);
}
