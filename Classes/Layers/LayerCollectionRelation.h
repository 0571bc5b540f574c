#pragma once

// The collection relation chart (LayerType 339): three chart images side by side in a sideways
// scroll view with arrows, and over them an icon for each of the 14 characters; an icon opens a
// popup with the character's picture and switches the music to the character's group theme.
// The header's back button returns to the collection top's world-view page. No screen argument
// is read. Main thread.

#include <string>

#include "BaseClasses/BaseLayerMain.h"
#include "BaseClasses/TitleHeaderDelegate.h"
#include "engine/Value.h"

class CustomScrollView;
class TNXButton;
class TitleHeader;

class LayerCollectionRelation : public BaseLayerMain, public TitleHeaderDelegate {
public:
    static constexpr int CHARACTER_COUNT = 14;
    static constexpr const char* SPOT_SHEET = "collection/relation/collection_relation_atlas.plist";

    struct Character {
        int number; // the button's tag
        float x, y; // design point on the chart
        int music;
    };
    // In the order the buttons are made: a later one is drawn over an earlier one.
    static const Character CHARACTERS[CHARACTER_COUNT];

    static LayerCollectionRelation* createWithArguments(engine::ValueMap& args, SceneMain* scene);

    bool initWithArguments(engine::ValueMap& args, SceneMain* scene) override;
    void onEnterTransitionDidFinish() override;
    void didFinishTransitionLayerAnimation(bool arriving) override;
    void didFinishTransitionLayer(bool arriving) override;
    void touchedOnBackButtonForTitleHeader() override;

    void createRelationDiagram();
    engine::Node* createTouchCharacterButton();
    TNXButton* createBaseCharacterButton(const std::string& frameName, const engine::Size& point, int tag);
    void touchedOnCharacterButton(engine::Ref* sender);
    // The popup picture of character n (1 to 14); "" for any other number.
    static std::string getCharacterResumeImagePath(int number);
    // The screen height over the design height.
    float getAdjustmentRate() const;
    float getRefarenceSizeRate(float width) const;

    TitleHeader* getTitleHeader() const { return _titleHeader; }
    CustomScrollView* getScrollView() const { return _scrollView; }
    engine::Node* getCharacterNode() const { return _characterNode; }
    float getImageScale() const { return _imageScale; }

private:
    TitleHeader* _titleHeader = nullptr;     // a child of the screen
    CustomScrollView* _scrollView = nullptr; // a child of the screen
    engine::Node* _characterNode = nullptr;  // in the scroll view's container
    float _imageScale = 0;
};
