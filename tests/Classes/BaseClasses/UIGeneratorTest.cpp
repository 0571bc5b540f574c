/*
 * Builds node trees from small JSON layouts and checks the resulting types, places, sizes, texts
 * and pictures. A test hands JSON and an optional argument map to build(), which writes the layout
 * into the test package and has UIGenerator read it back; the test then finds the parts by tag.
 * The arguments carry the changeable size, against which fractions and negative offsets are
 * resolved, and the placeholder values. Pictures whose size matters must be written before the
 * layout is built. Later tests cover adding parts to an existing node, replacing a layout at run
 * time and the data records kept for value map buttons.
 */
#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/ASyncSprite.h"
#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/ButtonToggle.h"
#include "BaseClasses/Buttons/ButtonWithData.h"
#include "BaseClasses/Buttons/ExpandTouchableSprite.h"
#include "BaseClasses/Buttons/NinePatchButtonToggle.h"
#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/Buttons/TouchableSprite.h"
#include "BaseClasses/ThumbnailSprite.h"
#include "BaseClasses/UIGenerator.h"
#include "EngineTest.h"
#include "UiFixtures.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"

using engine::Size;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

class UIGeneratorTest : public bnetest::EngineTest {
protected:
    // The package is filled after the base set-up and before any layout is built. The picture is
    // 40 x 20, and those two numbers come back wherever a part takes its size from it.
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writeUiPackage(_package);
        bnetest::writePicture(_package, "img/a.png", 40, 20);
    }

    // Writes the layout and builds it.
    UIGenerator* build(const std::string& json, const ValueMap& arguments = {}) {
        // The same path is overwritten on each call, so a test that builds in a loop relies on
        // create() reading the file anew.
        bnetest::writeFile(_package + "layout/test/layout.json", json);
        UIGenerator* generator = UIGenerator::create("layout/test/layout.json", arguments);
        // EXPECT is used because the ASSERT macros of GoogleTest return without a value and so
        // don't compile in a function that returns a pointer.
        EXPECT_NE(generator, nullptr);
        return generator;
    }
    // The two keys stand for the width and height that fractions and negative offsets are measured
    // against. Leaving them out is a case of its own, tested further down.
    static ValueMap changeable(int width, int height) {
        ValueMap arguments;
        arguments["changeableWidth"] = width;
        arguments["changeableHeight"] = height;
        return arguments;
    }
    // Wraps one JSON object into a layout: {"type": "node"} becomes {"parts": [{"type": "node"}]}.
    static std::string onePart(const std::string& part) { return R"({"parts": [)" + part + "]}"; }
};

} // namespace

TEST_F(UIGeneratorTest, PartTypesByNameOrNumber) {
    // The type is raw JSON text, quotes included, so that the number 3 and the string "3" can be
    // told apart.
    struct Case {
        const char* type;
        const char* built; // the type name of the node, "" when skipped
    };
    // Several types share a node class: "button" and "button_value_map" both give a TNXButton,
    // "image" and "item_thumbnail_image" both a BaseSprite. Names are case-sensitive, so "Button"
    // is skipped like the unknown "sprite" and the number 0.
    const Case cases[] = {
        {R"("button")", "TNXButton"},
        {"3", "TNXButton"},
        {R"("3")", "TNXButton"},
        {R"("image")", "BaseSprite"},
        {"1", "BaseSprite"},
        {R"("label")", "BaseLabel"},
        {"2", "BaseLabel"},
        {R"("image_9patch")", "Scale9Sprite"},
        {"5", "Scale9Sprite"},
        {R"("node")", "Node"},
        {R"("touchable_image")", "TouchableSprite"},
        {R"("button_9patch")", "NinePatchTouchableSprite"},
        {"6", "NinePatchTouchableSprite"},
        {R"("button_toggle_9patch")", "NinePatchButtonToggle"},
        {"9", "NinePatchButtonToggle"},
        {R"("expand_touchable_sprite")", "ExpandTouchableSprite"},
        {R"("item_thumbnail_image")", "BaseSprite"},
        {R"("button_toggle")", "ButtonToggle"},
        {"4", "ButtonToggle"},
        {R"("button_value_map")", "TNXButton"},
        {"7", "TNXButton"},
        {R"("async_image")", "ASyncSprite"},
        {"8", "ASyncSprite"},
        {R"("thumbnail_image")", "ThumbnailSprite"},
        {"0", ""},
        {R"("Button")", ""},
        {R"("sprite")", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The part carries the picture keys of all the types at once, so one text fits the whole
        // table. The type comes last because it is pasted in as it stands.
        UIGenerator* generator = build(
            onePart(std::string(R"({"tag": 7, "imageName": "img/a.png", "imgNormal": "img/a.png", "imgOff": "img/a.png",
                "imgOn": "img/a.png", "size_width": 100, "size_height": 50, "type": )") +
                    c.type + "}"));
        engine::Node* node = generator->getChildByTag(7);
        // An empty string starts with its terminating zero, which reads as false, so this branch
        // is for the types that build a node.
        if (*c.built) {
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->getTypeName(), c.built);
        } else {
            EXPECT_EQ(generator->getChildrenCount(), 0u);
        }
    }
    // Without a type the part is skipped; the next one is still built.
    UIGenerator* generator = build(R"({"parts": [{"tag": 1}, {"type": "node", "tag": 2}, 17]})");
    // Three entries give one child: the part without a type and the bare number 17 are passed over
    // without stopping the loop over the parts.
    EXPECT_EQ(generator->getChildrenCount(), 1u);
    EXPECT_NE(generator->getChildByTag(2), nullptr);
}

