// The read history the story model keeps as text, read back by the history popup: any stored
// text parses into at most one entry per "<>" piece, "%NAME%" read as the nickname. Entries
// written as the story model writes them ("speaker:voice:text<>", the voice and the speaker
// left out when empty) read back as written, as long as no part holds ":", "<>" or "%NAME%"
// and the text is not empty (a scene without text is never written).
// Input: the stored text with its length first, then entries: speaker, voice code and text,
// each with its length first.

#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Layers/PopupHistory.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "Sandbox.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace {

constexpr const char* kNickname = "小雪";
constexpr size_t kMaxStored = 0xFFFF;
constexpr size_t kMaxEntries = 64;

void setUp() {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Sandbox::get();
    engine::Director::getInstance();
    ModelManager::getInstance()->getUserModel()->saveStatus(engine::ValueMap{{"nickname", engine::Value(kNickname)}});
}

struct Entry {
    std::string speaker, voice, text;
};

bool plain(const std::string& part) {
    return part.find(':') == std::string::npos && part.find("<>") == std::string::npos &&
           part.find("%NAME%") == std::string::npos;
}

bool writable(const Entry& entry) {
    return plain(entry.speaker) && plain(entry.voice) && plain(entry.text) && !entry.text.empty();
}

std::string written(const Entry& entry) {
    std::string line;
    if (!entry.speaker.empty()) {
        line = entry.speaker + ":";
        if (!entry.voice.empty()) line += entry.voice + ":";
    }
    return line + entry.text + "<>";
}

size_t pieces(const std::string& text) {
    size_t count = 1;
    for (size_t at = text.find("<>"); at != std::string::npos; at = text.find("<>", at + 2)) ++count;
    return count;
}

} // namespace

BNE_FUZZ_TARGET(read_history, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Input input(data, size);
    const std::string stored = input.bytes(kMaxStored);

    const engine::RefVector<SceneHistoryModel*> any = PopupHistory::getSceneHistoryModel(stored);
    FUZZ_CHECK(any.size() <= pieces(stored));
    for (const SceneHistoryModel* entry : any) FUZZ_CHECK(entry->getText().find("%NAME%") == std::string::npos);

    std::vector<Entry> entries;
    std::string history;
    while (input.remaining() > 0 && entries.size() < kMaxEntries) {
        Entry entry{input.bytes(32), input.bytes(16), input.bytes(64)};
        if (entry.speaker.empty()) entry.voice.clear();
        if (!writable(entry)) continue;
        history += written(entry);
        entries.push_back(entry);
    }
    const engine::RefVector<SceneHistoryModel*> read = PopupHistory::getSceneHistoryModel(history);
    FUZZ_CHECK(read.size() == entries.size());
    for (size_t i = 0; i < read.size(); ++i) {
        FUZZ_CHECK(read.at(i)->getSpeaker() == entries[i].speaker);
        FUZZ_CHECK(read.at(i)->getVoiceCode() == entries[i].voice);
        FUZZ_CHECK(read.at(i)->getText() == entries[i].text);
    }
    engine::AutoreleasePool::getInstance()->clear();
}
