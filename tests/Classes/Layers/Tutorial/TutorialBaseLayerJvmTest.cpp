// The tutorial overlay driven by small step files: the mask and its cut-out, which touches it
// keeps and which it lets through, the arrow, the message window's layout with none, one or
// both buttons, the delay, skipping with its confirmation, and the touch gate and global menu
// it closes while shown and opens when done, its own buttons still answering meanwhile.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/Buttons/TouchableSprite.h"
#include "BaseClasses/EventControl.h"
#include "JvmTest.h"
#include "Layers/Tutorial/TutorialBaseLayer.h"
#include "Layers/Tutorial/TutorialModalWindow.h"
#include "PackFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/NodeUtils.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"

using bnetest::JavaValue;
using bnetest::StandIns;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::test::runFrames;
using Strings = std::vector<std::string>;

namespace {

constexpr const char* kVoice = "PumoMp3VoiceWrapper.";

class Owner : public TutorialDelegate {
public:
    void didFinishTutorial() override { trace += "finished "; }
    void didChangeTutorialStep(int stepIndex) override { trace += std::to_string(stepIndex) + " "; }
    std::string trace;
};

// The label of that text among the node's descendants, or null.
engine::Label* labelOf(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(node); label && label->getString() == text) return label;
    for (engine::Node* child : node->getChildren())
        if (engine::Label* found = labelOf(child, text)) return found;
    return nullptr;
}

// The window's child that carries the label of that text (a button), or null.
engine::Node* buttonOf(engine::Node* window, const std::string& text) {
    for (engine::Node* child : window->getChildren())
        if (dynamic_cast<NinePatchTouchableSprite*>(child) && labelOf(child, text)) return child;
    return nullptr;
}

class TutorialBaseLayerJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        if (HasFatalFailure()) return;
        ZVVoiceManager::getInstance()->discardAll();
        // The Java players load and play nothing here; their status is programmed.
        StandIns::fail(std::string(kVoice) + "prepare", "not loaded in this test");
        StandIns::fail(std::string(kVoice) + "play", "not played in this test");
        StandIns::answer(std::string(kVoice) + "getStatusInt", 3);
        bnetest::writePackageFiles(_package, "tutorial/");
        bnetest::writePackageFiles(_package, "common/nine_patch/");
        _scene = bnetest::startUiScene(_package);
        engine::Director* director = engine::Director::getInstance();
        const Size visible = director->getVisibleSize();
        _middle = director->getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2);
    }
    void TearDown() override {
        ZVVoiceManager::getInstance()->discardAll();
        acceptJvmOutput();
        JvmTest::TearDown();
    }

    TutorialBaseLayer* overlay(const std::string& steps) {
        std::ofstream(_package + "tutorial/json/test_steps.json") << steps;
        TutorialBaseLayer* layer = TutorialBaseLayer::createWithJson("test_steps");
        EXPECT_NE(layer, nullptr);
        if (layer) layer->setDelegate(&_owner);
        return layer;
    }
    static void tapAt(const Vec2& point) { engine::InputInjector::tap(point); }
    static void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const Rect rect = NodeUtils::worldRectOf(node);
        tapAt(Vec2(rect.getMidX(), rect.getMidY()));
    }
    static Strings voiceCodes(const char* method) {
        Strings codes;
        for (const bnetest::JavaCall& call : StandIns::calls(std::string(kVoice) + method))
            codes.push_back(call.args.empty() ? "" : std::get<std::string>(call.args[0]));
        return codes;
    }
    static std::vector<JavaValue> menuCalls() {
        std::vector<JavaValue> enables;
        for (const bnetest::JavaCall& call : StandIns::calls("AppActivity.changeEnableOfAllButtons"))
            enables.push_back(call.args.at(0));
        return enables;
    }

    engine::Scene* _scene = nullptr;
    Vec2 _middle;
    Owner _owner;
};

} // namespace

