/*
 * Writes a small UI package to disk and puts an empty scene on the director to show it in.
 * startUiScene does both in order, files first, so they exist before anything in the scene asks
 * for a layout or picture. The layouts and the picture table in the header belong together: a
 * picture named in a layout must also be listed there to be written. Other fixtures can call
 * writeUiPackage alone and add pictures of their own with writePicture.
 */
#include "UiFixtures.h"

#include <string>

#include "ImageFixtures.h"
#include "TempDir.h"
#include "contentpack/Images.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"

namespace bnetest {

namespace {

// The cap insets fit the 64 x 64 frame picture: 20 points of border on each side leave 64 - 20 -
// 20 = 24 for the stretched middle. A change of that picture's size has to be matched here.
const char* const kPopupEmpty = R"({
  "isPopup": 1,
  "parts": [
    {"type": "image_9patch", "tag": 1000, "imageName": "common/popup/popup_frame.png",
     "capinsets_x": 20, "capinsets_y": 20, "capinsets_width": 24, "capinsets_height": 24,
     "size_width": 1, "size_height": 1},
    {"type": "node", "tag": 1010, "width": 400, "height": 64, "ax": 0.5, "ay": 0.5, "x": 0.5, "y": -48},
    {"type": "label", "tag": 1020, "text": "", "fontSize": 30, "fontColor": "255,255,255,255",
     "textAlignment": "center", "ax": 0.5, "ay": 0.5, "x": 0.5, "y": -48},
    {"type": "image", "tag": 901, "imageName": "common/popup/popup_logo.png", "ax": 0.5, "ay": 0.5}
  ]
})";

const char* const kPopupPrompt = R"({
  "parts": [
    {"type": "label", "tag": 1100, "text": "%PLACEHOLDER0%", "fontSize": 26, "fontColor": "95,49,3,255",
     "textAlignment": "center", "labelWidth": 540, "ax": 0.5, "ay": 0.5, "x": 0.5, "y": 0.6}
  ]
})";

// Both button states use one picture, so a press does not change the image.
const char* const kButtonOK = R"({
  "parts": [
    {"type": "button", "tag": 9999, "imgNormal": "common/button/common_button_ok.png",
     "imgClicked": "common/button/common_button_ok.png", "se": "OK", "ax": 0.5, "ay": 0, "x": 0.5, "y": 24}
  ]
})";

} // namespace

void writePicture(const std::string& packageRoot, const std::string& path, int width, int height) {
    // Stored as a plain PNG whatever the path; writeGamePicture is the one that follows the game's
    // encryption patterns.
    writeFile(packageRoot + path, encodePng(makePixels(width, height, [](int, int) { return 0x5F3103FFu; })));
}

void writeGamePicture(const std::string& root, const std::string& path, int width, int height) {
    contentpack::ImageRecipe recipe;
    // The path without its root decides whether the builder encrypts the picture, so root must not
    // be part of it.
    recipe.path = path;
    recipe.width = width;
    recipe.height = height;
    writeFile(root + path, contentpack::imageFile(recipe));
}

void writeUiPackage(const std::string& packageRoot) {
    // The content is just the word "font": the file can be found by name but holds no glyphs.
    writeFile(packageRoot + "fonts/HMXG3.ttf", "font");
    writeFile(packageRoot + "layout/common/popup_empty.json", kPopupEmpty);
    writeFile(packageRoot + "layout/common/popup_prompt.json", kPopupPrompt);
    writeFile(packageRoot + "layout/common/btn_OK.json", kButtonOK);
    for (const UiPicture& picture : kUiPictures) writePicture(packageRoot, picture.path, picture.width, picture.height);
}

// Only maxParticles varies, so a test can tell which of several files was loaded by that limit.
// The texture "dot.png" is named but not written here.
std::string particleFile(int maxParticles) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
           "<key>maxParticles</key><integer>" +
           std::to_string(maxParticles) +
           "</integer>\n<key>duration</key><real>-1</real>\n<key>particleLifespan</key><real>1</real>\n"
           "<key>emissionRate</key><real>10</real>\n<key>textureFileName</key><string>dot.png</string>\n"
           "</dict></plist>\n";
}

// The returned scene is the one handed to the director, so the caller may add to it but must not
// release it.
engine::Scene* startUiScene(const std::string& packageRoot) {
    writeUiPackage(packageRoot);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    return scene;
}

// Adds to count without resetting it. The listener keeps a reference to the variable, so a local
// of a function that returns early will not do.
void countTouchesBelow(int& count) {
    auto* below = engine::EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&count](engine::Touch*, engine::Event*) {
        ++count;
        // Returning true claims the touch, which keeps it from listeners further down.
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
}

} // namespace bnetest
