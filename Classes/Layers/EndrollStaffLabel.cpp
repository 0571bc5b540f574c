/*
 * Lays out a role and a name side by side on one node, whose size and anchor are computed from the
 * two measured texts. Both labels are therefore made before the size is set, and the size is set
 * before the name is placed against the right edge.
 */
#include "EndrollStaffLabel.h"

#include "UtilClasses/FontUtils.h"

namespace {

constexpr double kPostScale = 0.6;
constexpr double kPostRaise = 0.45;

} // namespace

EndrollStaffLabel* EndrollStaffLabel::create(EndrollStaffModel* model, int fontSize, float space) {
    return engine::createAutoreleased<EndrollStaffLabel>(model, fontSize, space);
}

EndrollStaffLabel::~EndrollStaffLabel() {
    if (_model) _model->release();
}

bool EndrollStaffLabel::init(EndrollStaffModel* model, int fontSize, float space) {
    if (!model || !engine::Node::init()) return false;
    // Retained before the old one is released, so passing the same model again cannot free it.
    model->retain();
    if (_model) _model->release();
    _model = model;

    const int postSize = static_cast<int>(fontSize * kPostScale);
    _postLabel =
        BaseLabel::createWithTTF(FontUtils::getConfig(postSize), model->getPost(), engine::TextHAlignment::LEFT, 0);
    _nameLabel =
        BaseLabel::createWithTTF(FontUtils::getConfig(fontSize), model->getName(), engine::TextHAlignment::LEFT, 0);
    const engine::Size post = _postLabel ? _postLabel->getContentSize() : engine::Size::ZERO;
    const engine::Size name = _nameLabel ? _nameLabel->getContentSize() : engine::Size::ZERO;
    setContentSize(engine::Size(post.width + space + name.width, name.height));
    const engine::Size size = getContentSize();
    if (_postLabel) {
        _postLabel->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        _postLabel->setPosition(0, static_cast<float>(fontSize * kPostRaise));
        addChild(_postLabel);
    }
    if (_nameLabel) {
        _nameLabel->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_RIGHT);
        _nameLabel->setPosition(size.width, 0);
        addChild(_nameLabel);
    }
    // With a role 60 wide, a gap of 20 and a name 100 wide, the anchor is 70 / 180, about 0.39.
    // The check avoids dividing by a zero width.
    if (size.width > 0) setAnchorPoint(engine::Vec2((post.width + space / 2) / size.width, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// The labels sit at fixed heights from the bottom, so the added room is above them.
void EndrollStaffLabel::setMarginTop(float margin) {
    setContentSize(engine::Size(getContentSize().width, getContentSize().height + margin));
}