TEST_F(TutorialBaseLayerJvmTest, TheMaskDarkensAllButTheHighlightedAreaUnlessAStepHidesIt) {
    TutorialBaseLayer* layer = overlay(R"([
        {"stencil": {"rect": [-50, -40, 100, 80]}},
        {"mask": {"visible": false}},
        {"mask": {}},
        {"mask": {"visible": true}}])");
    ASSERT_NE(layer, nullptr);
    _scene->addChild(layer);
    EXPECT_EQ(layer->getOpacity(), 0) << "the overlay itself is clear";
    engine::ClippingNode* clip = layer->getClippingNode();
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.5f);
    EXPECT_EQ(layer->getMaskLayer()->getOpacity(), TutorialBaseLayer::MASK_VISIBLE_OPACITY) << "no \"mask\": shown";
    EXPECT_EQ(layer->getStencilRect(), Rect(_middle.x - 50, _middle.y - 40, 100, 80));
    EXPECT_FALSE(layer->isTouchable());

    // The stencil and its flashing frame reach 20 beyond the rectangle on each side.
    const Rect around(_middle.x - 70, _middle.y - 60, 140, 120);
    ASSERT_NE(clip->getStencil(), nullptr);
    EXPECT_EQ(clip->getStencil()->getBoundingBox(), around);
    engine::Scale9Sprite* frame = layer->getHighlightFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getBoundingBox(), around);
    EXPECT_NE(frame->getActionByTag(TutorialBaseLayer::FLASHING_ACTION_TAG), nullptr);
    runFrames(42); // 0.7 s: faded out
    EXPECT_LT(frame->getOpacity(), 10);

    const engine::LayerColor* mask = layer->getMaskLayer();
    EXPECT_EQ(mask->getParent(), clip);
    EXPECT_EQ(mask->getColor(), engine::Color3B(108, 74, 47));
    EXPECT_EQ(mask->getContentSize(), engine::Director::getInstance()->getVisibleSize());

    layer->stepNext();
    EXPECT_EQ(layer->getMaskLayer()->getOpacity(), 0);
    EXPECT_EQ(layer->getStencilRect(), Rect()) << "no \"stencil\": an empty area";
    layer->stepNext();
    EXPECT_EQ(layer->getMaskLayer()->getOpacity(), 0) << "a \"mask\" without \"visible\" changes nothing";
    layer->stepNext();
    EXPECT_EQ(layer->getMaskLayer()->getOpacity(), TutorialBaseLayer::MASK_VISIBLE_OPACITY);
    EXPECT_EQ(_owner.trace, "1 2 3 ");
}

TEST_F(TutorialBaseLayerJvmTest, TouchesOutsideAreKeptAndOnlyATouchableAreaAdvancesAndLetsThemThrough) {
    int below = 0;
    bnetest::countTouchesBelow(below);
    TutorialBaseLayer* layer = overlay(R"([
        {"stencil": {"rect": [-50, -50, 100, 100]}},
        {"stencil": {"rect": [-50, -50, 100, 100], "touchable": true}},
        {"stencil": {"rect": [100, 100, 50, 50], "touchable": true}}])");
    ASSERT_NE(layer, nullptr);
    layer->show(5);
    EXPECT_EQ(layer->getParent(), _scene);
    EXPECT_EQ(layer->getLocalZOrder(), 5);

    tapAt(Vec2(10, 10));
    tapAt(_middle);
    EXPECT_EQ(below, 0) << "an area that is not touchable keeps its touches too";
    EXPECT_EQ(layer->getCurrentStep(), 0);

    layer->stepNext();
    EXPECT_TRUE(layer->isTouchable());
    tapAt(Vec2(10, 10));
    EXPECT_EQ(below, 0);
    EXPECT_EQ(layer->getCurrentStep(), 1);
    tapAt(_middle + Vec2(45, -45));
    EXPECT_EQ(below, 1) << "the screen below takes the touch as well";
    EXPECT_EQ(layer->getCurrentStep(), 2);

    tapAt(_middle);
    EXPECT_EQ(below, 1) << "the old area no longer lets through";
    tapAt(_middle + Vec2(120, 120));
    EXPECT_EQ(below, 2);
    EXPECT_EQ(_owner.trace, "1 2 finished ");
    EXPECT_EQ(layer->getParent(), nullptr);
    runFrames(1);
}

