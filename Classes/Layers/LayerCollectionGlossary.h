#pragma once

// The collection glossary (LayerType 341): four illustrated pages stacked into one vertical
// scroll view under a title header, each scaled to the design width, opening at the first page;
// the header's back button returns to the collection top's world-view page. No screen argument
// is read. Main thread.

#include "BaseClasses/BaseLayerMain.h"
#include "BaseClasses/TitleHeaderDelegate.h"
#include "engine/Value.h"

class TitleHeader;

namespace engine {
class ScrollView;
}

class LayerCollectionGlossary : public BaseLayerMain, public TitleHeaderDelegate {
public:
    static constexpr int SCROLL_VIEW_TAG = 1001;

    static LayerCollectionGlossary* createWithArguments(engine::ValueMap& args, SceneMain* scene);

    bool initWithArguments(engine::ValueMap& args, SceneMain* scene) override;
    void onEnterTransitionDidFinish() override;
    void didFinishTransitionLayerAnimation(bool arriving) override;
    void didFinishTransitionLayer(bool arriving) override;
    void touchedOnBackButtonForTitleHeader() override;

    void createGlossaryScrollView();
    // The scale that brings an image of that width to the design width.
    float getRefarenceSizeRate(float width) const;

    TitleHeader* getTitleHeader() const { return _titleHeader; }
    engine::ScrollView* getScrollView() const;

private:
    TitleHeader* _titleHeader = nullptr; // a child of the screen
};
