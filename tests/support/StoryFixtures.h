#pragma once
// Story chapters made in a test: ticket files, and character sprite sheets whose pictures the
// content builder makes and encrypts as the game's character pictures are.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"

namespace bnetest::story {

// Drops the settings and sprite-frame singletons, which outlive an engine.
void dropStorySingletons();

// A fresh engine, settings and sprite frames for each test; the story model, if one was made,
// goes before the engine does.
template <class Model> class StoryModelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dropStorySingletons();
    }
    void TearDown() override {
        _model.reset();
        dropStorySingletons();
        EngineTest::TearDown();
    }

    std::unique_ptr<Model> _model;
};

// "cNN_face_01_00": the sheet of character NN; a face picture "cNN_face_01_00_01.png" finds it.
std::string sheetName(int n);
// The frame list (frames "<sheet>_00.png" and "<sheet>_01.png") and the 16 x 16 picture of the
// sheet in <writable>story_image/image/chara/; with brokenPicture the picture does not decode.
void writeSheet(const std::string& writable, const std::string& sheet, bool brokenPicture = false);
// One picture of a character sheet: a rectangle of one colour (0xRRGGBBAA).
struct SheetFrame {
    std::string name; // the frame name, "<sheet>_00.png"
    int x, y, width, height;
    uint32_t colour;
};
// A sheet of the frames (transparent between them) written as the chapter stores it, encrypted
// in <writable>story_image/image/chara/, and loaded into the sprite-frame cache as the story
// model loads a sheet: its picture decrypted and cached under its full path, then its frames.
void loadSheet(const std::string& writable, const std::string& sheet, int width, int height,
               const std::vector<SheetFrame>& frames);
// A character object drawn from the sheet.
std::string character(const std::string& sheet, const std::string& code = "c01");
// A scene object: id, next id, the characters of the given sheets, and extra keys ("" or
// "\"key\": value, ...").
std::string scene(int id, int next, std::initializer_list<std::string> sheets = {}, const std::string& extra = "");
// {"tickets": {"scenes": [<scenes>]}<root extra>} written to <writable>story/<chapter>/json/<ticket>.json.
void writeTicket(const std::string& writable, int chapter, int ticket, const std::string& scenes,
                 const std::string& rootExtra = "");

} // namespace bnetest::story