TEST_F(TutorialBaseLayerJvmTest, TheArrowTurnsAndBouncesTheWayItsStepPoints) {
    const struct {
        const char* direct;
        TutorialBaseLayer::arrowType type;
        float rotation;
        Vec2 bounce;
    } cases[] = {
        {"up", TutorialBaseLayer::ARROW_UP, 180, Vec2(0, 20)},
        {"down", TutorialBaseLayer::ARROW_DOWN, 0, Vec2(0, -20)},
        {"left", TutorialBaseLayer::ARROW_LEFT, 90, Vec2(20, 0)},
        {"right", TutorialBaseLayer::ARROW_RIGHT, -90, Vec2(-20, 0)},
    };
    std::string steps = "[";
    for (const auto& c : cases)
        steps += std::string(R"({"arrow": {"position": [30, -40], "direct": ")") + c.direct + "\"}},";
    steps += R"({"arrow": {}}, {}])";
    TutorialBaseLayer* layer = overlay(steps);
    ASSERT_NE(layer, nullptr);
    _scene->addChild(layer);
    engine::Sprite* arrow = layer->getArrow();
    EXPECT_EQ(arrow->getLocalZOrder(), TutorialBaseLayer::ARROW_Z_ORDER);
    const Vec2 at = _middle + Vec2(30, -40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direct);
        EXPECT_TRUE(arrow->isVisible());
        EXPECT_EQ(layer->getArrowType(), c.type);
        EXPECT_FLOAT_EQ(arrow->getRotation(), c.rotation);
        EXPECT_EQ(arrow->getPosition(), at);
        runFrames(19); // the frame it starts in, and 0.3 s out
        EXPECT_NEAR(arrow->getPosition().distance(at + c.bounce), 0, 0.01);
        runFrames(18); // and back
        EXPECT_NEAR(arrow->getPosition().distance(at), 0, 0.01);
        runFrames(18);
        EXPECT_NEAR(arrow->getPosition().distance(at + c.bounce), 0, 0.01) << "again and again";
        layer->stepNext();
    }
    EXPECT_EQ(arrow->getPosition(), _middle) << "no position: the centre";
    EXPECT_EQ(layer->getArrowType(), TutorialBaseLayer::ARROW_RIGHT) << "no direction: the last one";
    EXPECT_FLOAT_EQ(arrow->getRotation(), -90);
    layer->stepNext();
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_EQ(arrow->getNumberOfRunningActions(), 0u);

    // Another value keeps the rotation, and shows the arrow all the same.
    layer->setArrowType(static_cast<TutorialBaseLayer::arrowType>(7));
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_FLOAT_EQ(arrow->getRotation(), -90);
}

TEST_F(TutorialBaseLayerJvmTest, TheWindowGrowsWithItsButtonsAndPlacesItsPartsFromItsCentre) {
    // Offsets from the centre of the finished background.
    const struct {
        const char* name;
        const char* arguments;
        float height;
        std::vector<std::pair<const char*, Vec2>> buttons;
        Vec2 label; // top-left corner
        Vec2 picture;
    } cases[] = {
        {"none",
         R"({"label": {"text": "嗨"}, "image": {"filePath": "tutorial/tutorial_voice_icon.png"}})",
         360,
         {},
         Vec2(-120, 130),
         Vec2(-220, 0)},
        {"next",
         R"({"label": {"text": "嗨"}, "nextButton": {}, "image": {"filePath": "tutorial/tutorial_voice_icon.png"}})",
         440,
         {{"繼續", Vec2(0, -130)}},
         Vec2(-120, 170),
         Vec2(-220, 40)},
        {"skip",
         R"({"label": {"text": "嗨"}, "skipButton": {}, "image": {"filePath": "tutorial/tutorial_voice_icon.png"}})",
         440,
         {{"跳過", Vec2(0, -150)}},
         Vec2(-120, 170),
         Vec2(-220, 40)},
        {"both",
         R"({"label": {"text": "嗨"}, "skipButton": {}, "nextButton": {}, "image": {"filePath": "tutorial/tutorial_voice_icon.png"}})",
         520,
         {{"跳過", Vec2(0, -190)}, {"繼續", Vec2(0, -90)}},
         Vec2(-120, 210),
         Vec2(-220, 80)},
        {"placed",
         R"({"label": {"text": "嗨", "position": [5, 6], "width": 200}, "nextButton": {"position": [10, -20]}, "image": {"filePath": "tutorial/tutorial_voice_icon.png", "position": [1, 2]}})",
         440,
         {{"繼續", Vec2(10, -20)}},
         Vec2(5, 6),
         Vec2(1, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialBaseLayer* layer = overlay(std::string(R"([{"window": )") + c.arguments + "}]");
        ASSERT_NE(layer, nullptr);
        TutorialModalWindow* window = layer->getCurrentWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getParent(), layer);
        EXPECT_EQ(window->getLocalZOrder(), 10);
        EXPECT_EQ(window->getPosition(), _middle) << "no position: the centre";
        const Rect box = window->getBackground()->getBoundingBox();
        EXPECT_EQ(box.size, Size(632, c.height));
        const Vec2 centre(box.getMidX(), box.getMidY());
        for (const auto& [text, offset] : c.buttons) {
            engine::Node* button = buttonOf(window, text);
            ASSERT_NE(button, nullptr) << text;
            EXPECT_EQ(button->getContentSize(), Size(200, 80));
            EXPECT_EQ(button->getPosition(), centre + offset) << text;
        }
        EXPECT_EQ(buttonOf(window, "繼續") != nullptr,
                  std::string(c.arguments).find("nextButton") != std::string::npos);
        engine::Label* label = labelOf(window, "嗨");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_TOP_LEFT);
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
        EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::TOP);
        EXPECT_FLOAT_EQ(label->getMaxLineWidth(), std::string(c.name) == "placed" ? 200 : 380);
        EXPECT_EQ(label->getPosition(), centre + c.label);
        bool pictured = false;
        for (engine::Node* child : window->getChildren())
            if (dynamic_cast<BaseSprite*>(child) && child->getPosition() == centre + c.picture) pictured = true;
        EXPECT_TRUE(pictured);
    }

    TutorialBaseLayer* placed = overlay(R"([{"window": {"position": [0, 200]}}])");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getCurrentWindow()->getPosition(), _middle + Vec2(0, 200));
    EXPECT_EQ(placed->getCurrentWindow()->getBackground()->getContentSize(), Size(632, 360));
}