TEST_F(UIGeneratorTest, FractionsAndNegativeOffsetsUseTheChangeableSize) {
    struct Case {
        float x;
        float expected;
    };
    // Above 0 and up to 1 is a share of the width: 0.5 x 632 = 316 and 1 x 632 = 632. Below 0
    // counts back from the far edge: 632 - 20 = 612. Above 1 is taken as points, so 1.5 stays 1.5.
    const Case cases[] = {{0.5f, 316}, {1, 632}, {-20, 612}, {0, 0}, {1.5f, 1.5f}};
    for (const Case& c : cases) {
        // std::to_string writes six decimals, so 1 arrives as 1.000000 and is still a share, not a
        // single point.
        UIGenerator* generator = build(onePart(R"({"type": "node", "tag": 1, "x": )" + std::to_string(c.x) +
                                               R"(, "y": )" + std::to_string(c.x) + "}"),
                                       changeable(632, 400));
        const Vec2 position = generator->getChildByTag(1)->getPosition();
        EXPECT_FLOAT_EQ(position.x, c.expected) << c.x;
        // y against the height: 0.5 of 400, 1 of 400, 400 - 20, 0, 1.5.
        const float y[] = {200, 400, 380, 0, 1.5f};
        // The address of c minus the start of the table is the index of the case. This works
        // because c is a reference; a copy would have an unrelated address.
        EXPECT_FLOAT_EQ(position.y, y[&c - cases]) << c.x;
    }
    // Without a changeable size -1 enters the products and the sums: 0.5 x -1, then -1 added to
    // the negative result.
    UIGenerator* generator = build(onePart(R"({"type": "node", "tag": 1, "x": 0.5, "y": -20})"));
    // x is 0.5 x -1 = -0.5, then -0.5 - 1 = -1.5. y is negative from the start and so skips the
    // product: -20 - 1 = -21.
    EXPECT_EQ(generator->getChildByTag(1)->getPosition(), Vec2(-1.5f, -21));
}

TEST_F(UIGeneratorTest, PlacementAnchorTagAndScales) {
    UIGenerator* generator = build(onePart(R"({"type": "node", "tag": 4, "ax": 0.5, "ay": 1, "x": 10, "y": 20,
        "scale": 2, "scale_y": 3, "width": 50, "height": 60})"));
    engine::Node* node = generator->getChildByTag(4);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    // "scale" sets both axes and "scale_y" then replaces the vertical one, so x keeps 2 and y ends
    // at 3.
    EXPECT_EQ(node->getScaleX(), 2);
    EXPECT_EQ(node->getScaleY(), 3);
    EXPECT_EQ(node->getContentSize(), Size(50, 60));
}

TEST_F(UIGeneratorTest, APopupLayoutPutsItsPartsIntoTheFrame) {
    // In a popup layout the part with tag 1000 is the frame, and it is listed first so that it
    // exists when the later parts look for it. Naming 1000 as the parent leads to the same place
    // as naming none.
    UIGenerator* generator = build(R"({"isPopup": 1, "parts": [
        {"type": "image_9patch", "tag": 1000, "imageName": "common/popup/popup_frame.png",
         "size_width": 1, "size_height": 1},
        {"type": "node", "tag": 1, "x": 0.5, "y": 0.5},
        {"type": "node", "tag": 2, "parent": 1000},
        {"type": "node", "tag": 3, "parent": 1}
    ]})",
                                   changeable(632, 500));
    EXPECT_TRUE(generator->isPopupLayout());
    engine::Node* frame = generator->getChildByTag(1000);
    ASSERT_NE(frame, nullptr);
    // The frame's sizes of 1 are shares of the changeable size: 1 x 632 and 1 x 500.
    EXPECT_EQ(frame->getContentSize(), Size(632, 500));
    // The frame is the sole direct child; parts without a parent went into it and not beside it.
    EXPECT_EQ(generator->getChildrenCount(), 1u);
    engine::Node* inside = frame->getChildByTag(1);
    ASSERT_NE(inside, nullptr);
    // Fractions of a part inside the frame refer to the frame.
    EXPECT_EQ(inside->getPosition(), Vec2(316, 250));
    EXPECT_NE(frame->getChildByTag(2), nullptr);
    // A parent inside the frame is no direct child of the generator: the part is dropped.
    EXPECT_EQ(frame->getChildrenCount(), 2u);
    // The part with tag 3 asked for this node as its parent and was not added to it either.
    EXPECT_EQ(inside->getChildrenCount(), 0u);
}

