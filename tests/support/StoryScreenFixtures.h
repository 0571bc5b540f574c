#pragma once
// The story screen in a running game scene: a screen that writes down the choices and ticket
// ends it reaches, a scene whose LayerType 150 is that screen, and the files a story needs
// (the UI pictures, an empty resource manifest, tickets) written by the test.

#include <initializer_list>
#include <string>
#include <vector>

#include "Layers/LayerStoryV2.h"
#include "SceneFixtures.h"
#include "engine/Value.h"

namespace bnetest::story {

class RecordingStoryScreen : public LayerStoryV2 {
public:
    static RecordingStoryScreen* create(engine::ValueMap& args, SceneMain* scene);
    void showChoiceLayer() override;
    void ticketEndFlow() override;
    // The scene ids at which choices opened, and the number of ticket ends.
    std::vector<int> choices;
    int ticketEnds = 0;
};

class StoryScreenScene : public RecordingScene {
public:
    static StoryScreenScene* create(int type);
    BaseLayerMain* createMainLayer(BaseLayerMain::LayerType type, engine::ValueMap& args) override;
    // Story screens made, in order (not retained).
    std::vector<RecordingStoryScreen*> stories;
};

// The window the story text window shows, in points.
inline constexpr int kWindowWidth = 640;
inline constexpr int kWindowHeight = 300;

// A visible size of width x height design points.
void setVisibleSize(float width, float height);
// The UI toolkit's package files, the story window pictures, and a manifest that lists the
// chapters without archives, so their download finds nothing to fetch.
void writeStoryScreenFiles(const std::string& package, const std::string& writable,
                           std::initializer_list<int> chapters = {3});
// The story arguments.
engine::ValueMap storyArguments(int chapter, int ticket, int type, bool willLoadHistory,
                                const std::string& callbackUrl = "");
// "story_text": text (and extra keys, "\"key\": value, ...").
std::string textScene(int id, int next, const std::string& text, const std::string& extra = "");

// With the Java stand-ins (JvmTest): voice players that neither load nor play by themselves,
// and a voice fetch the test answers (answerStoryVoices).
void holdStoryVoices();
// Switches the scene to a story screen of the arguments at once; waits until the screen asks
// for its voices. Null when no story screen was made.
RecordingStoryScreen* openStory(StoryScreenScene* scene, const engine::ValueMap& args);
// The Java side's answer to the latest voice fetch, from a thread of its own, then two frames.
void answerStoryVoices(bool ok);

} // namespace bnetest::story