TEST_F(TutorialBaseLayerJvmTest, ADelayHidesTheOverlayForThatLongOnTheClock) {
    TutorialBaseLayer* layer = overlay(R"([{"arrow": {}}, {"delay": 0.5}])");
    ASSERT_NE(layer, nullptr);
    _scene->addChild(layer);
    EXPECT_TRUE(layer->isVisible());
    layer->stepNext();
    EXPECT_FALSE(layer->isVisible());
    runFrames(28);
    EXPECT_FALSE(layer->isVisible());
    runFrames(3);
    EXPECT_TRUE(layer->isVisible());
}

TEST_F(TutorialBaseLayerJvmTest, ShownItClosesTheGateAndTheMenuWhileItsOwnButtonsStillAnswer) {
    TutorialBaseLayer* layer = overlay(R"([
        {"window": {"nextButton": {}, "minichara": {"charaCd": "c01", "voice": "13251"}}},
        {"window": {"nextButton": {}}}])");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(voiceCodes("<init>"), Strings{"13251"}) << "prepared when the window is built";
    EXPECT_EQ(voiceCodes("play"), Strings{"13251"}) << "and played when its step is set up";
    layer->show(3);
    EXPECT_FALSE(EventControl::touchEnabled);
    EXPECT_FALSE(EventControl::backButtonEnabled);
    EXPECT_EQ(menuCalls(), std::vector<JavaValue>{false});

    TutorialModalWindow* window = layer->getCurrentWindow();
    engine::Node* chara = nullptr;
    for (engine::Node* child : window->getChildren())
        if (dynamic_cast<TouchableSprite*>(child)) chara = child;
    ASSERT_NE(chara, nullptr);
    EXPECT_EQ(chara->getChildren().size(), 1u) << "the voice icon";
    tapNode(chara);
    EXPECT_EQ(voiceCodes("play"), (Strings{"13251", "13251"})) << "a touch on the character plays it again";

    // A touch that begins on "繼續" and ends elsewhere is no tap.
    const Rect next = NodeUtils::worldRectOf(buttonOf(window, "繼續"));
    engine::InputInjector::touchBegan(0, Vec2(next.getMidX(), next.getMidY()));
    engine::InputInjector::touchEnded(0, Vec2(10, 10));
    EXPECT_EQ(layer->getCurrentStep(), 0);

    tapNode(buttonOf(window, "繼續"));
    EXPECT_EQ(_owner.trace, "1 ");
    EXPECT_NE(layer->getCurrentWindow(), window);
    EXPECT_FALSE(EventControl::touchEnabled) << "still closed between steps";
    runFrames(1);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0) << "the old window let its voice go";
    EXPECT_EQ(voiceCodes("stop").back(), "13251");

    tapNode(buttonOf(layer->getCurrentWindow(), "繼續"));
    EXPECT_EQ(_owner.trace, "1 finished ");
    EXPECT_TRUE(EventControl::touchEnabled);
    EXPECT_TRUE(EventControl::backButtonEnabled);
    EXPECT_EQ(menuCalls(), (std::vector<JavaValue>{false, true}));
    EXPECT_EQ(layer->getParent(), nullptr);
    runFrames(1);
    EXPECT_TRUE(_scene->getChildren().empty());
}