TEST_F(UIGeneratorTest, TheFrameSuppliesTheChangeableSizeWhenNoneIsGiven) {
    // No arguments are passed, so the size must come from the frame. The frame comes first, and
    // the shares in the parts after it are resolved against its 300 x 200.
    UIGenerator* generator = build(R"({"isPopup": 1, "parts": [
        {"type": "node", "tag": 1000, "width": 300, "height": 200},
        {"type": "image_9patch", "tag": 5, "imageName": "common/popup/popup_frame.png",
         "size_width": 0.5, "size_height": 1, "capinsets_x": 10, "capinsets_y": 10, "capinsets_width": 4,
         "capinsets_height": 4},
        {"type": "image_9patch", "tag": 6, "imageName": "common/popup/popup_frame.png",
         "size_width": 100, "size_height": 0, "capinsets_x": 0, "capinsets_y": 10, "capinsets_width": 4,
         "capinsets_height": 4}
    ]})");
    EXPECT_EQ(generator->getChangeableWidth(), 300);
    EXPECT_EQ(generator->getChangeableHeight(), 200);
    engine::Node* frame = generator->getChildByTag(1000);
    auto* half = dynamic_cast<engine::Scale9Sprite*>(frame->getChildByTag(5));
    ASSERT_NE(half, nullptr);
    // 0.5 x 300 = 150 and 1 x 200 = 200.
    EXPECT_EQ(half->getContentSize(), Size(150, 200));
    EXPECT_EQ(half->getCapInsets(), engine::Rect(10, 10, 4, 4));
    auto* other = dynamic_cast<engine::Scale9Sprite*>(frame->getChildByTag(6));
    // 100 is above 1 and stays as points, while a size of 0 stays 0.
    EXPECT_EQ(other->getContentSize(), Size(100, 0));
    // Cap insets are used only when all four are above 0.
    EXPECT_NE(other->getCapInsets(), engine::Rect(0, 10, 4, 4));
}

TEST_F(UIGeneratorTest, LabelsTakeTextAlignmentColourAndWidths) {
    struct Case {
        const char* alignment;
        engine::TextHAlignment expected;
    };
    // Alignment is accepted by name or by number. An unknown name such as "middle" or an unknown
    // number such as 7 falls back to left instead of failing.
    const Case cases[] = {
        {R"("center")", engine::TextHAlignment::CENTER}, {"1", engine::TextHAlignment::CENTER},
        {R"("right")", engine::TextHAlignment::RIGHT},   {"2", engine::TextHAlignment::RIGHT},
        {R"("left")", engine::TextHAlignment::LEFT},     {"0", engine::TextHAlignment::LEFT},
        {R"("middle")", engine::TextHAlignment::LEFT},   {"7", engine::TextHAlignment::LEFT},
    };
    for (const Case& c : cases) {
        UIGenerator* generator =
            build(onePart(std::string(R"({"type": "label", "tag": 1, "text": "t", "fontSize": 24, "textAlignment": )") +
                          c.alignment + "}"));
        auto* label = dynamic_cast<BaseLabel*>(generator->getChildByTag(1));
        ASSERT_NE(label, nullptr) << c.alignment;
        EXPECT_EQ(label->getHorizontalAlignment(), c.expected) << c.alignment;
    }
    // The type is given as the number 2 here, which must read the same label keys as the name
    // does.
    UIGenerator* generator = build(onePart(R"({"type": 2, "tag": 1, "text": "A<br>B", "fontSize": 24,
        "fontColor": "95,49,3,255", "labelWidth": 300, "lineHeight": 40, "bold": "1"})"));
    auto* label = dynamic_cast<BaseLabel*>(generator->getChildByTag(1));
    ASSERT_NE(label, nullptr);
    // The <br> mark becomes a line break in a label part. The label of a button keeps the mark as
    // text.
    EXPECT_EQ(label->getString(), "A\nB");
    EXPECT_EQ(label->getTTFConfig().fontSize, 24);
    // The colour is one string of four comma-separated numbers in the order red, green, blue,
    // alpha.
    EXPECT_EQ(label->getTextColor(), engine::Color4B(95, 49, 3, 255));
    EXPECT_EQ(label->getWidth(), 300);
    EXPECT_EQ(label->getLineHeight(), 40);
    // "labelWidth" sets the width of the label and leaves its maximum line width at 0.
    EXPECT_EQ(label->getMaxLineWidth(), 0);
}

