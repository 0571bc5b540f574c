/*
 * Does small geometry and label work on engine nodes. Label making and lookup are tied together by
 * one tag, while the geometry methods work from the anchor and the bounding box, which includes
 * the node's own scale.
 */
#include "NodeUtils.h"

#include "Coord.h"
#include "FontUtils.h"
#include "Print.h"

void NodeUtils::convertAnchorPointToCenter(engine::Node* node) {
    if (!node) return;
    const engine::Vec2 anchor = node->getAnchorPoint();
    const engine::Vec2 position = node->getPosition();
    const engine::Size size = node->getBoundingBox().size;
    node->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // Moves the position by as much as the anchor moved. With width 100, anchor x 0 and position x
    // 20, the shift is 100 * -0.5 = -50, so x becomes 70, the middle of 20 to 120.
    node->setPosition(position - engine::Vec2(size.width * (anchor.x - 0.5f), size.height * (anchor.y - 0.5f)));
}

void NodeUtils::addCenterLabel(engine::Node* node, int fontSize, const std::string& text, const engine::Color4B& color,
                               bool) {
    if (!node) return;
    engine::Label* label = engine::Label::createWithTTF(FontUtils::getConfig(fontSize, FontUtils::REGULAR), text,
                                                        engine::TextHAlignment::CENTER);
    if (!label) {
        Print::error("%s / ラベルを作れませんでした / %s", __PRETTY_FUNCTION__, text.c_str());
        return;
    }
    label->setTextColor(color);
    label->setPosition(Coord::centerOf(node->getBoundingBox().size));
    label->setTag(CENTER_LABEL_TAG);
    node->addChild(label);
}

engine::Label* NodeUtils::getCenterLabel(engine::Node* node) {
    if (!node) return nullptr;
    // Null both when no child has the tag and when the tagged child is not a label.
    return dynamic_cast<engine::Label*>(node->getChildByTag(CENTER_LABEL_TAG));
}

engine::Rect NodeUtils::worldRectOf(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    // A node without a parent has its position taken as world coordinates already.
    const engine::Vec2 anchorInWorld = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    const engine::Size size = node->getBoundingBox().size;
    const engine::Vec2 anchor = node->getAnchorPoint();
    return engine::Rect(anchorInWorld - engine::Vec2(size.width * anchor.x, size.height * anchor.y), size);
}
