#pragma once
// The collection screens in a test: a scene whose factory makes the real collection screens
// (336 to 341) and recording screens for every other type, the header pictures they lay out
// against, and a visible size of the test's choice.

#include <string>
#include <utility>
#include <vector>

#include "SceneFixtures.h"
#include "engine/Value.h"

namespace bnetest {

// The header template's height, written by writeCollectionHeader.
inline constexpr float kCollectionHeaderHeight = 170;

class CollectionScene : public RecordingScene {
public:
    static CollectionScene* create(int type, const engine::ValueMap& args = {});
    BaseLayerMain* createMainLayer(BaseLayerMain::LayerType type, engine::ValueMap& args) override;

    // Every screen asked of the factory, with its arguments, oldest first.
    std::vector<std::pair<int, engine::ValueMap>> requested;
};

// The title header's pictures (its template 750 x kCollectionHeaderHeight) under packageRoot.
void writeCollectionHeader(const std::string& packageRoot);
// A visible size of 750 x height (the screens' working height is 20 less).
void setVisibleHeight(float height);
// The scene run as the running scene, its first screen of the type arrived.
CollectionScene* runCollectionScene(int type, const engine::ValueMap& args = {});
// Runs frames until the scene's current type is the one asked and its switch has settled.
bool settledOn(CollectionScene* scene, int type);
// The arguments the factory was given for the last screen of that type; empty when none.
engine::ValueMap argumentsOf(const CollectionScene* scene, int type);

} // namespace bnetest