TEST_F(UIGeneratorTest, PlaceholdersReplaceTheirMarkers) {
    struct Case {
        ValueVector values;
        const char* text;
        const char* shown;
    };
    // The values are put in one after the other by index. In the third case value 0 brings in the
    // marker of value 1, which the next step turns into "x". The closing percent sign is part of
    // the marker, so value 1 does not match inside %PLACEHOLDER10%. A marker without a value stays
    // in the text.
    const Case cases[] = {
        {{Value("A"), Value("B")}, "%PLACEHOLDER0%-%PLACEHOLDER1%", "A-B"},
        {{Value("A"), Value("B")}, "%PLACEHOLDER10%", "%PLACEHOLDER10%"},
        {{Value("%PLACEHOLDER1%"), Value("x")}, "%PLACEHOLDER0%", "x"},
        {{Value(42)}, "n=%PLACEHOLDER0%", "n=42"},
        {{}, "%PLACEHOLDER0%", "%PLACEHOLDER0%"},
    };
    for (const Case& c : cases) {
        ValueMap arguments;
        // The values travel in the same argument map as the changeable size, under their own key.
        arguments["placeholders"] = c.values;
        UIGenerator* generator =
            build(onePart(std::string(R"({"type": "label", "tag": 1, "fontSize": 20, "text": ")") + c.text + R"("})"),
                  arguments);
        auto* label = dynamic_cast<engine::Label*>(generator->getChildByTag(1));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.shown) << c.text;
    }
    // Image names are substituted; button images are used as written.
    ValueMap arguments;
    arguments["placeholders"] = ValueVector{Value("a")};
    UIGenerator* generator = build(R"({"parts": [
        {"type": "image", "tag": 1, "imageName": "img/%PLACEHOLDER0%.png"},
        {"type": "button", "tag": 2, "imgNormal": "img/%PLACEHOLDER0%.png"}]})",
                                   arguments);
    // The size 40 x 20 shows that the name became img/a.png and that this picture was loaded.
    EXPECT_EQ(generator->getChildByTag(1)->getContentSize(), Size(40, 20));
    EXPECT_EQ(static_cast<TNXButton*>(generator->getChildByTag(2))->getNormalImagePath(), "img/%PLACEHOLDER0%.png");
}

TEST_F(UIGeneratorTest, ButtonsTakeTheirPicturesSoundAndLabel) {
    // Three buttons: one with a click picture, a sound and a sized label, one with a label but no
    // size, and one whose sound name is in the wrong case.
    UIGenerator* generator = build(R"({"parts": [
        {"type": "button", "tag": 1, "imgNormal": "img/a.png", "imgClicked": "img/b.png", "se": "Cancel",
         "lblText": "OK<br>", "lblSize": 30},
        {"type": "button", "tag": 2, "imgNormal": "img/a.png", "se": "Tab", "lblText": "x"},
        {"type": "button", "tag": 3, "imgNormal": "img/a.png", "se": "cancel"}]})");
    auto* first = static_cast<TNXButton*>(generator->getChildByTag(1));
    EXPECT_EQ(first->getPressedImagePath(), "img/b.png");
    // Without "imgDisabled" the normal picture also serves for the disabled state.
    EXPECT_EQ(first->getDisabledImagePath(), "img/a.png");
    EXPECT_EQ(first->getSEButtonType(), SEButtonTypeManager::Cancel);
    ASSERT_EQ(first->getChildrenCount(), 1u);
    auto* label = static_cast<engine::Label*>(first->getChildren()[0]);
    // A button's text is shown as written; <br> is not turned into a line break here.
    EXPECT_EQ(label->getString(), "OK<br>");
    EXPECT_EQ(label->getTTFConfig().fontSize, 30);
    auto* second = static_cast<TNXButton*>(generator->getChildByTag(2));
    EXPECT_EQ(second->getSEButtonType(), SEButtonTypeManager::Tab);
    // Without "lblSize" the label gets size 22.
    EXPECT_EQ(static_cast<engine::Label*>(second->getChildren()[0])->getTTFConfig().fontSize, 22);
    // Sound names are case-sensitive: "cancel" is unknown and gives the default, OK, not Cancel.
    EXPECT_EQ(static_cast<TNXButton*>(generator->getChildByTag(3))->getSEButtonType(), SEButtonTypeManager::OK);
}

