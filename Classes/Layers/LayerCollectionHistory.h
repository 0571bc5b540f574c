#pragma once

// The collection history (LayerType 338): three illustrated pages stacked into one vertical
// scroll view, each scaled to the design width, with a back button of its own that returns to
// the collection top's world-view page. No screen argument is read. Main thread.

#include <string>
#include <vector>

#include "BaseClasses/BaseLayerMain.h"
#include "engine/Value.h"

class TNXButton;

namespace engine {
class ScrollView;
}

class LayerCollectionHistory : public BaseLayerMain {
public:
    static constexpr int SCROLL_VIEW_TAG = 1001;

    static LayerCollectionHistory* createWithArguments(engine::ValueMap& args, SceneMain* scene);

    bool initWithArguments(engine::ValueMap& args, SceneMain* scene) override;
    void onEnterTransitionDidFinish() override;
    void didFinishTransitionLayerAnimation(bool arriving) override;
    void didFinishTransitionLayer(bool arriving) override;

    void createHistoryScrollView();
    // The images, in order, put into the container from its bottom up, each scaled to the design
    // width and touching the one below; returns the height they take.
    static float stackImages(engine::Node* container, const std::vector<std::string>& paths);
    // The scale that brings an image of that width to the design width.
    float getRefarenceSizeRate(float width) const;
    void touchedOnBackButton(engine::Ref* sender);

    TNXButton* getBackButton() const { return _backButton; }
    engine::ScrollView* getScrollView() const;

private:
    TNXButton* _backButton = nullptr; // a child of the screen
};
