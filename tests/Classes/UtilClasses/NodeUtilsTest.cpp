#include <gtest/gtest.h>

#include <cstdio>

#include "EngineTest.h"
#include "UtilClasses/NodeUtils.h"
#include "engine/Label.h"
#include "engine/Node.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

class NodeUtilsTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writeFile(_package + "fonts/HMXG3.ttf", "font");
    }
};

} // namespace

TEST_F(NodeUtilsTest, AnchorMovesToTheMiddleWhileTheNodeStaysWhereItIsDrawn) {
    struct Case {
        Size size;
        Vec2 anchor, position;
        float scale;
        Vec2 moved;
    };
    const Case cases[] = {
        {{100, 40}, {0, 0}, {10, 10}, 1, {60, 30}},
        {{100, 40}, {0.5f, 0.5f}, {10, 10}, 1, {10, 10}},
        {{100, 40}, {1, 1}, {200, 100}, 2, {100, 60}},
        {{100, 40}, {0, 1}, {0, 0}, 0.5f, {25, -10}},
    };
    for (const auto& c : cases) {
        engine::Node* n = bnetest::makeNode(c.size, c.anchor, c.position, c.scale);
        const Rect drawn = n->getBoundingBox();
        NodeUtils::convertAnchorPointToCenter(n);
        EXPECT_EQ(n->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
        EXPECT_EQ(n->getPosition(), c.moved);
        EXPECT_EQ(n->getBoundingBox(), drawn);
    }
    NodeUtils::convertAnchorPointToCenter(nullptr);
}

TEST_F(NodeUtilsTest, CenterLabelIsAddedAndFound) {
    engine::Node* button = bnetest::makeNode({200, 80}, {0.5f, 0.5f}, {300, 300}, 1.5f);
    EXPECT_EQ(NodeUtils::getCenterLabel(button), nullptr);

    NodeUtils::addCenterLabel(button, 24, "購入する", engine::Color4B(4, 191, 208, 255), false);
    engine::Label* label = NodeUtils::getCenterLabel(button);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), button);
    EXPECT_EQ(label->getTag(), 100);
    EXPECT_EQ(label->getString(), "購入する");
    EXPECT_EQ(label->getTextColor(), engine::Color4B(4, 191, 208, 255));
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/HMXG3.ttf");
    EXPECT_EQ(label->getTTFConfig().fontSize, 24);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getMaxLineWidth(), 0);
    // Centred on the bounding box, which the scale enlarges.
    EXPECT_EQ(label->getPosition(), Vec2(150, 60));

    // The flag selects nothing.
    engine::Node* other = bnetest::makeNode({200, 80}, {0.5f, 0.5f}, {0, 0}, 1.5f);
    NodeUtils::addCenterLabel(other, 24, "購入する", engine::Color4B(4, 191, 208, 255), true);
    ASSERT_NE(NodeUtils::getCenterLabel(other), nullptr);
    EXPECT_EQ(NodeUtils::getCenterLabel(other)->getTTFConfig().fontFilePath, "fonts/HMXG3.ttf");
    EXPECT_EQ(NodeUtils::getCenterLabel(other)->getPosition(), label->getPosition());
}

TEST_F(NodeUtilsTest, ATag100ChildOfAnotherKindIsNoLabel) {
    engine::Node* parent = bnetest::makeNode({10, 10}, {0, 0}, {0, 0});
    engine::Node* child = engine::Node::create();
    child->setTag(100);
    parent->addChild(child);
    EXPECT_EQ(NodeUtils::getCenterLabel(parent), nullptr);
    EXPECT_EQ(NodeUtils::getCenterLabel(nullptr), nullptr);
    NodeUtils::addCenterLabel(nullptr, 20, "x", engine::Color4B::BLACK, false);
}

TEST_F(NodeUtilsTest, WithoutTheFontNothingIsAdded) {
    std::remove((_package + "fonts/HMXG3.ttf").c_str());
    engine::Node* parent = bnetest::makeNode({10, 10}, {0, 0}, {0, 0});
    NodeUtils::addCenterLabel(parent, 20, "x", engine::Color4B::BLACK, false);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}
