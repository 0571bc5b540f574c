/*
 * Feeds SoundModel rows written as JSON and checks the getters afterwards, covering a full row,
 * odd types, a volume given as text and an empty row. The tests build their models through one
 * helper that leaves ownership to the autorelease pool.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "Models/SoundModel.h"
#include "ResponseItems.h"

using bnetest::jsonMap;

namespace {

// A row as the master file holds it; JSON reads every number as a double.
SoundModel* row(const std::string& json) {
    auto* model = new SoundModel();
    // EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function that
    // returns a value; a failed init is reported and the model still comes back.
    EXPECT_TRUE(model->initWithValueMap(jsonMap(json)));
    model->autorelease();
    return model;
}

class SoundModelTest : public bnetest::EngineTest {};

} // namespace

TEST_F(SoundModelTest, ReadsEveryKeyOfTheRow) {
    SoundModel* model = row(R"({"sound_id": 1001, "sound_type": "BGM", "loop_count": -1, "file_name": "bgm_title.ogg",
                                "volume": 0.5, "hash": "9f86d081", "start": 100, "end": 200})");
    EXPECT_EQ(model->getSoundId(), 1001);
    EXPECT_EQ(model->getSoundType(), SoundModel::SOUND_TYPE_BGM);
    EXPECT_EQ(model->getLoopCount(), -1);
    EXPECT_EQ(model->getFileName(), "bgm_title.ogg");
    EXPECT_FLOAT_EQ(model->getVolume(), 0.5f);
    EXPECT_EQ(model->getHash(), "9f86d081");
    EXPECT_EQ(model->getStart(), 100);
    EXPECT_EQ(model->getEnd(), 200);
    // No key of the row feeds this one: it starts at -1 and changes through its setter.
    EXPECT_EQ(model->getPlaySoundId(), -1);
    model->setPlaySoundId(4);
    EXPECT_EQ(model->getPlaySoundId(), 4);
}

TEST_F(SoundModelTest, TypeComesFromItsText) {
    // Each text is a raw JSON value, quotes included, pasted behind the key. Just the exact "SE"
    // gives SE; lower case, another word, a number and null all fall to BGM.
    const std::pair<const char*, int> cases[] = {
        {R"("SE")", SoundModel::SOUND_TYPE_SE},  {R"("BGM")", SoundModel::SOUND_TYPE_BGM},
        {R"("se")", SoundModel::SOUND_TYPE_BGM}, {R"("VOICE")", SoundModel::SOUND_TYPE_BGM},
        {"0", SoundModel::SOUND_TYPE_BGM},       {"null", SoundModel::SOUND_TYPE_BGM},
    };
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(row(std::string(R"({"sound_type": )") + type + "}")->getSoundType(), expected) << type;
}

TEST_F(SoundModelTest, VolumeMayBeAText) {
    EXPECT_FLOAT_EQ(row(R"({"volume": "0.25"})")->getVolume(), 0.25f);
    EXPECT_FLOAT_EQ(row(R"({"volume": 1})")->getVolume(), 1.0f);
}

TEST_F(SoundModelTest, MissingKeysReadAsDefaults) {
    SoundModel* model = row("{}");
    EXPECT_EQ(model->getSoundId(), 0);
    EXPECT_EQ(model->getFileName(), "");
    EXPECT_FLOAT_EQ(model->getVolume(), 0.0f);
    EXPECT_EQ(model->getStart(), 0);
    EXPECT_EQ(model->getEnd(), 0);
}
