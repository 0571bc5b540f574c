// The tutorial master, read by the tutorial model manager: for every first-access type 0 to 42
// the model is the entry under the type's key (the character as an integer, every line in order)
// or the empty one for a type without a key or a key the file lacks. A manager made while the
// file was missing reads it at its first lookup and answers as one made with it. Every entry of
// the file, under any key, also goes through the model's own reading.

#include <cstdio>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Models/TutorialModel.h"
#include "Models/TutorialModelManager.h"
#include "Sandbox.h"
#include "UtilClasses/JsonUtils.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using engine::Value;
using engine::ValueMap;
using Type = UserConfig::TutorialFirstAccessType;

namespace {

constexpr int kLastType = 42;

void setUp() {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Sandbox::get();
    engine::Director::getInstance();
}

std::string masterPath() { return bnefuzz::Sandbox::get().writable() + TutorialModelManager::MASTER_FILE; }

struct Expected {
    int charaId = 0;
    std::vector<std::string> lines;
};

Expected expectedOf(const ValueMap& entry) {
    Expected expected;
    expected.charaId = entry.at("chara_id").asInt();
    for (const Value& element : entry.at("introduction_list").asValueVector())
        expected.lines.push_back(element.asValueMap().at("introduction").asString());
    return expected;
}

void checkModel(const TutorialModel* model, const Expected& expected) {
    FUZZ_CHECK(model != nullptr);
    FUZZ_CHECK(model->getCharaID() == expected.charaId);
    FUZZ_CHECK(model->getIntroduction() == expected.lines);
}

} // namespace

BNE_FUZZ_TARGET(tutorial_master, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    const std::string body(reinterpret_cast<const char*>(data), size);
    engine::FileUtils* files = engine::FileUtils::getInstance();

    std::remove(masterPath().c_str());
    files->purgeCachedEntries();
    TutorialModelManager* early = TutorialModelManager::create();
    FUZZ_CHECK(early != nullptr);
    early->retain();

    bnefuzz::writeFile(masterPath(), body);
    files->purgeCachedEntries();
    TutorialModelManager* manager = TutorialModelManager::create();
    FUZZ_CHECK(manager != nullptr);
    const ValueMap master = JsonUtils::getMapFromJsonString(body);

    for (int type = 0; type <= kLastType; ++type) {
        const std::string key = TutorialModelManager::getIntroductionKey(static_cast<Type>(type));
        const bool keyless = type == 0 || type == 9 || (type >= 22 && type <= 24) || type == 36 || type == 37 ||
                             type == 40 || type == kLastType;
        FUZZ_CHECK(key.empty() == keyless);
        const Expected expected = key.empty() ? Expected() : expectedOf(master.at(key).asValueMap());
        checkModel(manager->getModelByType(static_cast<Type>(type)), expected);
        // The early manager reads the file at its first lookup; once is enough to see it.
        if (type == 1 || type == 41) checkModel(early->getModelByType(static_cast<Type>(type)), expected);
    }
    for (const auto& [key, entry] : master) {
        TutorialModel* model = TutorialModel::create();
        FUZZ_CHECK(model != nullptr);
        model->setDataFromMap(entry.asValueMap());
        checkModel(model, expectedOf(entry.asValueMap()));
    }

    early->release();
    engine::AutoreleasePool::getInstance()->clear();
}
