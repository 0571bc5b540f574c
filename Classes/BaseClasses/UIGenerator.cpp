/*
 * Turns a layout map into a tree of nodes. init reads the arguments and then renders the local
 * file or asks for the layout server's version; updateLayoutInfo renders again when it is given a
 * layout. Each rendering sets up the generator itself, then creates the parts in list order,
 * attaching a part before placing it because fractional positions refer to its parent. The
 * changeable sizes, placeholders, popup flag and target node are shared by these steps and decide
 * where parts go and how large they are.
 */
#include "UIGenerator.h"

#include "BaseClasses/ASyncSprite.h"
#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/ButtonToggle.h"
#include "BaseClasses/Buttons/ExpandTouchableSprite.h"
#include "BaseClasses/Buttons/NinePatchButtonToggle.h"
#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/Buttons/TouchableSprite.h"
#include "BaseClasses/ThumbnailSprite.h"
#include "Models/BaseItemModel.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/StrUtils.h"
#include "engine/Scale9Sprite.h"

namespace {

const char* const kUnknownTypeRule = "#########################################";

bool has(const engine::ValueMap& map, const char* key) { return map.find(key) != map.end(); }

// Any text other than the two names gives OK.
SEButtonTypeManager::SEButtonType seTypeOf(const engine::ValueMap& part) {
    const std::string se = part.at("se").asString();
    if (se == "Cancel") return SEButtonTypeManager::Cancel;
    if (se == "Tab") return SEButtonTypeManager::Tab;
    return SEButtonTypeManager::OK;
}

engine::Size sizeOf(const engine::ValueMap& part) {
    return engine::Size(part.at("width").asFloat(), part.at("height").asFloat());
}

// Accepts a number or a name. A name such as "right" reads as the number 0, so the text is looked
// at only in that case; 2 gives the same result as "right", and 7 falls through to left.
engine::TextHAlignment alignmentOf(const engine::ValueMap& part) {
    const engine::Value& value = part.at("textAlignment");
    int number = value.asInt();
    if (number == 0) {
        const std::string name = value.asString();
        if (name == "center") return engine::TextHAlignment::CENTER;
        if (name == "right") return engine::TextHAlignment::RIGHT;
    }
    if (number == 1) return engine::TextHAlignment::CENTER;
    if (number == 2) return engine::TextHAlignment::RIGHT;
    // 0, absent, "left", any other name, and numbers no alignment is defined for.
    return engine::TextHAlignment::LEFT;
}

} // namespace

UIGenerator* UIGenerator::create(const std::string& path, const engine::ValueMap& arguments, bool isFromLayoutServer) {
    auto* generator = new (std::nothrow) UIGenerator();
    if (generator && generator->init(path, arguments, isFromLayoutServer)) {
        generator->autorelease();
        return generator;
    }
    delete generator;
    return nullptr;
}

void UIGenerator::addByJSON(engine::Node* target, const std::string& path, engine::ValueMap arguments,
                            bool isFromLayoutServer) {
    if (!target) {
        Print::log("%s / You should specify an node", __PRETTY_FUNCTION__);
        return;
    }
    auto* generator = new (std::nothrow) UIGenerator();
    if (!generator) return;
    // Attached nowhere: it goes at the end of the frame, the parts stay in the target.
    generator->autorelease();
    // Has to be set before init, which may render at once; addNode reads it to put the parts into
    // the target instead of the generator.
    generator->_targetNode = target;
    // The arguments are a copy, so the caller's map stays as it was. The target's size replaces
    // any changeable size the caller had put in.
    arguments["changeableHeight"] = target->getContentSize().height;
    arguments["changeableWidth"] = target->getContentSize().width;
    generator->init(path, arguments, isFromLayoutServer);
}

// Cuts the first "layout/" and the first ".json", 7 and 5 characters long: "layout/shop/top.json"
// becomes "shop/top". A path without them comes back unchanged.
std::string UIGenerator::getLayoutID(const std::string& path) {
    std::string id = path;
    if (size_t at = id.find("layout/"); at != std::string::npos) id.erase(at, 7);
    if (size_t at = id.find(".json"); at != std::string::npos) id.erase(at, 5);
    return id;
}

