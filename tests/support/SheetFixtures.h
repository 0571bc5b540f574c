#pragma once
// Sprite sheets made in a test, and a dump of a node tree that names the sheet's frames.
//
// A sheet's frames lie side by side on one picture, each in a rectangle of its own, so every
// frame is told apart by what a sprite shows.

#include <string>
#include <vector>

#include "UiFixtures.h"

namespace engine {
class Node;
}

namespace bnetest {

struct SheetFrames {
    std::string plist; // package path of the frame list; the picture is beside it (".png")
    std::vector<UiPicture> frames;
};

// The frame list and its picture under packageRoot (ends in "/").
void writeSpriteSheet(const std::string& packageRoot, const SheetFrames& sheet);

// One line per node, children indented by two blanks:
//   Type pos=(x,y) size=(w,h) [hidden] [opacity=n] [color=(r,g,b)] [frame=name] [text="..." [textColor=(r,g,b)]
//   [outline=(r,g,b)]]
// A sprite (or a nine-patch's picture) names the frame of one of the sheets it shows; colours
// and opacity only when they differ from white and 255; a label gives its text colour when not
// white and its outline colour when one was asked for.
std::string sheetDump(const engine::Node* node, const std::vector<const SheetFrames*>& sheets);

} // namespace bnetest