TEST_F(UIGeneratorTest, TheRootPlacesAndSizesTheGenerator) {
    UIGenerator* generator = build(R"({"x": 15, "y": 25, "ax": 0.5, "width": 300, "height": 120, "parts": []})");
    EXPECT_EQ(generator->getPosition(), Vec2(15, 25));
    // "ay" is missing and counts as 0, while the given "ax" is still applied.
    EXPECT_EQ(generator->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(generator->getContentSize(), Size(300, 120));
    EXPECT_EQ(generator->getChildrenCount(), 0u);
}

TEST_F(UIGeneratorTest, AnUnreadableLayoutLeavesTheGeneratorEmpty) {
    // In turn: an empty file, text that is no JSON, a root that is a list, and "parts" as a number
    // and as a single object. Even the valid node in the last one is not built, since "parts" has
    // to be a list.
    const char* bad[] = {"", "not json", "[1, 2]", R"({"parts": 5})", R"({"parts": {"type": "node"}})"};
    for (const char* json : bad) {
        UIGenerator* generator = build(json);
        // A bad layout gives an empty generator and not a null pointer, so callers can go on using
        // the result.
        ASSERT_NE(generator, nullptr) << json;
        EXPECT_EQ(generator->getChildrenCount(), 0u) << json;
    }
    // Calls create() directly because build() would write the file first.
    UIGenerator* missing = UIGenerator::create("layout/none.json", {});
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getChildrenCount(), 0u);
}

TEST_F(UIGeneratorTest, AddingIntoANodeMeasuresFromThatNode) {
    bnetest::writeFile(_package + "layout/test/into.json", R"({"parts": [
        {"type": "node", "tag": 1, "x": 0.5, "y": 1},
        {"type": "node", "tag": 2, "x": -100, "y": -100},
        {"type": "node", "tag": 3, "parent": 1}]})");
    engine::Node* target = engine::Node::create();
    target->setContentSize({400, 300});
    // The arguments say 632 x 500, but the target's own 400 x 300 is what counts.
    UIGenerator::addByJSON(target, "layout/test/into.json", changeable(632, 500));
    // Two of the three parts arrive: the one that names tag 1 as its parent is dropped.
    ASSERT_EQ(target->getChildrenCount(), 2u);
    // 0.5 x 400 = 200 and 1 x 300 = 300.
    EXPECT_EQ(target->getChildByTag(1)->getPosition(), Vec2(200, 300));
    // Negative offsets count back from the target's far edges: 400 - 100 = 300 and 300 - 100 =
    // 200.
    EXPECT_EQ(target->getChildByTag(2)->getPosition(), Vec2(300, 200));
    // Nothing else holds the target, so it needs a reference of its own to live through the frame.
    // The release below balances it, and the target must not be used after that.
    target->retain();
    engine::test::runFrames(1);
    // The generator has gone with the frame; the parts stay.
    EXPECT_EQ(target->getChildrenCount(), 2u);
    target->release();
    // A null target has to be accepted without a crash; there is no result to compare.
    UIGenerator::addByJSON(nullptr, "layout/test/into.json", {});
}

TEST_F(UIGeneratorTest, LayoutIds) {
    // The id is the path without its leading "layout/" and its closing ".json".
    EXPECT_EQ(UIGenerator::getLayoutID("layout/common/popup_empty.json"), "common/popup_empty");
    // A path outside "layout/" keeps its folders and loses just the ending.
    EXPECT_EQ(UIGenerator::getLayoutID("const/first_use/a.json"), "const/first_use/a");
    // One prefix and one ending are cut, not all of them, so the inner "layout/" and the first
    // ".json" remain.
    EXPECT_EQ(UIGenerator::getLayoutID("layout/layout/x.json.json"), "layout/x.json");
}