UIGenerator::UIGenerator() = default;
UIGenerator::~UIGenerator() = default;

bool UIGenerator::init(const std::string& path, const engine::ValueMap& arguments, bool isFromLayoutServer) {
    if (!engine::Node::init()) return false;
#if !defined(BNE_DEBUG_TOOLS)
    // Players' builds carry no layout server: every layout is the local file.
    isFromLayoutServer = false;
#endif
    _layoutPath = path;
    _isFromLayoutServer = isFromLayoutServer;
    // The arguments are stored before anything is rendered, because placing parts and filling in
    // their texts depends on them. Sizes are kept as whole numbers.
    if (has(arguments, "changeableHeight")) _changeableHeight = arguments.at("changeableHeight").asInt();
    if (has(arguments, "changeableWidth")) _changeableWidth = arguments.at("changeableWidth").asInt();
    if (has(arguments, "placeholders")) _placeholders = arguments.at("placeholders").asValueVector();
    if (isFromLayoutServer) {
        setLayoutId(getLayoutID(path));
        setAutoReload(true);
        loadLayoutInfo(this, true);
    } else {
        // The result is not passed on: with an empty layout init still succeeds, and create
        // returns a generator without parts.
        checkValueMapAndRender(JsonUtils::getMapFromFilePath(path));
    }
    return true;
}

// The old children go first, so that a reload doesn't show parts twice; pointers to earlier parts
// must be fetched again afterwards. An empty layout leaves the generator without children, and the
// delegate isn't told. Otherwise the delegate is called after rendering and can look up the new
// nodes.
void UIGenerator::updateLayoutInfo(engine::ValueMap layout) {
    Print::log("%s / tag = %d", __PRETTY_FUNCTION__, getTag());
    removeAllChildren();
    checkValueMapAndRender(layout);
    if (_delegate && !layout.empty()) _delegate->JSONChangedCallback(layout);
}

// Returns false for an empty layout or an empty part list. In the second case the generator's own
// position and size have already been applied.
bool UIGenerator::checkValueMapAndRender(const engine::ValueMap& layout) {
    if (layout.empty()) {
        Print::error("%s / UI json形式が不正: %s", __PRETTY_FUNCTION__, _layoutPath.c_str());
        return false;
    }
    // Must come before drawParts, since addNode uses the flag to choose the parent.
    if (layout.at("isPopup").asInt() == 1) _isPopupLayout = true;
    configNodeAttribute(this, layout);
    // A layout that gives a width is expected to give a height too.
    if (has(layout, "width")) {
        setContentSize(engine::Size(static_cast<float>(layout.at("width").asInt()),
                                    static_cast<float>(layout.at("height").asInt())));
    }
    const engine::ValueVector& parts = layout.at("parts").asValueVector();
    if (parts.empty()) {
        Print::error("%s / UI パーツがない", __PRETTY_FUNCTION__);
        return false;
    }
    drawParts(parts);
    return true;
}

