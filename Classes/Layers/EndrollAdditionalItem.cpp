/*
 * Wraps a ready-made node as a roll item that takes the node's size, keeps it centred and passes
 * its own opacity and colour on to it.
 */
#include "EndrollAdditionalItem.h"

EndrollAdditionalItem* EndrollAdditionalItem::create(engine::Node* node, bool isFreeze) {
    return engine::createAutoreleased<EndrollAdditionalItem>(node, isFreeze);
}

bool EndrollAdditionalItem::init(engine::Node* node, bool isFreeze) {
    if (!node || !engine::Node::init()) return false;
    setIsFreezeItem(isFreeze);
    setContentSize(node->getContentSize());
    node->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    node->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(node);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}