TEST_F(UIGeneratorTest, NinePatchButtonsTakeTheirSizeInsetsSoundAndDisabledPicture) {
    bnetest::writePicture(_package, "img/b.png", 50, 50);
    UIGenerator* generator = build(R"({"parts": [
        {"type": "button_9patch", "tag": 1, "imageName": "img/%PLACEHOLDER0%.png", "imgDisabled": "img/d.png",
         "se": "Cancel", "size_width": 0.5, "size_height": 80, "capinsets_x": 5, "capinsets_y": 5,
         "capinsets_width": 10, "capinsets_height": 10, "ax": 0.5, "ay": 0.5, "x": 0.5, "y": 100,
         "lblText": "x"},
        {"type": 6, "tag": 2, "imageName": "img/a.png", "size_width": 1, "size_height": -1},
        {"type": 9, "tag": 3, "imgOff": "img/a.png", "imgOn": "img/b.png", "imgDisabled": "img/d.png",
         "status": 1, "se": "Tab", "size_width": 300, "size_height": 60},
        {"type": "button_toggle_9patch", "tag": 4, "imgOff": "img/a.png", "imgOn": "img/b.png", "status": "1"},
        {"type": "button_toggle_9patch", "tag": 5, "imgOff": "img/a.png", "imgOn": "img/b.png", "status": 2}
    ]})",
                                   [] {
                                       // A lambda called on the spot joins the changeable size and
                                       // the placeholder values into one map, in the middle of the
                                       // argument list.
                                       ValueMap arguments = changeable(632, 400);
                                       arguments["placeholders"] = ValueVector{Value("a")};
                                       return arguments;
                                   }());
    auto* first = dynamic_cast<NinePatchTouchableSprite*>(generator->getChildByTag(1));
    ASSERT_NE(first, nullptr);
    // The picture name of this type is substituted, unlike "imgNormal" of a plain button.
    EXPECT_EQ(first->getNormalFileName(), "img/a.png");
    EXPECT_EQ(first->getDisabledFileName(), "img/d.png");
    EXPECT_EQ(first->getSEButtonType(), SEButtonTypeManager::Cancel);
    // 0.5 x 632 = 316, while 80 is above 1 and is taken as points.
    EXPECT_EQ(first->getContentSize(), Size(316, 80));
    EXPECT_EQ(first->getCapInsets(), engine::Rect(5, 5, 10, 10));
    EXPECT_EQ(first->getPosition(), Vec2(316, 100));
    // Not a TNXButton: "lblText" adds nothing.
    EXPECT_EQ(first->getChildrenCount(), 0u);

    auto* second = dynamic_cast<NinePatchTouchableSprite*>(generator->getChildByTag(2));
    ASSERT_NE(second, nullptr);
    // 1 and less are fractions of the changeable size, negative ones too.
    EXPECT_EQ(second->getContentSize(), Size(632, -400));
    // Without "imgDisabled" the name stays empty; there is no fallback to the normal picture as
    // there is for a TNXButton.
    EXPECT_EQ(second->getDisabledFileName(), "");
    EXPECT_EQ(second->getSEButtonType(), SEButtonTypeManager::OK);

    auto* toggle = dynamic_cast<NinePatchButtonToggle*>(generator->getChildByTag(3));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->getStatus());
    // The normal picture follows the state: with the toggle on it is the one from "imgOn".
    EXPECT_EQ(toggle->getNormalFileName(), "img/b.png");
    EXPECT_EQ(toggle->getDisabledFileName(), "img/d.png");
    EXPECT_EQ(toggle->getSEButtonType(), SEButtonTypeManager::Tab);
    EXPECT_EQ(toggle->getContentSize(), Size(300, 60));
    // The string "1" switches the toggle on just like the number 1.
    EXPECT_TRUE(static_cast<NinePatchButtonToggle*>(generator->getChildByTag(4))->getStatus());
    // A status of 2 counts as off, so the test is for 1 and not for any non-zero value.
    EXPECT_FALSE(static_cast<NinePatchButtonToggle*>(generator->getChildByTag(5))->getStatus());
}

TEST_F(UIGeneratorTest, ExpandingSpritesAndItemThumbnails) {
    bnetest::writePicture(_package, "img/frame.png", 80, 80);
    ValueMap arguments;
    // Value 0 goes into the name of the item picture and value 1 into that of the frame.
    arguments["placeholders"] = ValueVector{Value("a"), Value("frame")};
    UIGenerator* generator = build(R"({"parts": [
        {"type": "expand_touchable_sprite", "tag": 1, "imageName": "img/%PLACEHOLDER0%.png", "se": "Cancel"},
        {"type": "item_thumbnail_image", "tag": 2, "imageName": "img/%PLACEHOLDER0%.png",
         "frameImage": "img/%PLACEHOLDER1%.png", "x": 12}
    ]})",
                                   arguments);
    auto* expand = dynamic_cast<ExpandTouchableSprite*>(generator->getChildByTag(1));
    ASSERT_NE(expand, nullptr);
    EXPECT_EQ(expand->getNormalImagePath(), "img/a.png");
    EXPECT_EQ(expand->getContentSize(), Size(40, 20));
    // Always kind 0, whatever "se" says.
    EXPECT_EQ(expand->getSEButtonType(), SEButtonTypeManager::OK);
    engine::Node* thumbnail = generator->getChildByTag(2);
    ASSERT_NE(thumbnail, nullptr);
    // The size is the frame's 80 x 80 and not the 40 x 20 of the item picture.
    EXPECT_EQ(thumbnail->getContentSize(), Size(80, 80));
    EXPECT_EQ(thumbnail->getPosition(), Vec2(12, 0));
}