// Parts are handled in list order, and a part gets its tag only when it is placed. A part that
// names another as its parent must therefore come after it in the list.
void UIGenerator::drawParts(const engine::ValueVector& parts) {
    for (const engine::Value& element : parts) {
        // Entries that are not maps are skipped without a message.
        if (element.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& part = element.asValueMap();
        const SEButtonTypeManager::SEButtonType se = seTypeOf(part);
        // A type may be a number or a name: 3 and "button" lead to the same branch, as the name
        // reads as 0 and is then compared as text. Types tested by name alone, such as "node",
        // have no number.
        const int number = part.at("type").asInt();
        const std::string name = number == 0 ? part.at("type").asString() : std::string();
        // Attached first, so that fractions can refer to the parent.
        auto attachAndPlace = [&](engine::Node* node) {
            addNode(node, part);
            configNodeAttribute(node, part);
        };
        // The size is set before the position because a part tagged FRAME_TAG can pass its content
        // size on as the changeable size, which configNodeAttribute reads. The label comes last
        // and applies to buttons only.
        auto attachSizeAndPlace = [&](engine::Scale9Sprite* node) {
            if (!node) return;
            addNode(node, part);
            configNinePatchAttribute(node, part);
            configNodeAttribute(node, part);
            configBtnLabel(node, part);
        };

        if (name == "node") {
            attachAndPlace(renderNode(part));
        } else if (name == "image" || number == 1) {
            attachAndPlace(renderBaseSprite(part));
        } else if (name == "label" || number == 2) {
            // Attached, placed and coloured inside.
            renderLabel(part);
        } else if (name == "button" || number == 3) {
            TNXButton* button = TNXButton::create(part.at("imgNormal").asString(), part.at("imgClicked").asString(),
                                                  part.at("imgDisabled").asString(), 0, se);
            // A button that could not be created is null here; the attaching, placing and
            // labelling helpers all return on null, so the other parts are still drawn.
            attachAndPlace(button);
            configBtnLabel(button, part);
        } else if (name == "button_toggle" || number == 4) {
            ButtonToggle* toggle =
                ButtonToggle::create(part.at("imgOff").asString(), part.at("imgOn").asString(),
                                     part.at("imgDisabled").asString(), part.at("status").asInt() == 1, 0, se);
            attachAndPlace(toggle);
            configBtnLabel(toggle, part);
        } else if (name == "image_9patch" || number == 5) {
            attachSizeAndPlace(engine::Scale9Sprite::create(replacePlaceholders(part.at("imageName").asString())));
        } else if (name == "button_9patch" || number == 6) {
            NinePatchTouchableSprite* button =
                NinePatchTouchableSprite::createWithFile(replacePlaceholders(part.at("imageName").asString()), 0, se);
            // createWithFile isn't given the disabled picture, so it is set afterwards if the part
            // names one.
            if (button && has(part, "imgDisabled")) button->setDisabledFileName(part.at("imgDisabled").asString());
            attachSizeAndPlace(button);
        } else if (name == "button_toggle_9patch" || number == 9) {
            NinePatchButtonToggle* toggle =
                NinePatchButtonToggle::create(part.at("imgOff").asString(), part.at("imgOn").asString(),
                                              part.at("imgDisabled").asString(), part.at("status").asInt() == 1, 0, se);
            if (toggle && has(part, "imgDisabled")) toggle->setDisabledFileName(part.at("imgDisabled").asString());
            attachSizeAndPlace(toggle);
        } else if (name == "button_value_map" || number == 7) {
            ButtonWithData* record = ButtonWithData::create();
            TNXButton* button = TNXButton::create(part.at("imgNormal").asString(), part.at("imgClicked").asString(),
                                                  part.at("imgDisabled").asString(), 0, SEButtonTypeManager::OK);
            attachAndPlace(button);
            configBtnLabel(button, part);
            // The part's data is kept in a record in _buttonWithDataVector, apart from the node
            // tree.
            if (record) {
                record->setButtonData(part.at("data").asValueMap());
                _buttonWithDataVector.pushBack(record);
            }
        } else if (name == "touchable_image") {
            attachAndPlace(renderTouchableSprite(part));
        } else if (name == "expand_touchable_sprite") {
            attachAndPlace(renderExpandTouchableSprite(part));
        } else if (name == "async_image" || number == 8) {
            attachAndPlace(renderAsyncSprite(part));
        } else if (name == "thumbnail_image") {
            attachAndPlace(renderThumbnailSprite(part));
        } else if (name == "item_thumbnail_image") {
            attachAndPlace(renderItemThumbnailSprite(part));
        } else {
            // An unknown type is logged and left out; the loop goes on with the next part.
            Print::error("%s", kUnknownTypeRule);
            Print::error("%s / 区別できないタイプ", __PRETTY_FUNCTION__);
            Print::error("%s", kUnknownTypeRule);
        }
    }
}

// An empty container. Its size matters because children that name it as parent take their
// fractional positions from it.
engine::Node* UIGenerator::renderNode(const engine::ValueMap& part) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(
        engine::Size(static_cast<float>(part.at("width").asInt()), static_cast<float>(part.at("height").asInt())));
    return node;
}

// The image name may contain placeholders, so the caller can choose the picture at run time
// through the arguments.
engine::Node* UIGenerator::renderBaseSprite(const engine::ValueMap& part) {
    return BaseSprite::create(replacePlaceholders(part.at("imageName").asString()), false,
                              BaseSprite::PixelFormat::AUTO);
}

