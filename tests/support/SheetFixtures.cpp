/*
 * Writes a sprite sheet as a plist plus a picture, and prints a node tree as text for comparison.
 * The two halves share the SheetFrames description: writeSpriteSheet lays its frames out in one
 * row, and sheetDump later looks up the same frame names in the SpriteFrameCache to tell which one
 * a sprite shows. The dump does not load sheets itself, so the frames have to be in the cache by
 * then.
 */
#include "SheetFixtures.h"

#include <algorithm>

#include "ImageFixtures.h"
#include "TempDir.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace bnetest {

namespace {

// "ui/a.plist" becomes "ui/a.png".
std::string pictureOf(const std::string& plist) { return plist.substr(0, plist.rfind('.')) + ".png"; }

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string fileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The first match in the order of sheets wins. A sprite that shows none of their frames gives "",
// and the dump then leaves the frame out.
std::string frameOf(const engine::Sprite* sprite, const std::vector<const SheetFrames*>& sheets) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const SheetFrames* sheet : sheets)
        for (const UiPicture& frame : sheet->frames)
            if (sprite->isFrameDisplayed(cache->getSpriteFrameByName(frame.path))) return frame.path;
    return "";
}

std::string colour(const engine::Color3B& c) { return engine::format("(%d,%d,%d)", c.r, c.g, c.b); }

void dumpInto(std::string& out, const engine::Node* node, const std::vector<const SheetFrames*>& sheets, int depth) {
    out.append(size_t(depth) * 2, ' ');
    out += node->getTypeName();
    out += engine::format(" pos=(%g,%g) size=(%g,%g)", node->getPosition().x, node->getPosition().y,
                          node->getContentSize().width, node->getContentSize().height);
    if (!node->isVisible()) out += " hidden";
    if (node->getOpacity() != 255) out += engine::format(" opacity=%d", node->getOpacity());
    const engine::Color3B& c = node->getColor();
    if (c.r != 255 || c.g != 255 || c.b != 255) out += " color=" + colour(c);
    const engine::Sprite* sprite = dynamic_cast<const engine::Sprite*>(node);
    // A nine-patch is looked up through its inner sprite, which replaces whatever the cast above
    // gave.
    if (auto* nine = dynamic_cast<const engine::Scale9Sprite*>(node)) sprite = nine->getSprite();
    if (sprite) {
        std::string frame = frameOf(sprite, sheets);
        if (!frame.empty()) out += " frame=" + frame;
    }
    if (auto* label = dynamic_cast<const engine::Label*>(node)) {
        out += " text=\"" + label->getString() + "\"";
        const engine::Color4B& t = label->getTextColor();
        if (t.r != 255 || t.g != 255 || t.b != 255) out += " textColor=" + colour(engine::Color3B(t.r, t.g, t.b));
        if (label->getOutlineSize() != 0) {
            const engine::Color4B& o = label->getOutlineColor();
            out += " outline=" + colour(engine::Color3B(o.r, o.g, o.b));
        }
        // A label ends its line and returns here, so its child nodes never appear in the dump.
        out += '\n';
        return; // its letters are its own
    }
    out += '\n';
    // Children are printed in the order getChildren holds them, so a change of that order changes
    // the dump.
    for (const engine::Node* child : node->getChildren()) dumpInto(out, child, sheets, depth + 1);
}

} // namespace

void writeSpriteSheet(const std::string& packageRoot, const SheetFrames& sheet) {
    std::string frames;
    // x is the left edge of the next frame and ends as the total width. Frames of 10x20 and 30x5
    // get the rectangles {{0,0},{10,20}} and {{10,0},{30,5}} on a picture of 40x20. Height starts
    // at 1 so that a sheet without frames still has a picture.
    int x = 0, height = 1;
    for (const UiPicture& frame : sheet.frames) {
        const std::string size = engine::format("{%d,%d}", frame.width, frame.height);
        // Offset zero and a source size equal to the frame's describe an untrimmed, unrotated
        // frame, so a sprite's content size follows from the UiPicture alone.
        frames += "<key>" + std::string(frame.path) + "</key><dict><key>frame</key><string>" +
                  engine::format("{{%d,0},%s}", x, size.c_str()) +
                  "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceColorRect</key><string>{{0,0}," +
                  size + "}</string><key>sourceSize</key><string>" + size + "</string></dict>";
        x += frame.width;
        height = std::max(height, frame.height);
    }
    const std::string picture = pictureOf(sheet.plist);
    writeFile(packageRoot + sheet.plist,
              R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)" + frames +
                  "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
                  "<string>" +
                  fileName(picture) + engine::format("</string><key>size</key><string>{%d,%d}</string>", x, height) +
                  "</dict></dict></plist>");
    // The width is raised to at least 1 here, as an empty sheet leaves x at 0.
    writePicture(packageRoot, picture, std::max(x, 1), height);
}

std::string sheetDump(const engine::Node* node, const std::vector<const SheetFrames*>& sheets) {
    std::string out;
    if (node) dumpInto(out, node, sheets, 0);
    return out;
}

} // namespace bnetest