#if defined(BNE_DEBUG_TOOLS)
TEST_F(UIGeneratorTest, FailuresSayWhatWentWrong) {
    // The number of times is exact, so a message that is printed twice by mistake fails the case
    // as well.
    struct Case {
        const char* json;
        const char* line;
        size_t times;
    };
    const Case cases[] = {
        {"not json", "UI json形式が不正: layout/test/layout.json", 1},
        {R"({"parts": []})", "UI パーツがない", 1},
        {R"({"parts": [{"type": "sprite"}]})", "区別できないタイプ", 1},
        {R"({"parts": [{"type": "sprite"}]})", "#########################################", 2},
        {R"({"parts": [{"type": "node", "parent": 5}]})",
         "【 ParentID が ない！ 】Popupの中に定義された「親」を探しませんでした", 1},
        // 0.5 x -1 is negative, so -1 is added too: two lines.
        {R"({"parts": [{"type": "node", "x": 0.5}]})", "可変横幅さが設定されていない", 2},
        {R"({"parts": [{"type": "node", "y": -3}]})", "可変高さが設定されていない", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The capture has to exist before build() runs, and a new one for each case keeps the
        // counts apart.
        Print::Capture capture;
        build(c.json);
        EXPECT_EQ(capture.count(c.line), c.times);
    }
    Print::Capture capture;
    // A file that isn't there is reported with the same message as broken JSON, with the path that
    // was asked for.
    UIGenerator* missing = UIGenerator::create("layout/none.json", {});
    EXPECT_EQ(missing->getChildrenCount(), 0u);
    EXPECT_TRUE(capture.contains("UI json形式が不正: layout/none.json"));
}
#endif

namespace {

struct Listener : UIGeneratorInterface {
    // Stores a copy of the layout, so the test can look at it after the callback has returned.
    void JSONChangedCallback(engine::ValueMap& layout) override { layouts.push_back(layout); }
    std::vector<ValueMap> layouts;
};

} // namespace

TEST_F(UIGeneratorTest, ANewLayoutReplacesEveryChildAndTellsTheDelegate) {
    UIGenerator* generator = build(R"({"isPopup": 1, "parts": [
        {"type": "node", "tag": 1000, "width": 300, "height": 200},
        {"type": "node", "tag": 1}]})");
    Listener listener;
    // The delegate is set after the first build, so the list starts with the first update.
    generator->setDelegate(&listener);
    generator->setTag(77);
    ValueMap layout;
    ValueMap part;
    part["type"] = "node";
    part["tag"] = 2;
    part["x"] = 0.5;
    // The new layout has neither "isPopup" nor a frame; what it lacks has to come from the state
    // the generator already holds.
    layout["parts"] = ValueVector{Value(part)};
    generator->updateLayoutInfo(layout);
    // The old frame is gone together with the node inside it, and the new part hangs directly on
    // the generator.
    ASSERT_EQ(generator->getChildrenCount(), 1u);
    // Still a popup layout, still measured by the first frame.
    EXPECT_TRUE(generator->isPopupLayout());
    // 0.5 x 300 = 150: the width of the removed frame is still the changeable width.
    EXPECT_EQ(generator->getChildByTag(2)->getPosition(), Vec2(150, 0));
    ASSERT_EQ(listener.layouts.size(), 1u);
    EXPECT_EQ(listener.layouts[0].at("parts").asValueVector().size(), 1u);

    // An empty map empties the generator and tells nobody; a layout without parts still does.
    generator->updateLayoutInfo(ValueMap());
    EXPECT_EQ(generator->getChildrenCount(), 0u);
    // The count is still 1, so clearing the generator with an empty map can't be noticed through
    // the delegate.
    EXPECT_EQ(listener.layouts.size(), 1u);
    ValueMap sizeOnly;
    sizeOnly["width"] = 10;
    sizeOnly["height"] = 20;
    generator->updateLayoutInfo(sizeOnly);
    // Sizes at the root are applied even when there are no parts to draw.
    EXPECT_EQ(generator->getContentSize(), Size(10, 20));
    EXPECT_EQ(listener.layouts.size(), 2u);
}

