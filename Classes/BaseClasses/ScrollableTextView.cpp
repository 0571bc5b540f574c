#include "ScrollableTextView.h"

#include <algorithm>

#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/CustomScrollView.h"
#include "UtilClasses/FontUtils.h"

ScrollableTextView* ScrollableTextView::create(const std::string& text, engine::Rect rect, int fontSize) {
    auto* view = new (std::nothrow) ScrollableTextView();
    if (view && view->init(text, rect, fontSize)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

ScrollableTextView* ScrollableTextView::create(const std::string& text, engine::Rect rect, int fontSize,
                                               engine::Color3B color) {
    auto* view = new (std::nothrow) ScrollableTextView();
    if (view && view->init(text, rect, fontSize, color)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool ScrollableTextView::init(const std::string& text, engine::Rect rect, int fontSize) {
    return init(text, rect, fontSize, FontUtils::getFontColor3B(FontUtils::DARK_BROWN));
}

bool ScrollableTextView::init(const std::string& text, engine::Rect rect, int fontSize, engine::Color3B color) {
    if (!engine::Node::init()) return false;
    setContentSize(rect.size);
    setPosition(rect.origin);

    _label = BaseLabel::createWithTTF(FontUtils::getConfig(fontSize, FontUtils::REGULAR), text,
                                      engine::TextHAlignment::LEFT, 0);
    if (!_label) return false;
    _label->setTextColor(engine::Color4B(color.r, color.g, color.b, 255));
    _label->setAnchorPoint(engine::Vec2::ZERO);
    _label->setWidth(rect.size.width - WRAP_MARGIN);
    // Measured before the scroll view makes the label its container and sizes it.
    const float labelHeight = _label->getContentSize().height;

    // As tall as the text, so that a text longer than the rectangle scrolls.
    const engine::Size content(rect.size.width, std::max(rect.size.height, labelHeight));
    CustomScrollView* scroll = CustomScrollView::create(rect.size, content, _label, false);
    if (!scroll) return false;
    scroll->setIgnoreAnchorPointForPosition(false);
    scroll->addGradient(CustomScrollView::GRADIENT_VERTICAL);
    scroll->setAnchorPoint(engine::Vec2::ZERO);
    scroll->setPosition(0, 0);
    // The first lines at the top edge.
    scroll->getScrollowView()->setContentOffset(engine::Vec2(0, rect.size.height - labelHeight), false);
    // A text that fits has nothing to scroll; a touch would pull it down into the offset range.
    if (labelHeight <= rect.size.height) scroll->getScrollowView()->setTouchEnabled(false);
    addChild(scroll);
    return true;
}
