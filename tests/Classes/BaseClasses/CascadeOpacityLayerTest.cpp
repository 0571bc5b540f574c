#include <gtest/gtest.h>

#include "BaseClasses/CascadeOpacityLayer.h"
#include "EngineTest.h"
#include "engine/Sprite.h"

namespace {

class CascadeOpacityLayerTest : public bnetest::EngineTest {};

// Records the opacities it is given, to show the node's own setter is the one called.
class Watched : public engine::Node {
public:
    ENGINE_CREATE_FUNC(Watched)
    void setOpacity(uint8_t opacity) override {
        seen.push_back(opacity);
        engine::Node::setOpacity(opacity);
    }
    std::vector<uint8_t> seen;
};

} // namespace

TEST_F(CascadeOpacityLayerTest, TheOpacityReachesTheWholeDepth) {
    CascadeOpacityLayer* layer = CascadeOpacityLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getOpacity(), 255);
    engine::Node* child = engine::Node::create();
    Watched* grandchild = Watched::create();
    engine::Node* deepest = engine::Sprite::create();
    engine::Node* sibling = engine::Node::create();
    layer->addChild(child);
    layer->addChild(sibling);
    child->addChild(grandchild);
    grandchild->addChild(deepest);
    grandchild->setOpacity(40);

    layer->setOpacity(128);
    EXPECT_EQ(layer->getOpacity(), 128);
    EXPECT_EQ(layer->engine::Node::getOpacity(), 128);
    // The same absolute value everywhere, nothing multiplied.
    for (engine::Node* node : {child, static_cast<engine::Node*>(grandchild), deepest, sibling}) {
        EXPECT_EQ(node->getOpacity(), 128);
    }
    EXPECT_EQ(grandchild->seen, (std::vector<uint8_t>{40, 128}));

    // A node added afterwards keeps its own until the next call.
    engine::Node* late = engine::Node::create();
    late->setOpacity(200);
    child->addChild(late);
    EXPECT_EQ(late->getOpacity(), 200);
    layer->setOpacity(0);
    EXPECT_EQ(late->getOpacity(), 0);
    EXPECT_EQ(deepest->getOpacity(), 0);
}
