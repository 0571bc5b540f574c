#pragma once

// The overlay that covers the current screen while a server request or a resource download
// runs. SceneMain shows at most one, at z-order 20000 with tag 4, and removes it when the work
// is over. Types 1 and 2 show a small looping animation; type 3 introduces the characters on
// swipeable pages (a tap plays the character's voice), with a progress bar drawn every frame
// from the counts it is given, a notice on tall screens and a continue button that hands
// control back through NextSceneButtonDelegate. Main thread, but for setProgress.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "BaseClasses/BaseLayer.h"
#include "Layers/NextSceneButtonDelegate.h"
#include "UtilClasses/VoiceHandleList.h"
#include "UtilClasses/ZVVoiceDelegate.h"
#include "engine/Geometry.h"

class BaseLabel;
class TNXButton;
class WebViewDelegate;

namespace engine {
class Node;
class Scale9Sprite;
class Sprite;
} // namespace engine

class LayerLoading : public BaseLayer, public ZVVoiceDelegate {
public:
    enum LoadingType : int {
        LOADING_TYPE_SIMPLE = 1,
        LOADING_TYPE_NORMAL = 2,
        LOADING_TYPE_CHARACTER_INTRODUCTION = 3,
    };

    static constexpr int PAGE_COUNT = 5;
    static constexpr int CHARACTER_BUTTON_TAG = 100;
    static constexpr int TOUCH_LAYER_Z_ORDER = 30000;
    static constexpr float BAR_INSET = 35;
    static constexpr float BGM_TURN_UP_VOLUME = 0.5f;
    static constexpr const char* NOTICE_TEXT = "檔案更新與下載需要花費一些時間，\n請在網路狀況良好的環境下進行。";

    static LayerLoading* create(const engine::Size& size, LoadingType type);
    ~LayerLoading() override;

    void onEnterTransitionDidFinish() override;
    void update(float dt) override;
    virtual bool init(const engine::Size& size, LoadingType type);

    LoadingType getLoadingType() const { return _loadingType; }
    const engine::Size& getSize() const { return _size; }

    // No web view is ever attached to the overlay, so these have nothing to act on.
    void hideWebView(bool flag) { (void)flag; }
    void setWebViewDelegate(WebViewDelegate* delegate) { (void)delegate; }

    // The progress label is shown; once hideProgress has run, later counts are kept but never
    // drawn. Under the overlay's mutex; setProgress comes from any thread.
    void showProgress(bool withDetail);
    void hideProgress();
    void setProgress(int current, int total);
    // Asked to show the progress, and not finished.
    bool isProgressShown() const;
    bool isProgressFinished() const;
    // The last counts given.
    std::pair<double, double> getProgress() const;

    void setNextSceneButtonDelegate(NextSceneButtonDelegate* delegate) { _nextSceneButtonDelegate = delegate; }
    // The continue button becomes visible and touchable.
    void showNextSceneButton();

    void voicePlayerDidFinishPlaying(ZVVoicePlayer* player) override;

    // The character of the page: 0 is the page of all characters.
    static int getCharacterIdForLoading(int page);
    static std::string getVoiceCodeForLoading(int page);
    // The visible height against the 1314 points the layouts are drawn for.
    static float getAspectRate();

    // What the type 3 overlay is made of, for those who look at it (null before it is built).
    BaseLabel* getProgressLabel() const { return _progressLabel; }
    engine::Sprite* getBarFrame() const { return _barFrame; }
    engine::Sprite* getBarLeft() const { return _barLeft; }
    engine::Sprite* getBarRight() const { return _barRight; }
    engine::Scale9Sprite* getBarMiddle() const { return _barMiddle; }
    TNXButton* getNextSceneButton() const { return _nextSceneButton; }
    const engine::Rect& getCharacterButtonRect() const { return _characterButtonRect; }

private:
    using BaseLayer::init;

    void showLoadingSimple(const engine::Size& size);
    void showLoadingNormal(const engine::Size& size);
    void showLoadingCharacterIntroduction(const engine::Size& size);
    void createLoadingBar(engine::Node* container);
    void createNotice(engine::Node* container);
    void createNextSceneButton(engine::Node* container);
    std::vector<engine::Node*> createContentsList(int count);
    engine::Node* createCharacterPageNode(int page, int characterId);
    engine::Node* createAllCharacterPageNode(int page);
    void addListeners();
    void _playCharacterVoice(int page);
    void _onNextSceneButtonTouched();

    mutable std::mutex _mutex;
    engine::Size _size;
    LoadingType _loadingType = LOADING_TYPE_SIMPLE;
    BaseLabel* _progressLabel = nullptr; // children, through the node tree
    engine::Sprite* _barFrame = nullptr;
    bool _isLeftShown = false;
    bool _isRightShown = false;
    engine::Sprite* _barLeft = nullptr;
    engine::Sprite* _barRight = nullptr;
    engine::Scale9Sprite* _barMiddle = nullptr;
    float _barInset = -1;
    TNXButton* _nextSceneButton = nullptr;
    double _current = 0;
    double _total = 1;
    NextSceneButtonDelegate* _nextSceneButtonDelegate = nullptr; // not owned
    engine::Vec2 _pageViewPosition;
    engine::Rect _characterButtonRect;
    engine::Size _pageSize;
    bool _isProgressFinished = false;
    bool _isProgressShown = false;
    float _extraHeight = -1;
    // The character voices this overlay prepared; they stop reporting when it goes.
    VoiceHandleList _voices;
};
