/*
 * Builds story scenes from small JSON fragments and compares what their getters return with
 * expected text. Most of the work is one table: each case gives a fragment, the name of a field
 * and the text that field must print. makeScene lays the fragment over a minimal scene, fields()
 * finds the printer for the name, and the str overloads turn numbers and flags into text, so
 * getters of different types share one loop. The tests after it cover what the table can't
 * express: scenes that are not made, the raw data a scene keeps, and picture names that are
 * refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "EngineTest.h"
#include "Models/Story/StorySceneModel.h"
#include "Models/Story/StoryValueReader.h"
#include "ResponseItems.h"
#include "engine/FileUtils.h"

using bnetest::jsonMap;
using engine::ValueMap;

namespace {

// The overload is chosen by the getter's return type, so the expected text also pins that type:
// with no keys given, "willVibrate" must print 0 while "runVibration" must print false.
std::string str(int v) { return std::to_string(v); }
// Default stream formatting drops trailing zeros, so 2.5 prints as "2.5" and a whole value such as
// -4 as "-4". std::to_string would give "2.500000", and the expected texts would no longer match.
std::string str(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
// Without this overload a bool would be promoted to int and print 1 or 0, and a flag could not be
// told from a number in the expected text.
std::string str(bool v) { return v ? "true" : "false"; }

// Writes each slot as effect, x, y, z and continue flag, with " | " between slots. A slot with
// effect 5 at 10.5, -4, 20 that continues reads "5 10.5 -4 20 true". Empty slots are printed too,
// so the position in the text shows which slot was filled.
std::string slots(const std::vector<StorySSInfo>& list) {
    std::string out;
    for (const StorySSInfo& s : list) {
        // The text of a slot is never empty, so an empty string here can only mean the first slot,
        // which gets no separator.
        if (!out.empty()) out += " | ";
        out += str(s.effectId) + " " + str(s.positionX) + " " + str(s.positionY) + " " + str(s.positionZ) + " " +
               str(s.continueFlg);
    }
    return out;
}

// The "chara." fields look at the first character alone, so a case that names one of them needs a
// fragment whose first character is kept by the scene.
StoryCharacterModel* firstCharacter(StorySceneModel* s) { return s->getCharacters().at(0); }

// The fields a case can name, each written as text.
using Field = std::function<std::string(StorySceneModel*)>;
// The table is built on the first call and shared afterwards. Its printers capture nothing and
// work only on the scene passed in, so no state carries over between cases. Several entries join
// related getters, which lets one case check them together: "bgm" prints the id and then the
// effect type, as in "3 1".
const std::map<std::string, Field>& fields() {
    static const std::map<std::string, Field> table = {
        {"id", [](StorySceneModel* s) { return str(s->getId()); }},
        {"next", [](StorySceneModel* s) { return str(s->getNextSID()); }},
        {"speaker", [](StorySceneModel* s) { return s->getSpeaker(); }},
        {"text", [](StorySceneModel* s) { return s->getStoryText(); }},
        {"willVibrate", [](StorySceneModel* s) { return str(s->getWillVibrate()); }},
        {"runVibration", [](StorySceneModel* s) { return str(s->getIsRunVibration()); }},
        {"still1", [](StorySceneModel* s) { return s->getStillImage1(); }},
        {"still2", [](StorySceneModel* s) { return s->getStillImage2(); }},
        {"popupType", [](StorySceneModel* s) { return str(s->getPopupType()); }},
        {"missionType", [](StorySceneModel* s) { return str(s->getMissionType()); }},
        {"missionId", [](StorySceneModel* s) { return str(s->getMissionID()); }},
        {"bgm", [](StorySceneModel* s) { return str(s->getBgmId()) + " " + str(s->getBgmEffectType()); }},
        {"bgmDelay", [](StorySceneModel* s) { return str(s->getBgmDelay()); }},
        {"se", [](StorySceneModel* s) { return str(s->getSeId()) + " " + str(s->getSeEffectType()); }},
        {"voice", [](StorySceneModel* s) { return s->getVoiceCode() + "#" + str(s->getVoiceHandle()); }},
        {"filter", [](StorySceneModel* s) { return str(s->getFilterType()); }},
        {"shake", [](StorySceneModel* s) { return str(s->getShakeType()); }},
        {"textwindow",
         [](StorySceneModel* s) {
             // The type is cast to its number, then come the shake flag, the two maximum sizes and
             // the time. Type 2 shaking at most 8 wide and 0 high for 0.25 reads "2 true 8 0
             // 0.25"; with no keys the sizes read -1, which keeps an absent size apart from a
             // given 0.
             return str(static_cast<int>(s->getTextwindowType())) + " " + str(s->getIsShakeTextwindow()) + " " +
                    str(s->getTextwindowShakeMaxWidth()) + " " + str(s->getTextwindowShakeMaxHeight()) + " " +
                    str(s->getTextwindowShakingTime());
         }},
        {"particle", [](StorySceneModel* s) { return str(s->getParticalID()); }},
        {"ss", [](StorySceneModel* s) { return slots(s->getSpriteStudioEffects()); }},
        {"popup", [](StorySceneModel* s) { return slots(s->getPopupIconEffects()); }},
        {"shader", [](StorySceneModel* s) { return str(s->getShaderType()); }},
        {"cutIn", [](StorySceneModel* s) { return s->getCutInFileID() + " " + str(s->getCutInEffectType()); }},
        {"frontispiece",
         [](StorySceneModel* s) { return s->getFrontispieceTitle() + "/" + s->getFrontispieceSubtitle(); }},
        {"flash", [](StorySceneModel* s) { return str(s->getIsRunFlash()); }},
        {"autoplay", [](StorySceneModel* s) { return str(s->getSceneAutoplayDuration()); }},
        {"characters",
         [](StorySceneModel* s) {
             std::string out;
             // Every code is closed with a semicolon, so the text shows count and order: "a;h;" is
             // two characters, and an empty list gives an empty text.
             for (StoryCharacterModel* c : s->getCharacters()) out += c->getCharaCode() + ";";
             return out;
         }},
        {"answers",
         [](StorySceneModel* s) {
             std::string out;
             // Prints number, target scene and word, as in "1>4 好;". An answer with an empty word
             // still shows up, as "4>6 ;", so it can't be mistaken for one that was left out.
             for (ChoiceModel* c : s->getChoices())
                 out += str(c->answerNo) + ">" + str(c->nextSceneId) + " " + c->answerWord + ";";
             return out;
         }},
        {"bg.path",
         [](StorySceneModel* s) {
             // Prefix and file name are joined, so a background without a picture prints the bare
             // folder "story_image/image/bg/" and not an empty text.
             return s->getBackgroundModel()->getPathPrefix() + s->getBackgroundModel()->getFileName();
         }},
        {"bg.color",
         [](StorySceneModel* s) {
             // The channels print as decimal numbers in the order red, green, blue. "FF8000" has
             // the pairs FF, 80 and 00 and so reads "255,128,0".
             engine::Color3B c = s->getBackgroundModel()->getBaseColor();
             return str(c.r) + "," + str(c.g) + "," + str(c.b);
         }},
        {"bg.effect", [](StorySceneModel* s) { return str(s->getBackgroundModel()->getEffectType()); }},
        {"bg.move",
         [](StorySceneModel* s) {
             // Position and direction print as numbers although the JSON gives words: "left" and
             // "right" come out as 2 and 3. An unknown word falls back to 1, and the match is case
             // sensitive, so "Left" also gives 1.
             BackgroundModel* bg = s->getBackgroundModel();
             return str(bg->getInitPosition()) + " " + str(bg->getMoveDirection()) + " " + str(bg->getMoveDuration());
         }},
        {"bg.scroll",
         [](StorySceneModel* s) {
             engine::Vec2 v = s->getBackgroundModel()->getScrollSpeed();
             return str(v.x) + "," + str(v.y);
         }},
        {"chara.effect",
         [](StorySceneModel* s) {
             return str(firstCharacter(s)->getEffect()) + " " + str(firstCharacter(s)->getEffectDelay());
         }},
        {"chara.shake",
         [](StorySceneModel* s) {
             // The shake effect is null unless both the pattern and the count are given. Printing
             // "none" lets a case expect that null; pattern 3 with count 2 prints "3x2".
             StoryCharacterShakeEffect* shake = firstCharacter(s)->getShakeEffect();
             return shake ? str(shake->getShakeType()) + "x" + str(shake->getCount()) : std::string("none");
         }},
        {"chara.place",
         [](StorySceneModel* s) {
             // The "z" only marks the second number in the text: position 2 and order 3 with both
             // flags off read "2 z3 false false".
             StoryCharacterModel* c = firstCharacter(s);
             return str(c->getPositionType()) + " z" + str(c->getZOrder()) + " " + str(c->getDarkFlg()) + " " +
                    str(c->getZoomFlg());
         }},
        {"chara.pictures",
         [](StorySceneModel* s) {
             // Single spaces join the five names, so an empty name shows as an extra space.
             // Without a changed face and a blink face there are three spaces between
             // "c01_body.png" and "c01_body". The last name is the changed face's file name
             // without its extension, or the body's when there is no changed face.
             StoryCharacterModel* c = firstCharacter(s);
             return c->getFilePath() + " " + c->getBaseImgName() + " " + c->getChangedFaceImgName() + " " +
                    c->getBlinkFaceImgName() + " " + c->getSpriteName();
         }},
    };
    return table;
}

// The minimal scene with the fragment's keys laid over it.
StorySceneModel* makeScene(const std::string& fragment) {
    // The fragment is a list of members without the outer braces; an empty one leaves the minimal
    // scene as it is.
    ValueMap scene = jsonMap(R"({"scene_id": 1, "background": {"img_hash": "bg_01", "extension": "jpg"}})");
    // A key of the fragment replaces the whole value and nothing is merged inside it. A case with
    // its own "background" therefore loses "bg_01" and "jpg" and must name its picture again. This
    // is what lets {"img_hash": "h"} test a background without an extension.
    for (auto& [key, value] : jsonMap("{" + fragment + "}")) scene[key] = value;
    // The result can be null, so callers assert it before they read a field.
    return StorySceneModel::createWithValueMap(scene);
}

// A "characters" fragment with one complete character and the extra keys.
std::string chara(const std::string& extra, const std::string& face = "") {
    // All five keys written here are required for a character to be kept, and so
    // "changed_face_img" is written even when the face is empty: an empty value is accepted, an
    // absent key is not. The comma before the extra keys is added only when there are some,
    // because a trailing comma would break the JSON.
    return R"("characters": [{"chara_cd": "c01", "main_chara_img": "c01_body.png", "changed_face_img": ")" + face +
           R"(", "position_type": 2, "z_order": 3)" + (extra.empty() ? "" : ", " + extra) + "}]";
}

// Three slots with effect 0, position 0, 0, drawing order 10 and no continue flag. Sprite and
// popup slots share these defaults.
const std::string kEmptySlots = "0 0 0 10 false | 0 0 0 10 false | 0 0 0 10 false";

// Fragment and expected text are owned strings because some are put together at run time, by
// chara() for example.
struct Case {
    std::string fragment;
    // Must be a key of the table in fields(); the loop checks this before it uses the name.
    const char* field;
    std::string expected;
};

class StorySceneModelTest : public bnetest::EngineTest {
protected:
    // The folder's path starts with the base fixture's _writable, so the base set-up goes first.
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance()->createDirectory(_writable + StorySceneModel::CHARA_PATH_PREFIX);
    }
};

} // namespace

// Cases with an empty fragment fix the defaults, the others change one group of keys. Several put
// a value on each side of a limit: background effect 4 is kept while 5 and -1 become 0, and a
// character effect of 0 or -3 becomes 1, the same as when the key is absent. Numbers given as
// strings are read as numbers, so "12" gives 12.
TEST_F(StorySceneModelTest, KeysAndTheirReadRules) {
    // In the slot cases the effect decides whether the other keys count. "ss_2_effect" is 0, so
    // its z of 5 is ignored and 10 is printed; "ss_3_effect" is -1, which is not 0, so the slot is
    // filled and takes the default position. A filled popup slot prints order 10 even where the
    // file says 99.
    const Case cases[] = {
        // The minimal scene: only "scene_id" and a background with its picture name.
        {"", "id", "1"},
        {"", "next", "0"},
        {"", "speaker", ""},
        {"", "text", ""},
        {"", "willVibrate", "0"},
        {"", "runVibration", "false"},
        {"", "still1", ""},
        {"", "still2", ""},
        {"", "characters", ""},
        {"", "answers", ""},
        {"", "popupType", "-1"},
        {"", "missionType", "-1"},
        {"", "missionId", "-1"},
        {"", "bgm", "0 0"},
        {"", "bgmDelay", "0"},
        {"", "se", "0 0"},
        {"", "voice", "#0"},
        {"", "filter", "0"},
        {"", "shake", "0"},
        {"", "textwindow", "0 false -1 -1 0"},
        {"", "particle", "0"},
        {"", "ss", kEmptySlots},
        {"", "popup", kEmptySlots},
        {"", "shader", "0"},
        {"", "cutIn", " 0"},
        {"", "frontispiece", "/"},
        {"", "flash", "false"},
        {"", "autoplay", "0"},
        {"", "bg.path", "story_image/image/bg/bg_01.jpg"},
        {"", "bg.color", "0,0,0"},
        {"", "bg.effect", "0"},
        {"", "bg.move", "1 1 0.5"},
        {"", "bg.scroll", "0,0"},

        // Plain reads.
        {R"("scene_id": 7, "next_scene_id": -1, "name_window_text": "%NAME%", "story_text": "<red>你</red>好")", "id",
         "7"},
        {R"("next_scene_id": -1)", "next", "-1"},
        {R"("name_window_text": "%NAME%")", "speaker", "%NAME%"},
        {R"("story_text": "<red>你</red>好")", "text", "<red>你</red>好"},
        {R"("next_scene_id": "12")", "next", "12"},

        // The stills cross: the file's second still is shown with faces on.
        {R"("still_image_2": "a.jpg", "still_image_1": "b.jpg")", "still1", "story_image/image/bg/a.jpg"},
        {R"("still_image_2": "a.jpg", "still_image_1": "b.jpg")", "still2", "story_image/image/bg/b.jpg"},
        {R"("still_image_2": "")", "still1", ""},

        // Sound, music and screen commands.
        {R"("bgm_id": 3, "bgm_effect": 1, "bgm_delay": 2.5)", "bgm", "3 1"},
        {R"("bgm_id": 3, "bgm_effect": 1, "bgm_delay": 2.5)", "bgmDelay", "2.5"},
        {R"("bgm_id": "7", "bgm_effect": "3")", "bgm", "7 3"},
        {R"("se_id": 101, "se_effect": 3)", "se", "101 3"},
        {R"("voice_cd": "c01_st_0001")", "voice", "c01_st_0001#0"},
        {R"("filter": 2, "shake": 1, "screen_effect": -1, "change_color": 2)", "filter", "2"},
        {R"("shake": 2)", "shake", "2"},
        {R"("screen_effect": -1)", "particle", "-1"},
        {R"("change_color": 2)", "shader", "2"},
        {R"("cut_in_file": "ci_01.png", "cut_in_effect": 1)", "cutIn", "story_image/image/cutin/ci_01.png 1"},
        {R"("frontispiece_title": "第一話", "frontispiece_subtitle": "春")", "frontispiece", "第一話/春"},
        {R"("auto_play": 1.5)", "autoplay", "1.5"},
        {R"("popup_type": -1, "mission_id": -1)", "popupType", "-1"},
        {R"("popup_type": 4, "mission_id": 12)", "missionId", "12"},
        {R"("mission_id": -1)", "missionId", "-1"},
        {R"("textwindow_type": 2, "textwindow_shake_flg": true, "textwindow_shake_max_width": 8,
            "textwindow_shake_max_height": 0, "textwindow_shake_sec": 0.25)",
         "textwindow", "2 true 8 0 0.25"},

        // The vibration flag is read twice: as a number and as a bool.
        {R"("vibration_flg": 2)", "willVibrate", "2"},
        {R"("vibration_flg": 2)", "runVibration", "true"},
        {R"("vibration_flg": true)", "willVibrate", "1"},

        // Bools: JSON booleans, numbers and numeric strings.
        {R"("flash_flg": true)", "flash", "true"},
        {R"("flash_flg": 1)", "flash", "true"},
        {R"("flash_flg": 0)", "flash", "false"},
        {R"("flash_flg": "1")", "flash", "true"},
        {R"("flash_flg": "0")", "flash", "false"},

        // Effect slots: a slot whose effect is absent or 0 stays empty and ignores its other keys.
        {R"("ss_1_effect": 5, "ss_1_position_x": 10.5, "ss_1_position_y": -4, "ss_1_position_z": 20,
            "ss_1_continue_flg": true, "ss_2_effect": 0, "ss_2_position_z": 5, "ss_3_effect": -1)",
         "ss", "5 10.5 -4 20 true | 0 0 0 10 false | -1 0 0 10 false"},
        {R"("ss_3_effect": 9, "ss_3_position_y": 2)", "ss", "0 0 0 10 false | 0 0 0 10 false | 9 0 2 10 false"},
        // Popup slots read the same way but keep their drawing order.
        {R"("popup_2_effect": 3, "popup_2_position_x": 1, "popup_2_position_z": 99, "popup_2_continue_flg": 1)",
         "popup", "0 0 0 10 false | 3 1 0 10 true | 0 0 0 10 false"},
        {R"("popup_1_effect": 0, "popup_1_position_x": 7)", "popup", kEmptySlots},

        // Background.
        {R"("background": {"img_hash": "h", "extension": "png", "base_color": "FF8000", "effect": 3,
                           "init_position": "left", "move_direction": "right", "move_duration": 2,
                           "scroll_x": 1.5, "scroll_y": -2})",
         "bg.move", "2 3 2"},
        {R"("background": {"img_hash": "h", "extension": "png", "base_color": "FF8000"})", "bg.color", "255,128,0"},
        {R"("background": {"img_hash": "h", "extension": "png", "effect": 4})", "bg.effect", "4"},
        {R"("background": {"img_hash": "h", "extension": "png", "effect": 5})", "bg.effect", "0"},
        {R"("background": {"img_hash": "h", "extension": "png", "effect": -1})", "bg.effect", "0"},
        {R"("background": {"img_hash": "h", "extension": "png", "init_position": "Left"})", "bg.move", "1 1 0.5"},
        {R"("background": {"img_hash": "h", "extension": "png", "move_duration": 0})", "bg.move", "1 1 0"},
        {R"("background": {"img_hash": "h", "extension": "png", "scroll_x": "3"})", "bg.scroll", "3,0"},
        {R"("background": {"img_hash": "sub/h", "extension": "png"})", "bg.path", "story_image/image/bg/sub/h.png"},
        // Without its picture name the background stays, without a picture.
        {R"("background": {"extension": "png", "base_color": "FFFFFF"})", "bg.path", "story_image/image/bg/"},
        {R"("background": {"img_hash": "h"})", "bg.path", "story_image/image/bg/"},
        {R"("background": {"extension": "png", "base_color": "FFFFFF"})", "bg.color", "255,255,255"},

        // Characters.
        {chara(""), "chara.effect", "1 0"},
        {chara(R"("chara_effect": 0)"), "chara.effect", "1 0"},
        {chara(R"("chara_effect": -3)"), "chara.effect", "1 0"},
        {chara(R"("chara_effect": 4, "position_delay": 0.3)"), "chara.effect", "4 0.3"},
        {chara(""), "chara.shake", "none"},
        {chara(R"("shake_pattern": 3)"), "chara.shake", "none"},
        {chara(R"("shake_count": 2)"), "chara.shake", "none"},
        {chara(R"("shake_pattern": 3, "shake_count": 2)"), "chara.shake", "3x2"},
        {chara(""), "chara.place", "2 z3 false false"},
        {chara(R"("dark_flg": 1, "zoom_flg": "1")"), "chara.place", "2 z3 true true"},
        {chara(R"("path_prefix": "../../")"), "chara.pictures", "story_image/image/chara/ c01_body.png   c01_body"},
        {chara(R"("face_blink_img": "c01_blink.png")", "c01_face.png"), "chara.pictures",
         "story_image/image/chara/ c01_body.png c01_face.png c01_blink.png c01_face"},
        {R"("characters": [])", "characters", ""},

        // A character or an answer without a required key is left out; the scene keeps the rest.
        {R"("characters": [{"chara_cd": "a", "main_chara_img": "x", "changed_face_img": "", "position_type": 1, "z_order": 1},
                           {"main_chara_img": "x", "changed_face_img": "", "position_type": 1, "z_order": 1},
                           {"chara_cd": "c", "changed_face_img": "", "position_type": 1, "z_order": 1},
                           {"chara_cd": "d", "main_chara_img": "x", "position_type": 1, "z_order": 1},
                           {"chara_cd": "e", "main_chara_img": "x", "changed_face_img": "", "z_order": 1},
                           {"chara_cd": "f", "main_chara_img": "x", "changed_face_img": "", "position_type": 1},
                           "g",
                           {"chara_cd": "h", "main_chara_img": "x", "changed_face_img": "", "position_type": 1, "z_order": 1}])",
         "characters", "a;h;"},
        {R"("answers": [{"answer_no": 1, "next_scene_id": 4, "answer_word": "好"},
                        {"next_scene_id": 5, "answer_word": "x"}, {"answer_no": 2, "answer_word": "x"},
                        {"answer_no": 3, "next_scene_id": 5},
                        {"answer_no": "4", "next_scene_id": "6", "answer_word": ""}])",
         "answers", "1>4 好;4>6 ;"},
        {R"("answers": [])", "answers", ""},
    };
    for (const Case& c : cases) {
        // All cases fail at the same lines below, so the trace names the fragment and the field
        // that were being checked.
        SCOPED_TRACE(c.fragment + " -> " + c.field);
        // Each case gets a new scene, so keys from an earlier fragment can't affect a later one.
        StorySceneModel* scene = makeScene(c.fragment);
        // An ASSERT ends the whole test, and it has to here: the printers use the scene pointer
        // without checking it.
        ASSERT_NE(scene, nullptr);
        // at() throws for an unknown name. Looking first turns a misspelt field into a failure
        // that shows the name.
        ASSERT_TRUE(fields().count(c.field)) << c.field;
        EXPECT_EQ(fields().at(c.field)(scene), c.expected);
    }
}

// The background is the one key a scene can't be made without. Its presence counts, not its kind:
// {"background": 3} still gives a scene, and that map has no "scene_id" either.
TEST_F(StorySceneModelTest, SceneWithoutBackgroundIsNotMade) {
    EXPECT_EQ(StorySceneModel::createWithValueMap(jsonMap(R"({"scene_id": 1, "story_text": "x"})")), nullptr);
    EXPECT_EQ(StorySceneModel::createWithValueMap(ValueMap()), nullptr);
    // A background of another kind is a background without a picture.
    StorySceneModel* scene = StorySceneModel::createWithValueMap(jsonMap(R"({"background": 3})"));
    // Ends the test before the background is read through a null scene.
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getBackgroundModel()->getFileName(), "");
}

// The scene keeps the map it was made from, including keys the model has no field for, such as
// "extra" here. The background keeps only its own nested object.
TEST_F(StorySceneModelTest, SceneDataIsTheWholeObject) {
    const std::string json = R"({"scene_id": 4, "background": {"img_hash": "h", "extension": "png"}, "extra": [1]})";
    StorySceneModel* scene = StorySceneModel::createWithValueMap(jsonMap(json));
    ASSERT_NE(scene, nullptr);
    // The JSON is parsed a second time, so the comparison is by content against a map the scene
    // never touched.
    EXPECT_EQ(scene->getSceneData(), jsonMap(json));
    EXPECT_EQ(scene->getBackgroundModel()->getBackgroundData(), jsonMap(R"({"img_hash": "h", "extension": "png"})"));
}

// Picture names come from downloaded files and are joined to fixed folders.
TEST_F(StorySceneModelTest, PictureNamesThatLeaveTheirFolderAreRefused) {
    // A name is refused when it starts with a separator or when one of its segments is exactly
    // "..". Slash and backslash both separate. Dots inside a longer segment are allowed, so
    // "a..b.jpg", "..a.jpg" and "a/.../b" pass, while "sub/.." is refused although it would only
    // lead back to the folder itself.
    const std::pair<const char*, bool> names[] = {
        {"a.jpg", true},
        {"sub/a.jpg", true},
        {"chara/x/a.png", true},
        {"a\\b.jpg", true},
        {"a..b.jpg", true},
        {"..a.jpg", true},
        {".hidden", true},
        {"a/.../b", true},
        {"../a.jpg", false},
        {"sub/../../a.jpg", false},
        {"sub/..", false},
        {"..", false},
        {"/etc/passwd", false},
        {"//a.jpg", false},
        {"sub\\..\\a.jpg", false},
        {"\\a.jpg", false},
        {"\\\\host\\a.jpg", false},
    };
    for (const auto& [name, safe] : names) {
        SCOPED_TRACE(name);
        // The rule is checked directly first, then through the scene below, which shows that both
        // stills and the cut-in apply it.
        EXPECT_EQ(StoryValueReader::isSafePictureName(name), safe);
        std::string quoted = "\"";
        // A backslash has to be doubled inside a JSON string. Unescaped, the "\b" in a\b.jpg would
        // be read as a backspace, and the name tested would not be the one in the table.
        for (char c : std::string(name)) quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
        quoted += '"';
        // The same name goes into both stills, so it makes no difference here that the two keys
        // cross.
        StorySceneModel* scene = makeScene(R"("still_image_2": )" + quoted + R"(, "still_image_1": )" + quoted +
                                           R"(, "cut_in_file": )" + quoted);
        ASSERT_NE(scene, nullptr);
        // A refused name gives an empty text and not the bare folder: "sub/a.jpg" becomes
        // "story_image/image/bg/sub/a.jpg", "../a.jpg" becomes "".
        const std::string bg = safe ? std::string("story_image/image/bg/") + name : "";
        EXPECT_EQ(scene->getStillImage1(), bg);
        EXPECT_EQ(scene->getStillImage2(), bg);
        EXPECT_EQ(scene->getCutInFileID(), safe ? std::string("story_image/image/cutin/") + name : "");
    }
    // For a background the rule applies to the finished file name, hash plus dot plus extension.
    // "x" with "/../png" makes "x./../png", which has a ".." segment and is refused. ".." with
    // "png" makes "...png", a single harmless segment, and is kept.
    const std::pair<const char*, const char*> backgrounds[] = {
        {R"({"img_hash": "../../../x", "extension": "png"})", ""},
        {R"({"img_hash": "/x", "extension": "png"})", ""},
        {R"({"img_hash": "x", "extension": "/../png"})", ""},
        {R"({"img_hash": "..", "extension": "png"})", "...png"},
    };
    for (const auto& [background, file] : backgrounds) {
        SCOPED_TRACE(background);
        StorySceneModel* scene = makeScene(std::string(R"("background": )") + background);
        // A refused picture does not cost the scene: it is still made, with an empty background
        // file name.
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getBackgroundModel()->getFileName(), file);
    }
}