TEST_F(UIGeneratorTest, ValueMapButtonsKeepTheirDataInRecordsBesideTheTree) {
    UIGenerator* generator = build(R"({"parts": [
        {"type": "button_value_map", "tag": 1, "imgNormal": "img/a.png", "se": "Cancel", "lblText": "A",
         "data": {"id": 17, "name": "first"}},
        {"type": "node", "tag": 9},
        {"type": 7, "tag": 2, "imgNormal": "img/a.png"},
        {"type": 7, "tag": 3, "imgNormal": "img/a.png", "data": [1, 2]}
    ]})");
    const engine::RefVector<ButtonWithData*> records = generator->getButtonWithDataVector();
    // Three buttons give three records; the plain node between them adds none. The index of a
    // record therefore follows the order of these buttons and not that of the children.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records.at(0)->getButtonData().at("id").asInt(), 17);
    EXPECT_EQ(records.at(0)->getButtonData().at("name").asString(), "first");
    // Absent or not an object: empty.
    EXPECT_TRUE(records.at(1)->getButtonData().empty());
    EXPECT_TRUE(records.at(2)->getButtonData().empty());
    for (size_t i = 0; i < records.size(); ++i) {
        // A record is not in the tree and has no link to the button it was made for, so the data
        // can't be reached from the node itself.
        EXPECT_EQ(records.at(i)->getParent(), nullptr);
        EXPECT_EQ(records.at(i)->getDisplayButton(), nullptr);
    }
    auto* button = dynamic_cast<TNXButton*>(generator->getChildByTag(1));
    ASSERT_NE(button, nullptr);
    // Always kind 0; the label as for buttons.
    EXPECT_EQ(button->getSEButtonType(), SEButtonTypeManager::OK);
    EXPECT_EQ(button->getChildrenCount(), 1u);
    // The four parts are the children; the three records are not counted among them.
    EXPECT_EQ(generator->getChildrenCount(), 4u);

    // The records outlive the frame and carry over to the next drawing.
    generator->retain();
    // Runs a frame to show that the records don't depend on the one they were made in. The
    // generator was retained just before, as nothing else keeps it alive here.
    engine::test::runFrames(1);
    generator->updateLayoutInfo(
        JsonUtils::getMapFromJsonString(R"({"parts": [{"type": 7, "imgNormal": "img/a.png", "data": {"id": 18}}]})"));
    // Drawing again adds to the records and doesn't clear them: 3 + 1 = 4, so the new one is at
    // index 3 although its button is the single child.
    ASSERT_EQ(generator->getButtonWithDataVector().size(), 4u);
    EXPECT_EQ(generator->getButtonWithDataVector().at(3)->getButtonData().at("id").asInt(), 18);
    // Balances the retain above; the generator must not be used after this.
    generator->release();
}

TEST_F(UIGeneratorTest, TogglesAndUrlPictures) {
    // This picture is 50 x 30 and the other 40 x 20, so the size of the toggle tells which of them
    // is showing.
    bnetest::writePicture(_package, "img/on.png", 50, 30);
    ValueMap arguments;
    arguments["placeholders"] = ValueVector{Value("7")};
    UIGenerator* generator = build(R"({"parts": [
        {"type": "button_toggle", "tag": 1, "imgOff": "img/a.png", "imgOn": "img/on.png", "status": 1, "se": "Tab",
         "lblText": "on", "lblSize": 18},
        {"type": 4, "tag": 2, "imgOff": "img/a.png", "imgOn": "img/on.png"},
        {"type": "async_image", "tag": 3, "imageName": "http://127.0.0.1:9/%PLACEHOLDER0%.png", "width": 64,
         "height": 48},
        {"type": "thumbnail_image", "tag": 4, "imageName": "http://127.0.0.1:9/t%PLACEHOLDER0%.png", "width": 90,
         "height": 90, "x": 5}
    ]})",
                                   arguments);
    auto* on = dynamic_cast<ButtonToggle*>(generator->getChildByTag(1));
    ASSERT_NE(on, nullptr);
    EXPECT_TRUE(on->getStatus());
    // The toggle starts switched on and takes its size from the "imgOn" picture.
    EXPECT_EQ(on->getContentSize(), Size(50, 30));
    EXPECT_EQ(on->getSEButtonType(), SEButtonTypeManager::Tab);
    EXPECT_EQ(on->getChildrenCount(), 1u);
    // Without a status the toggle starts switched off.
    EXPECT_FALSE(static_cast<ButtonToggle*>(generator->getChildByTag(2))->getStatus());
    auto* picture = dynamic_cast<ASyncSprite*>(generator->getChildByTag(3));
    ASSERT_NE(picture, nullptr);
    // Placeholders are also filled in inside a URL: value 0 is "7", which gives 7.png.
    EXPECT_EQ(picture->getImageUrl(), "http://127.0.0.1:9/7.png");
    auto* thumbnail = dynamic_cast<ThumbnailSprite*>(generator->getChildByTag(4));
    ASSERT_NE(thumbnail, nullptr);
    // The size comes from the part's own width and height and is there at once, without waiting
    // for the picture.
    EXPECT_EQ(thumbnail->getContentSize(), Size(90, 90));
    EXPECT_EQ(thumbnail->getPosition(), Vec2(5, 0));
    // The thumbnail is a wrapper: the URL is kept by the sprite inside it, so it has to be asked
    // there.
    EXPECT_EQ(thumbnail->getSprite()->getImageUrl(), "http://127.0.0.1:9/t7.png");
}