engine::Node* UIGenerator::renderTouchableSprite(const engine::ValueMap& part) {
    return TouchableSprite::create(replacePlaceholders(part.at("imageName").asString()), 0);
}

engine::Node* UIGenerator::renderExpandTouchableSprite(const engine::ValueMap& part) {
    return ExpandTouchableSprite::create(replacePlaceholders(part.at("imageName").asString()), true, "", 0,
                                         SEButtonTypeManager::OK);
}

engine::Node* UIGenerator::renderAsyncSprite(const engine::ValueMap& part) {
    return ASyncSprite::create(replacePlaceholders(part.at("imageName").asString()), sizeOf(part), true);
}

// The empty mask path selects the thumbnail's default mask.
engine::Node* UIGenerator::renderThumbnailSprite(const engine::ValueMap& part) {
    return ThumbnailSprite::createWithUrl(replacePlaceholders(part.at("imageName").asString()), sizeOf(part), true, "");
}

engine::Node* UIGenerator::renderItemThumbnailSprite(const engine::ValueMap& part) {
    return BaseItemModel::createThumbnailImage(replacePlaceholders(part.at("imageName").asString()),
                                               replacePlaceholders(part.at("frameImage").asString()));
}

// Unlike the other render methods it attaches and places its node itself, so drawParts must not
// add the result again.
engine::Node* UIGenerator::renderLabel(const engine::ValueMap& part) {
    BaseLabel* label = BaseLabel::createWithTTF(FontUtils::getConfig(part.at("fontSize").asInt(), FontUtils::REGULAR),
                                                replacePlaceholders(part.at("text").asString()), alignmentOf(part), 0);
    if (!label) return nullptr;
    addNode(label, part);
    configNodeAttribute(label, part);
    if (has(part, "fontColor")) label->setTextColor(StrUtils::getColorFromString(part.at("fontColor").asString()));
    if (has(part, "labelWidth")) label->setWidth(static_cast<float>(part.at("labelWidth").asInt()));
    if (has(part, "lineHeight")) label->setLineHeight(static_cast<float>(part.at("lineHeight").asInt()));
    return label;
}

// Picks the parent in a fixed order: the part's named parent, the target node, the popup's frame,
// then the generator. A named parent that isn't found ends the search, and the part is not shown.
void UIGenerator::addNode(engine::Node* node, const engine::ValueMap& part) {
    if (!node) return;
    if (has(part, "parent")) {
        if (engine::Node* parent = getChildByTag(part.at("parent").asInt())) {
            parent->addChild(node);
        } else {
            // Left unattached, the node goes with the autorelease pool.
            Print::error("%s / 【 ParentID が ない！ 】Popupの中に定義された「親」を探しませんでした",
                         __PRETTY_FUNCTION__);
        }
        return;
    }
    if (_targetNode) {
        _targetNode->addChild(node);
        return;
    }
    // The frame itself goes directly under the generator, where getChildByTag finds it for the
    // parts that follow.
    const bool isFrame = has(part, "tag") && part.at("tag").asInt() == FRAME_TAG;
    if (_isPopupLayout && !isFrame) {
        // A layout that lists parts before its frame keeps them in the generator.
        if (engine::Node* frame = getChildByTag(FRAME_TAG)) {
            frame->addChild(node);
            return;
        }
    }
    addChild(node);
}

// A size of -1 means not set. That is only logged, and the caller goes on calculating with -1.
float UIGenerator::changeableWidth() const {
    if (_changeableWidth == -1) Print::error("%s / 可変横幅さが設定されていない", __PRETTY_FUNCTION__);
    return static_cast<float>(_changeableWidth);
}

float UIGenerator::changeableHeight() const {
    if (_changeableHeight == -1) Print::error("%s / 可変高さが設定されていない", __PRETTY_FUNCTION__);
    return static_cast<float>(_changeableHeight);
}

