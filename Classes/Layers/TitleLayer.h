#pragma once

// The visible title of the top screen: version line, logo, a blinking start button, the
// cache-clear button and the player's ID line, over a full-screen tap that starts the game.
// Every tap goes to the delegate. Main thread.

#include <string>

#include "Layers/TitleLayerDelegate.h"
#include "engine/Layer.h"

class TNXButton;

namespace engine {
class EventListenerTouchOneByOne;
}

class TitleLayer : public engine::Layer {
public:
    static constexpr const char* ATLAS_PLIST = "top/top_atlas.plist";
    static constexpr const char* ATLAS_IMAGE = "top/top_atlas.png";
    static constexpr float FADE_IN_SECONDS = 0.5f;

    static TitleLayer* create(const std::string& friendSearchCode, bool hideControls, TitleLayerDelegate* delegate);

    ~TitleLayer() override;

    using engine::Layer::init;
    virtual bool init(const std::string& friendSearchCode, bool hideControls, TitleLayerDelegate* delegate);

    // Every button that exists, and the full-screen tap.
    void enableButtons(bool enabled);

    TNXButton* getStartButton() const { return _startButton; }
    TNXButton* getHandoffButton() const { return _handoffButton; }
    TNXButton* getCacheClearButton() const { return _cacheClearButton; }
    TNXButton* getContactButton() const { return _contactButton; }

private:
    engine::Node* _createUiLayer(const std::string& friendSearchCode, bool hideControls);
    TNXButton* _createButton(const std::string& frameName, void (TitleLayerDelegate::*tap)(engine::Ref*));

    TNXButton* _startButton = nullptr; // children of the content layer (hand-over and contact: held)
    TNXButton* _handoffButton = nullptr;
    TNXButton* _cacheClearButton = nullptr;
    TNXButton* _contactButton = nullptr;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr; // registered, not owned
    TitleLayerDelegate* _delegate = nullptr;                      // not owned
};
