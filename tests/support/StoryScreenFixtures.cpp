/*
 * Runs a story screen in a game scene while the test plays the Java voice side. The files and
 * holdStoryVoices have to be in place before openStory, whose replaceLayer call reaches
 * StoryScreenScene::createMainLayer, where the new screen is noted in stories. openStory then runs
 * the loop until a voice fetch is recorded, and answerStoryVoices replies to that fetch with the
 * id found in its record. The recorded Java calls are thus the link between opening a story and
 * answering it.
 */
#include "StoryScreenFixtures.h"

#include "Layers/ScriptAreaLayer.h"
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "GameServerTest.h"
#include "JavaThreadCall.h"
#include "Manifest.h"
#include "StandIns.h"
#include "StoryFixtures.h"
#include "TempDir.h"
#include "UiFixtures.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "Values.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

namespace bnetest::story {

RecordingStoryScreen* RecordingStoryScreen::create(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<RecordingStoryScreen>(
        [&](RecordingStoryScreen* screen) { return screen->initWithArguments(args, scene); });
}

void RecordingStoryScreen::showChoiceLayer() {
    // Noted before the base method runs, so the id is that of the scene where the choice opened,
    // whatever the base does next.
    choices.push_back(getCurrentSceneID());
    LayerStoryV2::showChoiceLayer();
}

void RecordingStoryScreen::ticketEndFlow() {
    // Counted first, so the end is on record before the base flow acts on it.
    ++ticketEnds;
    LayerStoryV2::ticketEndFlow();
}

StoryScreenScene* StoryScreenScene::create(int type) {
    return engine::createAutoreleasedBy<StoryScreenScene>(
        [&](StoryScreenScene* scene) { return scene->initWithLayerType(type, {}); });
}

BaseLayerMain* StoryScreenScene::createMainLayer(BaseLayerMain::LayerType type, engine::ValueMap& args) {
    if (type != LayerStoryV2::LAYER_TYPE) return RecordingScene::createMainLayer(type, args);
    RecordingStoryScreen* story = RecordingStoryScreen::create(args, this);
    if (!story) return nullptr;
    // The story type does not pass through RecordingScene::createMainLayer, so type, tag and
    // z-order are set here. A screen that could not be made returns null above and is not noted in
    // stories.
    story->setLayerType(type);
    story->setTag(TAG_MAIN_LAYER);
    story->setLocalZOrder(Z_ORDER_MAIN_LAYER);
    stories.push_back(story);
    return story;
}

void setVisibleSize(float width, float height) {
    auto* director = engine::Director::getInstance();
    // Frame and design size are equal, so the scale is 1 and one design point is one frame pixel.
    director->setFrameSize(width, height);
    director->setDesignResolutionSize(width, height, engine::ResolutionPolicy::EXACT_FIT);
}

void writeStoryScreenFiles(const std::string& package, const std::string& writable,
                           std::initializer_list<int> chapters) {
    writeUiPackage(package);
    writePicture(package, ScriptAreaLayer::TEXT_WINDOW_IMAGE, kWindowWidth, kWindowHeight);
    writePicture(package, ScriptAreaLayer::NAME_WINDOW_IMAGE, 200, 60);
    writePicture(package, LayerStoryV2::DISPLAY_OFF_BUTTON_IMAGE, 80, 40);
    // Databases left open by earlier work are closed before a new one is created.
    DBHelper::closeAllDatabases();
    ResourceDBHelper::createDatabase();
    engine::ValueVector listed;
    // With the default {3} the list holds one entry, chapter_id 3 with an empty chapter_list. It
    // is stored under both "story" and "otherstory", so a chapter is listed for either kind.
    for (int chapter : chapters)
        listed.push_back(values::M({{"chapter_id", values::i(chapter)}, {"chapter_list", values::V({})}}));
    writeFile(writable + ResourceDownloadClient::VERSION_FILE_NAME,
              encryptManifest(values::map({{"story", engine::Value(listed)}, {"otherstory", engine::Value(listed)}})));
    // File lookups remembered from before these writes could otherwise hide the new files.
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

engine::ValueMap storyArguments(int chapter, int ticket, int type, bool willLoadHistory,
                                const std::string& callbackUrl) {
    engine::ValueMap args{{LayerStoryV2::KEY_CHAPTER_ID, engine::Value(chapter)},
                          {LayerStoryV2::KEY_TICKET_ID, engine::Value(ticket)},
                          {LayerStoryV2::KEY_STORY_TYPE, engine::Value(type)}};
    // The optional keys are left out rather than set to false or "", so a story opened without
    // them sees no such key.
    if (willLoadHistory) args[LayerStoryV2::KEY_WILL_LOAD_HISTORY] = engine::Value(true);
    if (!callbackUrl.empty()) args[LayerStoryV2::KEY_CALLBACK_URL] = engine::Value(callbackUrl);
    return args;
}

std::string textScene(int id, int next, const std::string& text, const std::string& extra) {
    // The text goes between the quotes as it is: a quote or line break in it must already be
    // written as a JSON escape.
    return scene(id, next, {}, R"("story_text": ")" + text + "\"" + (extra.empty() ? "" : ", " + extra));
}

namespace {
constexpr const char* kFetch = "PumoMp3VoiceWrapper.fetchMultipleFiles";
} // namespace

// The failing calls do no work of their own but are still recorded, which openStory relies on to
// see the fetch. Call this before openStory, since the screen may ask for its voices as soon as it
// is made.
void holdStoryVoices() {
    StandIns::fail(kFetch, "the test answers");
    StandIns::fail("PumoMp3VoiceWrapper.prepare", "the test reports");
    StandIns::fail("PumoMp3VoiceWrapper.play", "the test reports");
    StandIns::answer("PumoMp3VoiceWrapper.getStatusInt", 2);
}

RecordingStoryScreen* openStory(StoryScreenScene* scene, const engine::ValueMap& args) {
    // Both counts are taken before the switch, so fetches and screens of an earlier story are not
    // mistaken for this one's.
    const size_t fetches = StandIns::calls(kFetch).size();
    const size_t made = scene->stories.size();
    scene->replaceLayer(LayerStoryV2::LAYER_TYPE, args, false, SceneMain::TRANSITION_NONE);
    // A chapter may come over the wire first.
    EXPECT_TRUE(runUntilAnswered([&] { return StandIns::calls(kFetch).size() > fetches; }, 10));
    // A timeout only marks the test as failed, and the screen is still returned if one was made.
    // Without the comparison, back() could hand out the screen of an earlier call.
    return scene->stories.size() > made ? scene->stories.back() : nullptr;
}

void answerStoryVoices(bool ok) {
    auto calls = StandIns::calls(kFetch);
    // A failed assertion leaves only this function; the calling test runs on.
    ASSERT_FALSE(calls.empty());
    // The second argument of the recorded fetch is its id. Handing it back ties the answer to the
    // latest fetch, not to an older one.
    const int64_t id = std::get<int64_t>(calls.back().args[1]);
    auto call = JavaThreadCall::start("voice-fetch", "org/brivel/nativeengine/voice/ZvVoicePlayerDelegate",
                                      "onDownloadFinishedNative", {id, ok});
    // The Java thread is finished before any frame runs, so work it passed to the main thread is
    // already waiting for the two frames below.
    call.wait();
    EXPECT_EQ(call.error(), "");
    engine::test::runFrames(2);
}

} // namespace bnetest::story
