#pragma once

// The collection world map (LayerType 337): three map images side by side in a sideways scroll
// view with arrows, and over them a button for each of the 13 areas of the story world; an
// area opens a popup with its name, picture and description and switches the music to its
// theme. The header's back button returns to the collection top's world-view page. No screen
// argument is read. Main thread.

#include <string>

#include "BaseClasses/BaseLayerMain.h"
#include "BaseClasses/TitleHeaderDelegate.h"
#include "engine/Value.h"

class CustomScrollView;
class TNXButton;
class TitleHeader;

class LayerCollectionMap : public BaseLayerMain, public TitleHeaderDelegate {
public:
    static constexpr int AREA_COUNT = 13;
    static constexpr const char* SPOT_SHEET = "collection/map/collection_map_object_atlas.plist";

    struct Area {
        const char* name;
        const char* description;
        const char* button;
        const char* detailImage;
        float x, y; // design point on the map
        int music;
    };
    // By index, the index being the area button's tag.
    static const Area AREAS[AREA_COUNT];

    static LayerCollectionMap* createWithArguments(engine::ValueMap& args, SceneMain* scene);

    bool initWithArguments(engine::ValueMap& args, SceneMain* scene) override;
    void onEnterTransitionDidFinish() override;
    void didFinishTransitionLayerAnimation(bool arriving) override;
    void didFinishTransitionLayer(bool arriving) override;
    void touchedOnBackButtonForTitleHeader() override;

    void createMapScrollView();
    // The sideways view over the three images prefix + i + suffix (i = 1 to 3), each scaled to the
    // band between a header of that height and the global menu and put side by side into the
    // container, opened 1 / divisor of the way in (at the full working height) and kept within
    // the images, with arrows. imageScale becomes the last image's scale.
    static CustomScrollView* createPanorama(const std::string& prefix, const std::string& suffix, float divisor,
                                            float headerHeight, engine::Node* container, float& imageScale);
    engine::Node* createTouchPossibleArea();
    TNXButton* createBaseAreaButton(const std::string& frameName, const engine::Size& point, int tag);
    void touchedOnArea(engine::Ref* sender);
    // The screen height over the design height.
    float getAdjustmentRate() const;

    TitleHeader* getTitleHeader() const { return _titleHeader; }
    CustomScrollView* getScrollView() const { return _scrollView; }
    engine::Node* getAreaNode() const { return _areaNode; }
    float getImageScale() const { return _imageScale; }

private:
    TitleHeader* _titleHeader = nullptr;     // a child of the screen
    CustomScrollView* _scrollView = nullptr; // a child of the screen
    engine::Node* _areaNode = nullptr;       // in the scroll view's container
    float _imageScale = 0;
};
