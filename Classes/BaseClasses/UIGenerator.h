#pragma once

// Builds the node tree a JSON layout file describes: plain nodes, images, labels, buttons,
// toggles, value-carrying buttons, nine-patch images and buttons, touchable, URL, thumbnail and
// item pictures, each placed, tagged and
// scaled as the file says. Positions in (0, 1] are
// fractions of the parent's size (of the caller's "changeableWidth" / "changeableHeight" for
// parts of the generator itself), negative ones offsets from the far edge of the changeable
// size; "%PLACEHOLDERn%" in texts and image names takes the caller's n-th "placeholders" value.
// In a popup layout ("isPopup": 1) parts without "parent" go into the frame, the part tagged
// 1000, whose size becomes the changeable size when the caller gave none.
// A layout that cannot be read or drawn leaves the generator empty. With the layout-server flag
// (builds with the debug tools only) the layout comes from the layout server instead, first one
// second after creation and again every second, each version replacing all children; the
// delegate hears of each. Main thread only.

#include <string>

#include "BaseClasses/Buttons/ButtonWithData.h"
#include "BaseClasses/UIGeneratorInterface.h"
#include "Debug/LayoutInterface.h"
#include "engine/Node.h"
#include "engine/RefVector.h"
#include "engine/Value.h"

namespace engine {
class Scale9Sprite;
}

class UIGenerator : public engine::Node, public LayoutInterface {
public:
    static constexpr int FRAME_TAG = 1000;

    // Null only when the node cannot be initialised.
    static UIGenerator* create(const std::string& path, const engine::ValueMap& arguments,
                               bool isFromLayoutServer = false);
    // Builds the file's parts into target instead; the changeable size is the target's size,
    // whatever the arguments say. A null target is logged and nothing is built.
    static void addByJSON(engine::Node* target, const std::string& path, engine::ValueMap arguments,
                          bool isFromLayoutServer = false);
    // "layout/common/popup_empty.json" gives "common/popup_empty".
    static std::string getLayoutID(const std::string& path);

    UIGenerator();
    ~UIGenerator() override;
    using engine::Node::init;
    bool init(const std::string& path, const engine::ValueMap& arguments, bool isFromLayoutServer);

    // Not owned; a delegate that goes before the generator clears itself.
    void setDelegate(UIGeneratorInterface* delegate) { _delegate = delegate; }
    UIGeneratorInterface* getDelegate() const { return _delegate; }
    // Replaces every child with the drawing of the layout; the delegate is told when the layout
    // is not empty.
    void updateLayoutInfo(engine::ValueMap layout) override;

    const std::string& getLayoutPath() const { return _layoutPath; }
    bool isPopupLayout() const { return _isPopupLayout; }
    int getChangeableWidth() const { return _changeableWidth; }
    int getChangeableHeight() const { return _changeableHeight; }
    bool isFromLayoutServer() const { return _isFromLayoutServer; }
    // One record per "button_value_map" part drawn, holding its "data"; the records are not in
    // the node tree and do not refer to their buttons.
    engine::RefVector<ButtonWithData*> getButtonWithDataVector() const { return _buttonWithDataVector; }

protected:
    bool checkValueMapAndRender(const engine::ValueMap& layout);
    void drawParts(const engine::ValueVector& parts);
    engine::Node* renderNode(const engine::ValueMap& part);
    engine::Node* renderBaseSprite(const engine::ValueMap& part);
    engine::Node* renderLabel(const engine::ValueMap& part);
    engine::Node* renderTouchableSprite(const engine::ValueMap& part);
    engine::Node* renderExpandTouchableSprite(const engine::ValueMap& part);
    engine::Node* renderAsyncSprite(const engine::ValueMap& part);
    engine::Node* renderThumbnailSprite(const engine::ValueMap& part);
    engine::Node* renderItemThumbnailSprite(const engine::ValueMap& part);
    void addNode(engine::Node* node, const engine::ValueMap& part);
    void configNodeAttribute(engine::Node* node, const engine::ValueMap& part);
    void configNinePatchAttribute(engine::Scale9Sprite* node, const engine::ValueMap& part);
    void configBtnLabel(engine::Node* node, const engine::ValueMap& part);
    std::string replacePlaceholders(const std::string& text) const;

private:
    // The changeable size along one axis, logged when the caller gave none (-1 then counts).
    float changeableWidth() const;
    float changeableHeight() const;

    std::string _layoutPath;
    bool _isFromLayoutServer = false;
    bool _isPopupLayout = false;
    int _changeableHeight = -1;
    int _changeableWidth = -1;
    engine::ValueVector _placeholders;
    UIGeneratorInterface* _delegate = nullptr;
    engine::RefVector<ButtonWithData*> _buttonWithDataVector;
    engine::Node* _targetNode = nullptr; // not owned; set only by addByJSON
};
