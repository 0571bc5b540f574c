#pragma once
// A SceneMain whose screen factory makes screens that write down every hook they hear, with
// the frame it came in, into the scene's log; one LayerType (kNoScreen) makes no screen.

#include <cstdint>
#include <string>
#include <vector>

#include "BaseClasses/BaseLayerMain.h"
#include "Layers/SceneMain.h"
#include "engine/Value.h"

namespace bnetest {

struct HookCall {
    int type;         // the LayerType of the screen that heard it
    std::string hook; // "willStart(true)", "didFinishAnim(false)", "didFinish(true)", "back", ...
    uint64_t frame;   // the director's frame count then

    // "<type> <hook>"
    std::string text() const { return std::to_string(type) + " " + hook; }
};

class RecordingScene;

class RecordingScreen : public BaseLayerMain {
public:
    static RecordingScreen* create(RecordingScene* scene, engine::ValueMap& args);

    void transitionLayerAnimationWillStart(bool arriving) override;
    void didFinishTransitionLayerAnimation(bool arriving) override;
    void didFinishTransitionLayer(bool arriving) override;
    void onBackReleased() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground(double secondsAway) override;
    // Writes "progress(<done>/<total>) overlay <LoadingType or 0>", then moves the scene's bar.
    void didDownloadProgress(int done, int total) override;

private:
    void _record(const std::string& hook);
    RecordingScene* _recordingScene = nullptr;
};

class RecordingScene : public SceneMain {
public:
    static constexpr int kNoScreen = 777;

    static RecordingScene* create(int type, const engine::ValueMap& args = {});
    BaseLayerMain* createMainLayer(BaseLayerMain::LayerType type, engine::ValueMap& args) override;

    // Every hook heard, oldest first.
    std::vector<HookCall> log;
    // The texts of the hooks heard since index `from`.
    std::vector<std::string> texts(size_t from = 0) const;
    // Screens made by the factory, in order (not retained).
    std::vector<RecordingScreen*> made;
};

} // namespace bnetest