TEST_F(TutorialBaseLayerJvmTest, SkippingAsksFirstNoRebuildsTheStepAndYesEndsTheGuide) {
    TutorialBaseLayer* layer = overlay(R"([
        {"window": {"skipButton": {"text": "真的嗎？"}, "minichara": {"charaCd": "c01", "voice": "13251"}}},
        {"window": {"skipButton": {}}}])");
    ASSERT_NE(layer, nullptr);
    layer->show(3);
    TutorialModalWindow* window = layer->getCurrentWindow();
    tapNode(buttonOf(window, "跳過"));
    TutorialModalWindow* question = layer->getCurrentWindow();
    ASSERT_NE(question, window);
    EXPECT_EQ(question->getPosition(), _middle);
    EXPECT_EQ(question->getLocalZOrder(), 10);
    EXPECT_EQ(question->getBackground()->getContentSize(), Size(632, 360));
    const Rect box = question->getBackground()->getBoundingBox();
    const Vec2 centre(box.getMidX(), box.getMidY());
    engine::Label* text = labelOf(question, "真的嗎？");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getPosition(), centre + Vec2(-280, 120));
    EXPECT_FLOAT_EQ(text->getMaxLineWidth(), 560);
    ASSERT_NE(buttonOf(question, "否"), nullptr);
    EXPECT_EQ(buttonOf(question, "否")->getPosition(), centre + Vec2(-150, -100));
    EXPECT_EQ(buttonOf(question, "是")->getPosition(), centre + Vec2(150, -100));
    runFrames(1);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0) << "the step's window went with its voice";

    tapNode(buttonOf(question, "否"));
    EXPECT_EQ(layer->getCurrentStep(), 0);
    EXPECT_NE(layer->getCurrentWindow(), question);
    ASSERT_NE(buttonOf(layer->getCurrentWindow(), "跳過"), nullptr) << "the step's window again";
    EXPECT_EQ(voiceCodes("<init>"), (Strings{"13251", "13251"}));
    EXPECT_EQ(voiceCodes("play"), (Strings{"13251", "13251"})) << "and its voice";
    EXPECT_EQ(_owner.trace, "");

    runFrames(1);
    tapNode(buttonOf(layer->getCurrentWindow(), "跳過"));
    EXPECT_NE(labelOf(layer->getCurrentWindow(), "真的嗎？"), nullptr);
    tapNode(buttonOf(layer->getCurrentWindow(), "是"));
    EXPECT_EQ(layer->getCurrentStep(), layer->getStepCount());
    EXPECT_EQ(_owner.trace, "finished ") << "no step between";
    EXPECT_TRUE(EventControl::touchEnabled);
    EXPECT_EQ(menuCalls(), (std::vector<JavaValue>{false, true}));
    EXPECT_EQ(layer->getParent(), nullptr);
    runFrames(1);
}

TEST_F(TutorialBaseLayerJvmTest, TheDefaultQuestionAndAMissingStepFile) {
    TutorialBaseLayer* layer = overlay(R"([{"window": {"skipButton": {}}}])");
    ASSERT_NE(layer, nullptr);
    _scene->addChild(layer);
    layer->openSkipModal(TutorialModalWindow::DEFAULT_SKIP_TEXT);
    EXPECT_NE(labelOf(layer->getCurrentWindow(), "確定要跳過嗎？（此說明無法再進行閱覽）"), nullptr);

    TutorialBaseLayer* empty = TutorialBaseLayer::createWithJson("no_such_steps");
    ASSERT_NE(empty, nullptr);
    empty->setDelegate(&_owner);
    EXPECT_EQ(empty->getStepCount(), 0);
    EXPECT_EQ(empty->getCurrentWindow(), nullptr);
    EXPECT_FALSE(empty->getArrow()->isVisible());
    empty->show(1);
    empty->stepNext();
    EXPECT_EQ(_owner.trace, "finished ") << "the first advance ends it";
    EXPECT_EQ(empty->getParent(), nullptr);
    EXPECT_TRUE(EventControl::touchEnabled);
    runFrames(1);
}

TEST_F(TutorialBaseLayerJvmTest, AnAreaCanBeTakenFromANodeOnScreen) {
    TutorialBaseLayer* layer = overlay("[{}]");
    ASSERT_NE(layer, nullptr);
    _scene->addChild(layer);
    engine::Node* parent = bnetest::makeNode(Size(300, 300), Vec2::ZERO, Vec2(40, 50));
    engine::Node* target = bnetest::makeNode(Size(60, 40), Vec2::ANCHOR_MIDDLE, Vec2(100, 100), 2);
    parent->addChild(target);
    _scene->addChild(parent);
    const Rect world(40 + 100 - 60, 50 + 100 - 40, 120, 80);
    EXPECT_EQ(layer->makeAbsoluteRect(target), world) << "without a main screen: the world";
    layer->setStencilRectByNode(target);
    EXPECT_EQ(layer->getStencilRect(), world);
    layer->setStencilRectByNodeOriginAndSize(target, Size(10, 20));
    EXPECT_EQ(layer->getStencilRect(), Rect(world.origin, Size(10, 20)));
}
