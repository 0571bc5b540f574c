/*
 * Feeds small ticket files to StoryJsonModel and checks what the model holds afterwards: mission
 * records, scenes with their characters and answers, and texts with the player's nickname filled
 * in. Nearly all cases go through parse(), which writes a ticket file under one fixed path and
 * reads it with parseJsonAndCheckHash. missions() turns the records into one string, so that the
 * tables can state a whole result in a line. The last test hands two parsed scenes to
 * clearUnusedResource and looks at which pictures are left in the texture cache.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelTest.h"
#include "Models/ModelManager.h"
#include "Models/Story/StoryJsonModel.h"
#include "Models/UserModel.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"

namespace {

std::string str(int v) { return std::to_string(v); }

// Every mission record the model holds, by type: "type:field/field ...", separated by spaces.
std::string missions(const StoryJsonModel& m) {
    std::vector<std::string> out;
    // A getter gives null for a type without a record, and that type then adds nothing to the
    // string. The leading numbers match the mission_type of the JSON, and a type 4 record has no
    // id to show.
    if (auto* r = m.getLetterRequiredModel())
        out.push_back("1:" + str(r->getId()) + "/" + str(r->getRequiredValue()) + "/" + r->getName());
    if (auto* r = m.getSelectPOVModel()) out.push_back("2:" + str(r->getId()));
    if (auto* r = m.getAvatarCheckModel()) out.push_back("3:" + str(r->getId()) + "/" + str(r->getGetScenesId()));
    if (auto* r = m.getFavorableUPModel()) out.push_back("4:" + str(r->getIsFavorableUP()));
    if (auto* r = m.getLetterPresentModel())
        out.push_back("6:" + str(r->getId()) + "/" + str(r->getRequiredValue()) + "/" + r->getName());
    if (auto* r = m.getStoryPresentModel()) out.push_back("7:" + str(r->getId()) + "/" + r->getStoryName());
    if (auto* r = m.getParaCheckModel()) out.push_back("8:" + str(r->getId()) + "/" + str(r->getRequiredValue()));
    if (auto* r = m.getItemPresentModel())
        out.push_back("9:" + str(r->getId()) + "/" + r->getCharaName() + "/" + r->getItemName());
    std::string joined;
    for (const std::string& s : out) joined += (joined.empty() ? "" : " ") + s;
    return joined;
}

class StoryJsonModelTest : public bnetest::ModelTest {
protected:
    static constexpr const char* kPath = "story/old/ticket.json";

    void write(const std::string& json) {
        bnetest::writeFile(_package + kPath, json);
        // The path is the same for every case, so what the file utilities remember about it from
        // the case before has to go.
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    // A file of one ticket with these missions and scenes (JSON array bodies).
    bool parse(StoryJsonModel& model, const std::string& missionList, const std::string& sceneList) {
        // Both lists are placed inside the brackets as they come, so they may be empty or hold
        // several objects separated by commas. The fixed 12, 3 and 40 around them are checked in
        // the scene test.
        write(R"({"story_cd": 12, "ticket_end_type": 3, "tickets": {"ticket_id": 40, "missions": [)" + missionList +
              R"(], "scenes": [)" + sceneList + "]}}");
        return model.parseJsonAndCheckHash(kPath);
    }
};

} // namespace

TEST_F(StoryJsonModelTest, MissionsGiveOneRecordPerType) {
    // The fallbacks differ by type: a missing id is 0 for types 2 and 3 but -1 for type 7, and a
    // missing required_value is 0 for type 1 but -1 for type 8. Types 0, 5 and 10 and an empty
    // object leave no record and do not fail the parse. Of two missions of one type the later
    // wins: ids 3 and 4 of type 2 give "2:4".
    const struct {
        const char* missionList;
        const char* records;
    } cases[] = {
        {R"({"mission_type": 1, "mission_info": {"id": 5, "required_value": 80, "name": "蓮"}})", "1:5/80/蓮"},
        {R"({"mission_type": 1, "mission_info": {"id": 5, "name": "蓮"}})", "1:5/0/蓮"},
        {R"({"mission_type": 2, "mission_info": {"id": 3}})", "2:3"},
        {R"({"mission_type": 2, "mission_info": {}})", "2:0"},
        {R"({"mission_type": 3, "mission_info": {"id": 1, "get_scenes_id": 7}})", "3:1/7"},
        {R"({"mission_type": 3, "mission_info": {"get_scenes_id": 7}})", "3:0/7"},
        {R"({"mission_type": 4, "mission_info": {"isFavorableUP": 1}})", "4:1"},
        {R"({"mission_type": 4})", "4:-1"},
        {R"({"mission_type": 6, "mission_info": {"id": 2, "required_value": 50, "name": "蓮"}})", "6:2/50/蓮"},
        {R"({"mission_type": 6, "mission_info": {"id": 2, "required_value": 50}})", "6:2/50/"},
        {R"({"mission_type": 7, "mission_info": {"id": 4, "story_name": "雨の日"}})", "7:4/雨の日"},
        {R"({"mission_type": 7, "mission_info": {"story_name": "雨の日"}})", "7:-1/雨の日"},
        {R"({"mission_type": 8, "mission_info": {"id": 9, "required_value": 3}})", "8:9/3"},
        {R"({"mission_type": 8, "mission_info": {"id": 9}})", "8:9/-1"},
        {R"({"mission_type": 9, "mission_info": {"id": 1, "chara_name": "蓮", "item_name": "花"}})", "9:1/蓮/花"},
        {R"({"mission_type": 9, "mission_info": {"id": 1, "chara_name": "蓮"}})", "9:1/蓮/"},
        {R"({"mission_type": 5, "mission_info": {"id": 1}}, {"mission_type": 10}, {"mission_type": 0}, {})", ""},
        {R"({"mission_type": 2, "mission_info": {"id": 3}}, {"mission_type": 8, "mission_info": {"id": 1}},
            {"mission_type": 2, "mission_info": {"id": 4}})",
         "2:4 8:1/-1"},
    };
    for (const auto& c : cases) {
        // A new model per case, so that no record of an earlier case can slip into the string.
        StoryJsonModel model;
        ASSERT_TRUE(parse(model, c.missionList, R"({"scene_cd": 1})")) << c.missionList;
        EXPECT_EQ(missions(model), c.records) << c.missionList;
    }
}

TEST_F(StoryJsonModelTest, ScenesAreKeptByIdWithTheNicknameInTheirTexts) {
    // Saved before the parse, so that the name is there whenever the model fills it in. %NAME%
    // stands twice in the first text, and both places have to change.
    ModelManager::getInstance()->getUserModel()->saveStatus(engine::ValueMap{{"nickname", engine::Value("小雪")}});
    StoryJsonModel model;
    // The scenes come in the order 3, 1, 2, 1. The joined script keeps that order and includes the
    // second scene 1, although that one is not stored. The empty text of scene 2 adds only its two
    // line breaks, hence the four in a row before the last text.
    ASSERT_TRUE(parse(model, "",
                      R"({"scene_cd": 3, "story_text": "%NAME%、おはよう。%NAME%！", "name_window_text": "%NAME%",
                          "background_img_hash": "bg_03.png", "next_scene_cd": 9,
                          "characters": [{"main_chara_img": "c1.png", "sub_chara_img": "c1_s.png"},
                                         {"main_chara_img": "c0.png", "position_type": 3},
                                         {"main_chara_img": "c1.png", "position_type": 2}],
                          "answers": [{"answer_no": 2, "next_scene_cd": 5, "answer_word": "はい"},
                                      {"answer_no": 1, "next_scene_cd": 6, "answer_word": "いいえ"}]},
                         {"scene_cd": 1, "story_text": "一"},
                         {"scene_cd": 2, "story_text": ""},
                         {"scene_cd": 1, "story_text": "重複"})"));
    EXPECT_EQ(model.getStoryCode(), 12);
    EXPECT_EQ(model.getEndType(), 3);
    EXPECT_EQ(model.getTicketId(), 40);
    // Sorted and without the duplicate, while the first scene of the ticket is the first one in
    // the file, 3.
    EXPECT_EQ(model.getSIDVector(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(model.getFirstSID(), 3);
    EXPECT_EQ(model.getSceneWithID(4), nullptr);
    // Every scene read, a trailing pair of line breaks included.
    EXPECT_EQ(model.getAllScripts(), "小雪、おはよう。小雪！\n\n一\n\n\n\n重複\n\n");

    SceneJsonModel* first = model.getSceneWithID(3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getNameWindowText(), "小雪");
    EXPECT_EQ(first->getBackgroundImageName(), "bg_03.png");
    EXPECT_EQ(first->getNextSceneId(), 9);
    // Three entries give two characters, because they are keyed by main picture and c1.png comes
    // twice. The first entry stays: it has no position_type and so reads 1, not the 2 of the later
    // one.
    ASSERT_EQ(first->getCharacters().size(), 2u);
    EXPECT_EQ(first->getCharacters().at("c1.png").positionType, 1);
    EXPECT_EQ(first->getCharacters().at("c1.png").subImage, "c1_s.png");
    EXPECT_EQ(first->getCharacters().at("c0.png").positionType, 3);
    // Sorted by name and with the sub picture included. c0.png has none, and no empty name is
    // listed for it.
    EXPECT_EQ(first->getAllCharaImageNames(), (std::vector<std::string>{"c0.png", "c1.png", "c1_s.png"}));
    ASSERT_EQ(first->getAnswers().size(), 2u);
    // Answers stay in the order of the file and are not sorted by answer_no, so number 2 comes
    // first.
    EXPECT_EQ(first->getAnswers()[0].answerNo, 2);
    EXPECT_EQ(first->getAnswers()[0].nextSceneId, 5);
    EXPECT_EQ(first->getAnswers()[0].answerWord, "はい");
    EXPECT_EQ(first->getAnswers()[1].answerWord, "いいえ");

    // The first of two scenes with one id stays; the next scene is the following id by default.
    EXPECT_EQ(model.getSceneWithID(1)->getStoryText(), "一");
    // Scene 1 names no next scene and gets 1 + 1 = 2.
    EXPECT_EQ(model.getSceneWithID(1)->getNextSceneId(), 2);
    EXPECT_EQ(model.getSceneWithID(2)->getNextSceneId(), 3);
}

TEST_F(StoryJsonModelTest, TheNextSceneOfTheLastPossibleIdIsNone) {
    // The default of id + 1 would overflow an int at 2147483647, so that id gives 0 instead. A
    // next scene named in the file is used even there, and 2147483646 still counts up normally.
    // Negative ids are valid as well: -5 leads to -4.
    const struct {
        const char* scene;
        int next;
    } cases[] = {
        {R"({"scene_cd": 2147483647})", 0},
        {R"({"scene_cd": 2147483647, "next_scene_cd": 5})", 5},
        {R"({"scene_cd": 2147483646})", 2147483647},
        {R"({"scene_cd": -5})", -4},
    };
    for (const auto& c : cases) {
        StoryJsonModel model;
        ASSERT_TRUE(parse(model, "", c.scene)) << c.scene;
        ASSERT_EQ(model.getSIDVector().size(), 1u) << c.scene;
        EXPECT_EQ(model.getSceneWithID(model.getFirstSID())->getNextSceneId(), c.next) << c.scene;
    }
}

TEST_F(StoryJsonModelTest, OnlyAReadableObjectIsParsed) {
    // Well-formed JSON with 600 arrays inside one another, so only the depth can be the reason for
    // refusing it.
    std::string deep = "{\"a\": ";
    for (int i = 0; i < 600; ++i) deep += "[";
    for (int i = 0; i < 600; ++i) deep += "]";
    deep += "}";
    const struct {
        const char* name;
        std::string file; // "-" for no file
        bool parsed;
    } cases[] = {
        {"no file", "-", false},
        {"an empty file", "", false},
        {"not JSON", "{\"story_cd\":", false},
        {"an array", "[{\"story_cd\": 1}]", false},
        {"too deep", deep, false},
        {"an empty object", "{}", true},
    };
    for (const auto& c : cases) {
        // Removes the file of the case before. The "-" case writes nothing, which sets it apart
        // from the empty file, and it also skips the purge in write(), so the purge below is
        // needed.
        engine::FileUtils::getInstance()->removeFile(_package + kPath);
        if (c.file != "-") write(c.file);
        engine::FileUtils::getInstance()->purgeCachedEntries();
        StoryJsonModel model;
        EXPECT_EQ(model.parseJsonAndCheckHash(kPath), c.parsed) << c.name;
        if (!c.parsed) continue;
        // An empty object is a valid ticket file: the codes read 0, there are no scenes, and the
        // first scene id is -1.
        EXPECT_EQ(model.getStoryCode(), 0);
        EXPECT_EQ(model.getEndType(), 0);
        EXPECT_TRUE(model.getSIDVector().empty());
        EXPECT_EQ(model.getFirstSID(), -1);
        EXPECT_EQ(missions(model), "");
    }
}

TEST_F(StoryJsonModelTest, TexturesTheNextSceneNoLongerShowsAreDropped) {
    // In the first case bg_a, c1 and c1_s belong to the previous scene only and go, while c2 is in
    // both and stays. In the second only c1 goes, because c1_s is now a main picture. There bg_b,
    // c2 and c3 stay although neither scene shows them: just the pictures of the previous scene
    // are candidates.
    const char* pictures[] = {"bg_a.png", "bg_b.png", "c1.png", "c1_s.png", "c2.png", "c3.png"};
    const struct {
        const char* name;
        const char* previous;
        const char* next;
        const char* kept; // the pictures left in the cache, in the order above
    } cases[] = {
        {"new background and characters",
         R"({"scene_cd": 1, "background_img_hash": "bg_a.png",
             "characters": [{"main_chara_img": "c1.png", "sub_chara_img": "c1_s.png"}, {"main_chara_img": "c2.png"}]})",
         R"({"scene_cd": 2, "background_img_hash": "bg_b.png", "characters": [{"main_chara_img": "c2.png"},
             {"main_chara_img": "c3.png"}]})",
         "bg_b.png c2.png c3.png"},
        {"the same background; a sub picture shown as a main one",
         R"({"scene_cd": 1, "background_img_hash": "bg_a.png",
             "characters": [{"main_chara_img": "c1.png", "sub_chara_img": "c1_s.png"}]})",
         R"({"scene_cd": 2, "background_img_hash": "bg_a.png", "characters": [{"main_chara_img": "c1_s.png"}]})",
         "bg_a.png bg_b.png c1_s.png c2.png c3.png"},
    };
    // Real files are needed, as addImage has to return a texture for each of them.
    for (const char* picture : pictures) bnetest::writePicture(_package, picture, 8, 8);
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    for (const auto& c : cases) {
        // Loaded again for every case, since the one before has dropped some of them.
        for (const char* picture : pictures) ASSERT_NE(cache->addImage(picture), nullptr);
        StoryJsonModel model;
        ASSERT_TRUE(parse(model, "", std::string(c.previous) + "," + c.next)) << c.name;
        // The scene being left comes first and the one to be shown second. Swapped, the pictures
        // about to be shown would be the ones at risk.
        StoryJsonModel::clearUnusedResource(model.getSceneWithID(1), model.getSceneWithID(2));
        std::string kept;
        // Goes through the pictures in their fixed order, so that the joined names can be compared
        // as one string.
        for (const char* picture : pictures)
            if (cache->getTextureForKey(picture)) kept += std::string(kept.empty() ? "" : " ") + picture;
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}