// Positions above 0 and up to 1 are fractions, so 1 means the full extent and not one point; 0 and
// values above 1 are points, and negative values count back from the changeable size. With a
// changeable width of 600, a direct child's x of 0.5 gives 300, 20 stays 20 and -50 gives 550.
void UIGenerator::configNodeAttribute(engine::Node* node, const engine::ValueMap& part) {
    if (!node) return;
    node->setAnchorPoint(engine::Vec2(part.at("ax").asFloat(), part.at("ay").asFloat()));
    float x = part.at("x").asFloat();
    float y = part.at("y").asFloat();
    engine::Node* parent = node->getParent();
    // Directly under the generator, or without a parent, the changeable size is the base. Under
    // another node that node's size is: 0.5 in a parent 200 wide gives 100. Negative values use
    // the changeable size in both cases.
    const bool relativeToParent = parent && parent != this;
    if (y > 0 && y <= 1) y *= relativeToParent ? parent->getContentSize().height : changeableHeight();
    if (x > 0 && x <= 1) x *= relativeToParent ? parent->getContentSize().width : changeableWidth();
    if (x < 0) x += changeableWidth();
    if (y < 0) y += changeableHeight();
    node->setPosition(x, y);
    if (has(part, "tag")) {
        const int tag = part.at("tag").asInt();
        node->setTag(tag);
        // The frame supplies the changeable size only if neither value is set, so sizes from the
        // arguments win and a later frame doesn't replace the first. Parts placed after it can
        // then use negative positions and fractional nine-patch sizes.
        if (tag == FRAME_TAG && _changeableHeight == -1 && _changeableWidth == -1) {
            _changeableHeight = static_cast<int>(node->getContentSize().height);
            _changeableWidth = static_cast<int>(node->getContentSize().width);
        }
    }
    // The axis values are applied after the common scale and override it: scale 2 with scale_x 0.5
    // gives 0.5 across and 2 up.
    if (has(part, "scale")) node->setScale(part.at("scale").asFloat());
    if (has(part, "scale_x")) node->setScaleX(part.at("scale_x").asFloat());
    if (has(part, "scale_y")) node->setScaleY(part.at("scale_y").asFloat());
}

void UIGenerator::configNinePatchAttribute(engine::Scale9Sprite* node, const engine::ValueMap& part) {
    const engine::Rect insets(part.at("capinsets_x").asFloat(), part.at("capinsets_y").asFloat(),
                              part.at("capinsets_width").asFloat(), part.at("capinsets_height").asFloat());
    // The insets are applied only if all four numbers are above 0; otherwise the sprite keeps the
    // ones it has.
    if (insets.origin.x > 0 && insets.origin.y > 0 && insets.size.width > 0 && insets.size.height > 0) {
        node->setCapInsets(insets);
    }
    float width = part.at("size_width").asFloat();
    float height = part.at("size_height").asFloat();
    // Up to 1 the number is a share of the changeable size, whatever the parent: with a width of
    // 600, 0.5 gives 300 and 1 gives 600, while 240 stays 240 points.
    if (width <= 1) width *= changeableWidth();
    if (height <= 1) height *= changeableHeight();
    node->setContentSize(engine::Size(width, height));
}

// Nine-patch images come through here as well; the cast gives null for a node that isn't a
// TNXButton, and nothing is done. A label without a size gets 22.
void UIGenerator::configBtnLabel(engine::Node* node, const engine::ValueMap& part) {
    auto* button = dynamic_cast<TNXButton*>(node);
    if (!button || !has(part, "lblText")) return;
    button->setLabel(part.at("lblText").asString(), has(part, "lblSize") ? part.at("lblSize").asInt() : 22);
}

// Marker n takes the n-th value, counted from 0: with the values "Ken" and "5", "%PLACEHOLDER0%
// x%PLACEHOLDER1%" becomes "Ken x5". The closing percent sign keeps marker 1 from matching the
// start of marker 10. Markers without a value stay in the text.
std::string UIGenerator::replacePlaceholders(const std::string& text) const {
    std::string out = text;
    for (size_t n = 0; n < _placeholders.size(); ++n) {
        // The values go in one after another, so a value that itself contains a later marker has
        // that marker replaced too.
        StrUtils::ReplaceStringInPlace(out, "%PLACEHOLDER" + std::to_string(n) + "%", _placeholders.at(n).asString());
    }
    return out;
}
