// A tutorial step file, read by the tutorial overlay: its steps are the file's elements, the
// first one set up at once. The overlay is shown, and then, step after step, the skip question
// opened and cancelled (the step set up again), the frames of a bounded time run (a "delay"
// shows the overlay again once it has passed) and the next step taken; the owner hears of each
// new step and of the end once, and the end opens the touch gate again. The first byte: bit 0
// answers the skip question of the last step with "是" instead of advancing, bits 1 to 3 the
// quarter seconds each step stays.

#include <algorithm>
#include <string>

#include "BaseClasses/EventControl.h"
#include "FuzzTarget.h"
#include "Layers/Tutorial/TutorialBaseLayer.h"
#include "Layers/Tutorial/TutorialModalWindow.h"
#include "Pictures.h"
#include "Sandbox.h"
#include "UtilClasses/JsonUtils.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

namespace {

constexpr const char* kName = "fuzz_steps";
constexpr float kStep = 0.25f;
// Steps walked; a longer file is skipped from there.
constexpr int kMaxSteps = 64;

void setUp() {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    const bnefuzz::Sandbox& sandbox = bnefuzz::Sandbox::get();
    bnefuzz::writeFile(sandbox.package() + "fonts/HMXG3.ttf", "font");
    for (const char* picture :
         {TutorialBaseLayer::STENCIL_IMAGE, TutorialBaseLayer::HIGHLIGHT_IMAGE, TutorialBaseLayer::ARROW_IMAGE,
          TutorialModalWindow::BACKGROUND_IMAGE, TutorialModalWindow::BUTTON_IMAGE,
          TutorialModalWindow::VOICE_ICON_IMAGE, "tutorial/minichara/minichara_c01.png", "tutorial/picture.png"})
        bnefuzz::writeFile(sandbox.writable() + picture, bnefuzz::pngPicture(48, 48));
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRunningScene()) {
        director->runWithScene(engine::Scene::create());
        director->mainLoop(kStep);
    }
}

class Owner : public TutorialDelegate {
public:
    void didFinishTutorial() override { ++finished; }
    void didChangeTutorialStep(int stepIndex) override {
        FUZZ_CHECK(stepIndex == lastStep + 1);
        lastStep = stepIndex;
    }
    int finished = 0;
    int lastStep = 0;
};

} // namespace

BNE_FUZZ_TARGET(tutorial_step, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Input input(data, size);
    const uint8_t flags = input.byte();
    const std::string body = input.rest();
    bnefuzz::writeFile(bnefuzz::Sandbox::get().writable() + engine::format(TutorialBaseLayer::STEP_FILE_FORMAT, kName),
                       body);
    engine::Director* director = engine::Director::getInstance();
    const int frames = (flags >> 1 & 7) + 1;

    TutorialBaseLayer* overlay = TutorialBaseLayer::createWithJson(kName);
    FUZZ_CHECK(overlay != nullptr);
    FUZZ_CHECK(overlay->getStepCount() == static_cast<int>(JsonUtils::getVectorFromJsonString(body).size()));
    FUZZ_CHECK(overlay->getCurrentStep() == 0);
    overlay->retain();
    Owner owner;
    overlay->setDelegate(&owner);
    overlay->show(100);
    FUZZ_CHECK(!EventControl::touchEnabled);

    const int count = overlay->getStepCount();
    const int walked = std::min(count, kMaxSteps);
    for (int step = 0; step < walked && owner.finished == 0; ++step) {
        FUZZ_CHECK(overlay->getCurrentStep() == step);
        overlay->openSkipModal("確定要跳過嗎？");
        FUZZ_CHECK(overlay->getCurrentWindow() != nullptr);
        overlay->onCancelSkip();
        FUZZ_CHECK(overlay->getCurrentStep() == step);
        for (int frame = 0; frame < frames; ++frame) director->mainLoop(kStep);
        if (step == walked - 1 && (flags & 1 || walked < count)) {
            overlay->openSkipModal("");
            overlay->onEnterSkip();
        } else {
            overlay->stepNext();
        }
    }
    // A file without steps ends at the first advance.
    if (count == 0) overlay->stepNext();
    FUZZ_CHECK(owner.finished == 1);
    FUZZ_CHECK(owner.lastStep == std::max(0, std::min(walked - 1, count - 1)));
    FUZZ_CHECK(EventControl::touchEnabled && EventControl::backButtonEnabled);
    director->mainLoop(kStep);
    FUZZ_CHECK(overlay->getParent() == nullptr);

    overlay->release();
    engine::AutoreleasePool::getInstance()->clear();
    director->getTextureCache()->removeUnusedTextures();
}
