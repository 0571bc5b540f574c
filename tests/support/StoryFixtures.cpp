/*
 * Builds a story test's input files and, for sheets, the engine's caches. Ticket JSON is made from
 * the inside out: character strings go into scene, and the caller joins the scene strings with
 * commas for writeTicket to wrap and store. A sheet is a plist of frames beside one PNG;
 * writeSheet only leaves both on disk, while loadSheet also reads them into the texture and
 * sprite-frame caches. Values are pasted in unescaped, so names, codes and extra keys must already
 * be valid JSON or XML.
 */
#include "StoryFixtures.h"

#include <cstdio>

#include "TempDir.h"
#include "UtilClasses/BaseImage.h"
#include "UtilClasses/UserConfig.h"
#include "contentpack/Images.h"
#include "contentpack/Manifest.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace bnetest::story {

void dropStorySingletons() {
    UserConfig::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
}

// The number is padded to two digits but never cut: 7 gives "c07_face_01_00" and 123 gives
// "c123_face_01_00".
std::string sheetName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "c%02d_face_01_00", n);
    return name;
}

void writeSheet(const std::string& writable, const std::string& sheet, bool brokenPicture) {
    const std::string folder = writable + "story_image/image/chara/";
    std::string frames;
    // Both frames name the same 8 x 16 rectangle at the origin, so they differ in name only and
    // the right half of the 16 x 16 picture belongs to no frame.
    for (const char* frame : {"_00.png", "_01.png"})
        frames += "<key>" + sheet + frame + R"(</key><dict>
      <key>frame</key><string>{{0,0},{8,16}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{8,16}}</string>
      <key>sourceSize</key><string>{8,16}</string></dict>)";
    writeFile(folder + sheet + ".plist",
              R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>)" +
                  frames +
                  R"(</dict><key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>)" +
                  sheet + R"(.png</string><key>size</key><string>{16,16}</string></dict></dict></plist>)");
    contentpack::ImageRecipe recipe;
    // The path leaves out the writable folder because the picture builder goes by the game's own
    // path to decide on encryption.
    recipe.path = "story_image/image/chara/" + sheet + ".png";
    recipe.width = 16;
    recipe.height = 16;
    recipe.pattern = "checker";
    // The plist above is valid in both cases, so a broken sheet fails at its picture and not at
    // its frame list.
    writeFile(folder + sheet + ".png", brokenPicture ? std::string("not a picture") : contentpack::imageFile(recipe));
}

void loadSheet(const std::string& writable, const std::string& sheet, int width, int height,
               const std::vector<SheetFrame>& frames) {
    const std::string folder = "story_image/image/chara/";
    // The vector starts zeroed, which makes each pixel outside the frames fully transparent.
    // Widening width first keeps the product out of int arithmetic.
    contentpack::Pixels pixels{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    std::string list;
    for (const SheetFrame& f : frames) {
        // Nothing is clipped here, so a frame's rectangle must lie inside width x height. Where
        // two frames overlap, the later one in the list wins.
        for (int y = f.y; y < f.y + f.height; ++y)
            for (int x = f.x; x < f.x + f.width; ++x) {
                // Rows follow each other without padding, four bytes a pixel: in a sheet 16 wide,
                // pixel (3,2) starts at byte (2 * 16 + 3) * 4 = 140.
                uint8_t* o = pixels.rgba.data() + (size_t(y) * width + x) * 4;
                // The top byte is red and the lowest is alpha: 0xFF8000FF is stored as 255, 128,
                // 0, 255.
                o[0] = uint8_t(f.colour >> 24), o[1] = uint8_t(f.colour >> 16), o[2] = uint8_t(f.colour >> 8),
                o[3] = uint8_t(f.colour);
            }
        // A frame at (8,0) of 8 x 16 becomes "{{8,0},{8,16}}".
        const std::string rect = "{{" + std::to_string(f.x) + "," + std::to_string(f.y) + "},{" +
                                 std::to_string(f.width) + "," + std::to_string(f.height) + "}}";
        const std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
        list += "<key>" + f.name + "</key><dict><key>frame</key><string>" + rect +
                "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                "<key>sourceColorRect</key><string>{{0,0}," +
                size + "}</string><key>sourceSize</key><string>" + size + "</string></dict>";
    }
    // Encrypted by a direct call, whatever the path, unlike writeSheet, which leaves that to
    // imageFile.
    writeFile(writable + folder + sheet + ".png", contentpack::encryptResource(contentpack::encodePng(pixels)));
    writeFile(writable + folder + sheet + ".plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" +
                  list + "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>" +
                  "<key>textureFileName</key><string>" + sheet + ".png</string><key>size</key><string>{" +
                  std::to_string(width) + "," + std::to_string(height) + "}</string></dict></dict></plist>");

    const std::string texture = folder + sheet + ".png";
    auto* image = new BaseImage();
    // The picture is cached before the frame list that names it is read. If it does not load,
    // nothing is cached, yet the frame list is still added.
    if (image->initWithImageFile(texture))
        engine::Director::getInstance()->getTextureCache()->addImage(
            image, engine::FileUtils::getInstance()->fullPathForFilename(texture));
    // Gives up the reference that new created, whether or not the picture loaded.
    image->release();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(folder + sheet + ".plist");
}

std::string character(const std::string& sheet, const std::string& code) {
    return R"({"chara_cd": ")" + code + R"(", "main_chara_img": ")" + sheet + R"(_00.png", "changed_face_img": ")" +
           sheet + R"(_01.png", "position_type": 1, "z_order": 1})";
}

std::string scene(int id, int next, std::initializer_list<std::string> sheets, const std::string& extra) {
    std::string characters;
    // The separator is added only once something precedes it. Each character takes the default
    // code, so two sheets in one scene give two characters that both carry "c01".
    for (const std::string& sheet : sheets) characters += (characters.empty() ? "" : ", ") + character(sheet);
    return R"({"scene_id": )" + std::to_string(id) + R"(, "next_scene_id": )" + std::to_string(next) +
           R"(, "background": {"img_hash": "bg", "extension": "png"}, "characters": [)" + characters + "]" +
           (extra.empty() ? "" : ", " + extra) + "}";
}

void writeTicket(const std::string& writable, int chapter, int ticket, const std::string& scenes,
                 const std::string& rootExtra) {
    // Chapter 3, ticket 12 lands in "story/3/json/12.json". The extra keys become siblings of
    // "tickets", not members of it.
    writeFile(writable + "story/" + std::to_string(chapter) + "/json/" + std::to_string(ticket) + ".json",
              R"({"tickets": {"scenes": [)" + scenes + "]}" + (rootExtra.empty() ? "" : ", " + rootExtra) + "}");
}

} // namespace bnetest::story
