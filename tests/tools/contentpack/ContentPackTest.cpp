/*
 * Builds content packs and reads them back by other means than those that wrote them: minizip for
 * the archives, a PNG oracle for pictures, an EVP oracle for encrypted files, the engine's own
 * decoders for sound. The first tests take zip writing, manifest and pictures one at a time.
 * SamplePack builds the real content folder once, shares the result through static members and
 * follows names from one master file to the files they stand for. BrokenContent writes a tiny
 * folder for each test, spoils one thing and looks for the matching error text.
 */
#include <gtest/gtest.h>
#include <unzip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>

#include "EvpOracle.h"
#include "ImageFixtures.h"
#include "TempDir.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/YfSecurity.h"
#include "animkit/Project.h"
#include "contentpack/ContentPack.h"
#include "contentpack/PackCache.h"
#include "contentpack/Synthetic.h"
#include "engine/AudioDecoder.h"
#include "engine/Director.h"
#include "engine/GLProgram.h"
#include "engine/Image.h"
#include "engine/Plist.h"

using namespace contentpack;
namespace fs = std::filesystem;

namespace {

// The archive read back with minizip's reader, from a file as the game reads it.
std::vector<ZipEntry> unzipAll(const std::string& bytes) {
    // minizip opens a path here, so the bytes go through a file in a temporary folder that lasts
    // until the function returns.
    bnetest::TempDir dir;
    bnetest::writeFile(dir / "a.zip", bytes);
    std::vector<ZipEntry> entries;
    unzFile zip = unzOpen64((dir / "a.zip").c_str());
    // An archive that does not open gives an empty list, the same as an archive of no entries.
    // Callers that must tell them apart check the bytes or the entry count as well.
    if (!zip) return entries;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        // Names must stay under 512 bytes: minizip adds the terminating NUL only when the name is
        // shorter than the buffer, and the ZipEntry below is made from a C string.
        char name[512];
        unz_file_info64 info{};
        // A break keeps the entries read so far, so damage shows up as a short list. That is why
        // the tests compare the number of entries before, or along with, their contents.
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        ZipEntry entry{name, ""};
        if (unzOpenCurrentFile(zip) != UNZ_OK) break;
        char block[4096];
        // Zero is the end of the entry and a negative number a read error; both end the loop.
        // Entries longer than the block are put together from pieces, 4096 bytes at most in each.
        for (int n; (n = unzReadCurrentFile(zip, block, sizeof block)) > 0;)
            entry.data.append(block, static_cast<size_t>(n));
        // A CRC mismatch shows here.
        EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK) << name;
        entries.push_back(std::move(entry));
    }
    unzClose(zip);
    return entries;
}

// Decrypts with the oracle and not with the code under test, so a mistake shared by both
// directions of that code would still show. The key and IV are asked for at each call, so the data
// must have been made under the same keys that are in force now.
std::string decryptResource(const std::string& cipher) {
    return bnetest::evpCbc(false, YfSecurity::getResourceEncryptKey(), YfSecurity::getResourceEncryptIV(), cipher,
                           true);
}

engine::ValueMap parseManifest(const std::string& text) { return JsonUtils::getMapFromJsonString(text); }

// The pointer goes into the caller's vector: keep that vector alive and unchanged while using it.
// Callers therefore hold the list in a local variable first. Names must match exactly, folders
// included, and null means there is no such entry.
const ZipEntry* findEntry(const std::vector<ZipEntry>& entries, const std::string& name) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const ZipEntry& e) { return e.name == name; });
    return it == entries.end() ? nullptr : &*it;
}

} // namespace

// Takes entries through zipBytes and back, and expects order, names and bytes to survive. The list
// mixes the shapes that could go wrong: nested folders, an empty file, a bare folder entry, a
// large file and a name outside ASCII.
TEST(ContentPackArchive, EntriesComeBackWithTheirNamesAndBytes) {
    // 3145745 bytes, 17 more than three whole MiB, so writing in 1 MiB pieces would end with a
    // short one.
    std::string big(3 * 1024 * 1024 + 17, '\0');
    // The low byte of the value repeats every 2048 bytes: at i = 2048 it is 268288 >> 3 = 33536 =
    // 131 * 256, so 0 again. That is well inside deflate's 32 KiB window, which makes the data
    // compress and lets the size check at the end hold.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 131) >> 3);
    std::vector<ZipEntry> entries = {
        {"json/sound.json", "[{\"sound_id\": 1}]"},
        {"a/b/deep.txt", "two folders down"},
        {"empty.txt", ""},
        {"folder/", ""},
        {"big.bin", big}, // more than minizip's unsigned write length in one go
        {"名前.json", "{}"},
    };
    std::string bytes = zipBytes(entries);
    ASSERT_FALSE(bytes.empty());
    std::vector<ZipEntry> back = unzipAll(bytes);
    // Fatal, because the loop below indexes both lists by the same number.
    ASSERT_EQ(back.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(back[i].name, entries[i].name);
        // Compared inside EXPECT_TRUE so that a failure prints the entry's name and not megabytes
        // of binary data.
        EXPECT_TRUE(back[i].data == entries[i].data) << entries[i].name;
    }
    // The whole archive is smaller than one of its members, which stored entries could not
    // achieve.
    EXPECT_LT(bytes.size(), big.size()) << "entries are deflated";
}

// Zip headers carry a time for each entry, so equal bytes also mean that the clock does not leak
// into the archive. The hash is what the manifest publishes, and it would otherwise change with
// each build of the same content.
TEST(ContentPackArchive, SameEntriesGiveTheSameBytesAndHash) {
    std::vector<ZipEntry> entries = {{"x.json", "{\"a\": 1}"}, {"y.txt", "y"}};
    Archive a = resourceArchive("layout", "layout.zip", 10, entries);
    Archive b = resourceArchive("layout", "layout.zip", 10, entries);
    EXPECT_EQ(a.bytes, b.bytes);
    EXPECT_EQ(a.hash, sha1Hex(a.bytes));
    EXPECT_EQ(a.hash, b.hash);
    // "y" becomes "z": the length, the names and the creation time stay the same, so only the
    // content can account for the new hash.
    entries[1].data = "z";
    EXPECT_NE(resourceArchive("layout", "layout.zip", 10, entries).hash, a.hash);
}

// An empty string is how zipBytes reports a refusal. It cannot be mistaken for an empty archive,
// since a zip without entries still has its end-of-directory record.
TEST(ContentPackArchive, RefusesAnEntryWithoutAName) {
    EXPECT_TRUE(zipBytes({{"", "data"}}).empty());
    Archive empty = chapterArchive(3, "story_3.zip", 1, {});
    EXPECT_FALSE(empty.bytes.empty()) << "an archive of no entries is still a zip";
    EXPECT_TRUE(unzipAll(empty.bytes).empty());
}

// The third input is 56 bytes long. SHA-1 adds one marker byte and an 8-byte length, 65 bytes
// together, which no longer fit one 64-byte block, so this case runs the padding through a second
// block.
TEST(ContentPackArchive, Sha1KnownAnswers) {
    struct Case {
        std::string input;
        std::string digest;
    };
    for (const Case& c : std::vector<Case>{
             {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
             {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
             {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
         })
        EXPECT_EQ(sha1Hex(c.input), c.digest) << c.input;
}

// The archives are given deliberately out of order: the two of type "sound" stand at 0 and 3,
// those of chapter 7 at 1 and 4. The manifest has to bring them together while keeping the order
// within each group.
TEST(ContentPackManifest, ListsTypesAndChaptersWithTheirArchives) {
    std::vector<Archive> archives = {
        resourceArchive("sound", "sound_1.zip", 100, {{"json/sound.json", "[]"}}),
        chapterArchive(7, "story_7a.zip", 300, {{"json/70.json", "{}"}}),
        resourceArchive("layout", "layout.zip", 200, {{"common/a.json", "{}"}}),
        resourceArchive("sound", "sound_2.zip", 150, {{"json/more.json", "[]"}}),
        chapterArchive(7, "story_7b.zip", 310, {{"json/71.json", "{}"}}),
        chapterArchive(9, "other_9.zip", 400, {{"json/90.json", "{}"}}, true),
    };
    const std::string base = "http://127.0.0.1:1234/resource/";
    engine::ValueMap manifest = parseManifest(manifestJson(archives, base));
    // Six archives make four keys: sound, layout, story and otherstory.
    ASSERT_EQ(manifest.size(), 4u);

    const engine::ValueVector& sound = manifest["sound"].asValueVector();
    ASSERT_EQ(sound.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Maps the manifest's position to the archive's: 0 to sound_1.zip and 1 to sound_2.zip,
        // which stands fourth in the input.
        const Archive& a = archives[i == 0 ? 0 : 3];
        const engine::ValueMap& entry = sound[i].asValueMap();
        EXPECT_EQ(entry.at("zip_created_at").asInt(), a.createdAt);
        EXPECT_EQ(entry.at("zip_url").asString(), base + a.name);
        EXPECT_EQ(entry.at("zip_hash").asString(), a.hash);
        EXPECT_EQ(entry.at("zip_size").asInt(), static_cast<int>(a.bytes.size()));
    }
    EXPECT_EQ(manifest["layout"].asValueVector().size(), 1u);

    const engine::ValueVector& story = manifest["story"].asValueVector();
    // Both archives of chapter 7 share one element of "story"; they are told apart only inside its
    // "chapter_list".
    ASSERT_EQ(story.size(), 1u);
    const engine::ValueMap& chapter = story[0].asValueMap();
    EXPECT_EQ(chapter.at("chapter_id").asInt(), 7);
    const engine::ValueVector& list = chapter.at("chapter_list").asValueVector();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].asValueMap().at("zip_url").asString(), base + "story_7a.zip");
    EXPECT_EQ(list[1].asValueMap().at("zip_created_at").asInt(), 310);

    // Chapter 9 was made with the last argument true, which files it under "otherstory" and keeps
    // it out of "story", whose size was checked above.
    const engine::ValueVector& other = manifest["otherstory"].asValueVector();
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].asValueMap().at("chapter_id").asInt(), 9);
}

// With no archives there are no resource types, but the two chapter lists are still there as empty
// arrays, so a reader can walk them without asking whether they exist.
TEST(ContentPackManifest, AlwaysHasBothStoryLists) {
    engine::ValueMap manifest = parseManifest(manifestJson({}, "http://x/"));
    EXPECT_EQ(manifest.size(), 2u);
    EXPECT_EQ(manifest["story"].getType(), engine::Value::Type::VECTOR);
    EXPECT_EQ(manifest["otherstory"].getType(), engine::Value::Type::VECTOR);
}

TEST(ContentPackManifest, VersionFileIsTheManifestUnderTheResourceKey) {
    std::vector<Archive> archives = {resourceArchive("chara", "chara.zip", 5, {{"json/chara.json", "[]"}})};
    std::string cipher = versionFile(archives, "http://127.0.0.1:1/r/");
    // CBC works on blocks of 16 bytes, so a size that is no multiple of 16 could not be decrypted
    // at all.
    ASSERT_EQ(cipher.size() % 16, 0u);
    EXPECT_EQ(decryptResource(cipher), manifestJson(archives, "http://127.0.0.1:1/r/"));

    // A test's key is the one used.
    const std::string key = "0123456789abcdef";
    const std::string iv = "fedcba9876543210";
    ASSERT_TRUE(YfSecurity::overrideKey(YfSecurity::KeyType::ResourceEncryptKey, key));
    ASSERT_TRUE(YfSecurity::overrideKey(YfSecurity::KeyType::ResourceEncryptIV, iv));
    std::string other = versionFile(archives, "http://127.0.0.1:1/r/");
    // The overrides belong to YfSecurity and not to this test, so they are taken back before the
    // comparisons. From here decryptResource would ask for the usual keys again, which is why the
    // last line passes key and iv by hand.
    YfSecurity::clearOverrides();
    EXPECT_NE(other, cipher);
    EXPECT_EQ(bnetest::evpCbc(false, key, iv, other, true), manifestJson(archives, "http://127.0.0.1:1/r/"));
}

TEST(ContentPackImages, PatternsAsDescribed) {
    struct Case {
        const char* pattern;
        int x, y;
        uint32_t expected;
    };
    // Chosen so that the middle can be worked out: (0x10 + 0xf0) / 2, (0x20 + 0xe0) / 2 and (0x30
    // + 0xd0) / 2 are all 0x80, while (0x40 + 0xff) / 2 = 159.5 is cut to 159 = 0x9f. Rounding
    // instead of truncating would give 0xa0 and fail.
    const uint32_t a = 0x10203040u, b = 0xf0e0d0ffu;
    for (const Case& c : std::vector<Case>{
             {"gradient", 0, 0, a},
             {"gradient", 5, 32, b},
             {"gradient", 3, 16, 0x8080809fu}, // halfway, channel by channel, truncated
             {"stripes", 9, 0, a},
             {"stripes", 0, 8, b},
             {"stripes", 0, 16, a},
             {"checker", 0, 0, a},
             {"checker", 8, 0, b},
             {"checker", 8, 8, a},
         }) {
        ImageRecipe recipe;
        recipe.width = 24;
        // Row 32 is the last of 33, so the gradient reaches the second colour exactly there and is
        // halfway at row 16. With 32 rows neither would fall on a whole row. Stripes change every
        // 8 rows and checker cells every 8 pixels both ways.
        recipe.height = 33;
        recipe.colors[0] = a;
        recipe.colors[1] = b;
        recipe.pattern = c.pattern;
        Pixels p = renderImage(recipe);
        // Four bytes per pixel without padding between rows; fatal because at() reads from this
        // buffer next.
        ASSERT_EQ(p.rgba.size(), 24u * 33u * 4u);
        EXPECT_EQ(p.at(c.x, c.y), c.expected) << c.pattern << " at " << c.x << "," << c.y;
    }
    EXPECT_FALSE(isKnownPattern("plaid"));
}

TEST(ContentPackImages, PngDecodesToThePixels) {
    // Neither 37 nor 21 is a multiple of 8, so cells are cut at the right and bottom edges. The
    // first colour is half transparent: if alpha were multiplied in on the way, its red of 255
    // would come back as about 128.
    ImageRecipe recipe{"x.png", 37, 21, {0xff000080u, 0x00ff00ffu}, "checker"};
    Pixels pixels = renderImage(recipe);
    bnetest::Pixels decoded = bnetest::decodePngOracle(encodePng(pixels));
    ASSERT_EQ(decoded.width, 37);
    ASSERT_EQ(decoded.height, 21);
    EXPECT_TRUE(decoded.rgba == pixels.rgba);
    // A picture without pixels gives an empty string and not a PNG of size zero.
    EXPECT_TRUE(encodePng(Pixels{}).empty());
}

// The false cases include a near miss: "story_image/image/other/" differs from the encrypted "bg/"
// and "chara/" folders only in its last part. A rule that went by the archive type alone would
// fail on it.
TEST(ContentPackImages, EncryptedWhereThePathPatternsSay) {
    struct Case {
        const char* path;
        bool encrypted;
    };
    for (const Case& c : std::vector<Case>{
             {"chara/thumbnail/chara_01.png", true},
             {"story_image/image/bg/bg_0001.png", true},
             {"story_image/image/chara/c01_face_01_00.png", true},
             {"top/main_visual.png", true},
             {"common/button/common_button_bass.png", false},
             {"story_image/image/other/x.png", false},
         }) {
        ImageRecipe recipe{c.path, 16, 16, {0x112233ffu, 0x445566ffu}, "gradient"};
        std::string png = encodePng(renderImage(recipe));
        // imageFile has to be encodePng plus, for some paths, encryption. The encoder must give
        // the same bytes for the same pixels, as both branches below compare against a second
        // encoding.
        std::string file = imageFile(recipe);
        EXPECT_EQ(isEncryptedPath(c.path), c.encrypted) << c.path;
        if (c.encrypted) {
            EXPECT_NE(file, png) << c.path;
            EXPECT_EQ(decryptResource(file), png) << c.path;
        } else {
            EXPECT_EQ(file, png) << c.path;
        }
    }
}

// The sample pack itself: what the game will look for is where it will look.
class SamplePack : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. A failure is only noted here, so each test
    // starts with ASSERT_TRUE(ok) and shows buildError; without that line it would go on with a
    // pack that may be half built. The tests read the shared pack and must not change it, or their
    // results would depend on their order.
    static void SetUpTestSuite() {
        pack = new Pack;
        std::string error;
        ok = buildPack(kContentDir, *pack, error);
        buildError = error;
    }
    static void TearDownTestSuite() { delete pack; }

    // Unpacks the archive's bytes and not its list of entries, so the tests see what was really
    // zipped. A name the pack does not have gives an empty list. The archive is unpacked anew at
    // each call, so tests that look up several files keep the result.
    static std::vector<ZipEntry> entriesOf(const std::string& name) {
        const Archive* archive = pack->find(name);
        return archive ? unzipAll(archive->bytes) : std::vector<ZipEntry>{};
    }
    // A missing archive, a missing entry and an empty object all come back as an empty map.
    // Callers check for the content they need, since an empty result would let a loop over it pass
    // without testing anything.
    static engine::ValueMap mapOf(const std::string& archive, const std::string& entry) {
        std::vector<ZipEntry> entries = entriesOf(archive);
        const ZipEntry* e = findEntry(entries, entry);
        return e ? JsonUtils::getMapFromJsonString(e->data) : engine::ValueMap{};
    }
    // The same for files whose root is an array. The entries stay in a local until the text is
    // parsed, as findEntry points into them.
    static engine::ValueVector vectorOf(const std::string& archive, const std::string& entry) {
        std::vector<ZipEntry> entries = entriesOf(archive);
        const ZipEntry* e = findEntry(entries, entry);
        return e ? JsonUtils::getVectorFromJsonString(e->data) : engine::ValueVector{};
    }

    // Static, because GoogleTest makes a new fixture object for each test while the pack has to
    // outlive them all.
    static Pack* pack;
    static bool ok;
    static std::string buildError;
};
Pack* SamplePack::pack = nullptr;
bool SamplePack::ok = false;
std::string SamplePack::buildError;

TEST_F(SamplePack, BuildsOneArchivePerTypeAndChapter) {
    ASSERT_TRUE(ok) << buildError;
    std::vector<std::string> names;
    for (const Archive& a : pack->archives) names.push_back(a.name);
    // The order is fixed too: resource types first, then the story chapters, then the other story.
    // A type or chapter added to the content has to be added here.
    EXPECT_EQ(names,
              (std::vector<std::string>{"sound.zip", "voice.zip", "chara.zip", "json.zip", "layout.zip", "common.zip",
                                        "top.zip", "calendar.zip", "story_image.zip", "spritestudio.zip", "cards.zip",
                                        "lesson.zip", "story_1.zip", "story_2.zip", "otherstory_1002.zip"}));
    for (const Archive& a : pack->archives) {
        // Recomputes the hash and unpacks the bytes, so an archive whose stored hash or entry list
        // has drifted from its bytes is caught here, before the tests below rely on either.
        EXPECT_EQ(a.hash, sha1Hex(a.bytes)) << a.name;
        EXPECT_EQ(unzipAll(a.bytes).size(), a.entries.size()) << a.name;
        // An entry with ".." in its name could be unpacked outside its folder.
        for (const ZipEntry& e : a.entries) EXPECT_EQ(e.name.find(".."), std::string::npos) << a.name << ": " << e.name;
    }
    EXPECT_EQ(pack->find("story_1.zip")->chapterId, 1);
    EXPECT_EQ(pack->find("story_image.zip")->type, "story_image");
}

TEST_F(SamplePack, MasterDataWhereTheGameReadsIt) {
    ASSERT_TRUE(ok) << buildError;
    // Type T unpacks into T/, so "sound/json/sound.json" is "json/sound.json" of sound.zip.
    engine::ValueVector sounds = vectorOf("sound.zip", "json/sound.json");
    ASSERT_FALSE(sounds.empty());
    for (const auto& row : sounds)
        for (const char* key : {"sound_id", "sound_type", "file_name", "loop_count", "volume", "hash", "start", "end"})
            EXPECT_TRUE(row.asValueMap().count(key)) << key;

    engine::ValueVector voices = vectorOf("voice.zip", "json/voice_mst.json");
    ASSERT_FALSE(voices.empty());
    // Gathered for the calendar check further down, which needs to know the codes of the voice
    // master.
    std::set<std::string> voiceCodes;
    for (const auto& row : voices) voiceCodes.insert(row.asValueMap().at("voice_cd").asString());

    engine::ValueVector charas = vectorOf("chara.zip", "json/chara.json");
    ASSERT_FALSE(charas.empty());
    std::vector<ZipEntry> charaEntries = entriesOf("chara.zip");
    std::set<std::string> charaCodes;
    for (const auto& row : charas) {
        const engine::ValueMap& m = row.asValueMap();
        charaCodes.insert(m.at("chara_cd").asString());
        // The master gives a bare file name; the pictures lie under thumbnail/ in the same
        // archive, which unpacks to chara/thumbnail/.
        EXPECT_TRUE(findEntry(charaEntries, "thumbnail/" + m.at("thumbnail_image").asString()))
            << m.at("thumbnail_image").asString();
    }

    engine::ValueMap download = mapOf("json.zip", "download/download_1.json");
    const engine::ValueVector& list = download["download_list"].asValueVector();
    // Each type in the list must have its archive: a row with type "sound" asks for sound.zip. An
    // entry without one would name a download that the pack cannot supply.
    ASSERT_FALSE(list.empty());
    for (const auto& entry : list)
        EXPECT_TRUE(pack->find(entry.asValueMap().at("type").asString() + ".zip"))
            << entry.asValueMap().at("type").asString();

    engine::ValueVector days = vectorOf("calendar.zip", "json/calendar_c01.json");
    ASSERT_FALSE(days.empty());
    for (const auto& day : days) {
        const engine::ValueMap& m = day.asValueMap();
        for (const char* key :
             {"story_num", "chapter_id_main", "chara_cd", "preview", "voice_cd", "mission_type", "mission_id",
              "need_param_for_mail", "pov_type", "ticket_num_pov", "chapter_id_sub", "ticket_id_sub", "route_type",
              "need_ticket", "need_point_for_ticket", "need_key", "need_point_for_key"})
            EXPECT_TRUE(m.count(key)) << key;
        // A day must name a character of the master, whereas its voice may be left empty. Only a
        // voice code that is there has to exist in voice_mst.json.
        EXPECT_TRUE(charaCodes.count(m.at("chara_cd").asString()));
        std::string voice = m.at("voice_cd").asString();
        EXPECT_TRUE(voice.empty() || voiceCodes.count(voice)) << voice;
    }

    for (const char* layout : {"common/popup_empty.json", "common/popup_prompt.json", "common/btn_OK.json"})
        EXPECT_FALSE(mapOf("layout.zip", layout)["parts"].asValueVector().empty()) << layout;
}

TEST_F(SamplePack, AnswersOfTheStartUpActions) {
    ASSERT_TRUE(ok) << buildError;
    // Fatal, because the at() calls below throw on a missing answer.
    for (const char* action : {"top", "allTitleVoiceUrl", "loginstamp", "status"})
        ASSERT_TRUE(pack->answers.count(action)) << action;
    engine::ValueMap top = JsonUtils::getMapFromJsonString(pack->answers.at("top"));
    // Any other value here changes which downloads the game queues.
    EXPECT_EQ(top["tutorial_id"].asInt(), 9999) << "the tutorial is over, so every queued archive is taken";
    engine::ValueMap status = JsonUtils::getMapFromJsonString(pack->answers.at("status"));
    for (const char* key : {"nickname",
                            "title_mst_id",
                            "introduction",
                            "avatar_thumbnail_url",
                            "avatar_point",
                            "minigame_point",
                            "total_minigame_point",
                            "stamina_point",
                            "gold",
                            "point",
                            "clear_count",
                            "ending_name",
                            "chara_mst_id",
                            "chara_cd",
                            "thumbnail_filename",
                            "route",
                            "love_p_a",
                            "love_p_b",
                            "love_p_c",
                            "loginstamp_mst_id",
                            "friend_search_code",
                            "clear_status",
                            "mission_list",
                            "story_status"})
        EXPECT_TRUE(status.count(key)) << key;
    // The title calls sit two levels down, under "voices" and then "title_call". The list must
    // hold something; whether its entries point at real voices is checked with the voice files.
    engine::ValueMap voices = JsonUtils::getMapFromJsonString(pack->answers.at("allTitleVoiceUrl"));
    EXPECT_FALSE(voices["voices"].asValueMap()["title_call"].asValueVector().empty());
}

// Walks from chapter archive to ticket, scene, background and characters, and looks up each
// picture in story_image.zip. Names are put together from parts of the ticket, so a renamed
// picture or a mistyped hash shows up here.
TEST_F(SamplePack, EveryPictureATicketNamesIsInThePack) {
    ASSERT_TRUE(ok) << buildError;
    std::vector<ZipEntry> images = entriesOf("story_image.zip");
    int tickets = 0;
    for (const char* chapter : {"story_1.zip", "story_2.zip"}) {
        for (const ZipEntry& file : entriesOf(chapter)) {
            // A ticket's title-call pictures lie beside the ticket files.
            if (file.name.rfind("story/subtitle/", 0) == 0) continue;
            // rfind with position 0 only matches at the start, so this asks for the prefix
            // "json/". Anything in a chapter that is neither a subtitle picture nor a ticket stops
            // the test.
            ASSERT_EQ(file.name.rfind("json/", 0), 0u) << file.name;
            engine::ValueMap ticket = JsonUtils::getMapFromJsonString(file.data);
            const engine::ValueVector& scenes = ticket["tickets"].asValueMap()["scenes"].asValueVector();
            ASSERT_FALSE(scenes.empty()) << file.name;
            ++tickets;
            for (const auto& scene : scenes) {
                // Copied, since operator[] is used on the map and the scene itself is const.
                engine::ValueMap s = scene.asValueMap();
                engine::ValueMap bg = s["background"].asValueMap();
                std::string picture = "image/bg/" + bg["img_hash"].asString() + "." + bg["extension"].asString();
                EXPECT_TRUE(findEntry(images, picture)) << file.name << ": " << picture;
                for (const auto& c : s["characters"].asValueVector()) {
                    // The sheet prefix is the face name up to its fourth "_".
                    std::string face = c.asValueMap().at("changed_face_img").asString();
                    size_t cut = 0;
                    // For "c01_face_01_00_smile" cut goes 3, 8, 11, 14, and the sheet is
                    // "c01_face_01_00". A name with just three underscores ends at npos, so substr
                    // keeps it whole. The search starts one behind the last hit except in the
                    // first round, where there is none yet.
                    for (int i = 0; i < 4; ++i) cut = face.find('_', cut + (i ? 1 : 0));
                    std::string sheet = "image/chara/" + face.substr(0, cut);
                    // A sheet is a pair: the plist with the frames and the picture they are cut
                    // from.
                    EXPECT_TRUE(findEntry(images, sheet + ".plist")) << sheet;
                    EXPECT_TRUE(findEntry(images, sheet + ".png")) << sheet;
                }
            }
        }
    }
    // Shows that the loops above met tickets at all: missing chapters would give empty lists and
    // pass unnoticed. Adding a ticket to either chapter changes this number.
    EXPECT_EQ(tickets, 3);
}

TEST_F(SamplePack, PicturesDecryptToWhatWasDrawn) {
    ASSERT_TRUE(ok) << buildError;
    ASSERT_FALSE(pack->images.empty());
    int encrypted = 0;
    for (const ImageRecipe& recipe : pack->images) {
        // A type's archive unpacks into "<type>/", a chapter's into "story/<id>/".
        std::string folder = recipe.path.substr(0, recipe.path.find('/'));
        // For "chara/thumbnail/x.png" the archive is chara.zip and the entry "thumbnail/x.png".
        std::string archive = folder + ".zip";
        if (folder == "story") {
            // A chapter's folder has two parts. "story/1/story/subtitle/x.png" gives the folder
            // "story/1", from which substr(6) takes the "1" for story_1.zip, and the entry is
            // "story/subtitle/x.png".
            folder = recipe.path.substr(0, recipe.path.find('/', folder.size() + 1));
            archive = "story_" + folder.substr(6) + ".zip";
        }
        std::vector<ZipEntry> entries = entriesOf(archive);
        const ZipEntry* file = findEntry(entries, recipe.path.substr(folder.size() + 1));
        ASSERT_TRUE(file) << recipe.path;
        // Decryption comes before the choice of decoder, as JPEG and PNG files alike may be
        // encrypted.
        std::string picture = isEncryptedPicture(recipe.path) ? decryptResource(file->data) : file->data;
        encrypted += isEncryptedPicture(recipe.path);
        if (isJpegPath(recipe.path)) {
            // Lossy: the engine's decoder gives the drawn colours within a few steps.
            auto* image = new engine::Image();
            ASSERT_TRUE(image->initWithImageData(reinterpret_cast<const unsigned char*>(picture.data()),
                                                 static_cast<ptrdiff_t>(picture.size())))
                << recipe.path;
            const Pixels drawn = renderImage(recipe);
            ASSERT_EQ(image->getWidth(), drawn.width) << recipe.path;
            ASSERT_EQ(image->getHeight(), drawn.height) << recipe.path;
            // The decoder may give three or four bytes per pixel; dividing the length by the pixel
            // count tells which. The drawn picture always has four, hence the two different steps
            // in the loop.
            const size_t channels = static_cast<size_t>(image->getDataLen()) / (drawn.width * drawn.height);
            // The largest difference of any colour channel over the whole picture. Alpha is left
            // out, as JPEG has none.
            int worst = 0;
            for (size_t i = 0; i < static_cast<size_t>(drawn.width * drawn.height); ++i)
                for (size_t c = 0; c < 3; ++c)
                    worst =
                        std::max(worst, std::abs(int(image->getData()[i * channels + c]) - int(drawn.rgba[i * 4 + c])));
            // One value more than 12 steps out of 255 off is enough to fail, so a swapped channel
            // or a shifted picture does not hide in an average.
            EXPECT_LE(worst, 12) << recipe.path;
            image->release();
            continue;
        }
        bnetest::Pixels decoded = bnetest::decodePngOracle(picture);
        EXPECT_TRUE(decoded.rgba == renderImage(recipe).rgba) << recipe.path;
    }
    // Both kinds must occur. If the path rule matched nothing or everything, the loop would still
    // pass, because it asks the same rule whether to decrypt.
    EXPECT_GT(encrypted, 0);
    EXPECT_LT(encrypted, static_cast<int>(pack->images.size()));
}

TEST_F(SamplePack, SoundsDecodeToTheirLengthWhereTheGameReadsThem) {
    ASSERT_TRUE(ok) << buildError;
    ASSERT_FALSE(pack->sounds.empty());
    int encrypted = 0;
    for (const SoundRecipe& recipe : pack->sounds) {
        std::string folder = recipe.path.substr(0, recipe.path.find('/'));
        std::vector<ZipEntry> entries = entriesOf(folder + ".zip");
        const ZipEntry* file = findEntry(entries, recipe.path.substr(folder.size() + 1));
        ASSERT_TRUE(file) << recipe.path;
        // States the rule on its own: music under sound/bgm/ is encrypted, other sounds are not.
        // The next line holds isEncryptedSoundPath to it, and the decoding below shows that the
        // files really follow.
        bool secret = recipe.path.rfind("sound/bgm/", 0) == 0;
        EXPECT_EQ(isEncryptedSoundPath(recipe.path), secret) << recipe.path;
        encrypted += secret;
        std::string bytes = secret ? decryptResource(file->data) : file->data;
        engine::DecodedAudio audio;
        std::string error;
        ASSERT_TRUE(
            engine::AudioDecoder::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), audio, error))
            << recipe.path << ": " << error;
        // A millionth of a second is less than one sample, which lasts about 21 millionths even at
        // 48000 Hz. The decoded length must therefore be right to the sample, without silence left
        // over from MP3 padding.
        EXPECT_NEAR(audio.duration(), recipe.seconds, 1e-6) << recipe.path;
    }
    EXPECT_GT(encrypted, 0);
    // Every row of the sound master names a file of the pack.
    std::vector<ZipEntry> sound = entriesOf("sound.zip");
    for (const auto& row : vectorOf("sound.zip", "json/sound.json")) {
        const engine::ValueMap& map = row.asValueMap();
        // "BGM" is looked for in bgm/ and any other sound_type in se/, so a misspelt type sends
        // the lookup to the wrong folder and fails.
        std::string folder = map.at("sound_type").asString() == "BGM" ? "bgm/" : "se/";
        EXPECT_TRUE(findEntry(sound, folder + map.at("file_name").asString())) << map.at("file_name").asString();
    }
}

TEST_F(SamplePack, EveryVoiceOfTheMasterIsAnEncryptedMp3OfTheVoiceServer) {
    ASSERT_TRUE(ok) << buildError;
    std::set<std::string> codes;
    for (const auto& row : vectorOf("voice.zip", "json/voice_mst.json"))
        codes.insert(row.asValueMap().at("voice_cd").asString());
    ASSERT_FALSE(codes.empty());
    // Codes of the voice files made, to be compared as a whole with those of the master: a voice
    // without a row fails just as a row without a voice does.
    std::set<std::string> made;
    for (const auto& [code, bytes] : pack->voices) {
        made.insert(code);
        std::string plain = decryptResource(bytes);
        engine::DecodedAudio audio;
        std::string error;
        ASSERT_TRUE(
            engine::AudioDecoder::decode(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), audio, error))
            << code << ": " << error;
        // The length is not compared with a recipe; this only makes sure that there is sound to
        // play and not a file of a few frames.
        EXPECT_GT(audio.duration(), 0.5) << code;
    }
    EXPECT_EQ(made, codes);
    // The title calls point at voices the server has.
    engine::ValueMap voices = JsonUtils::getMapFromJsonString(pack->answers.at("allTitleVoiceUrl"));
    for (const auto& call : voices["voices"].asValueMap()["title_call"].asValueVector()) {
        const engine::ValueMap& entry = call.asValueMap();
        const std::string code = entry.at("cd").asString();
        EXPECT_TRUE(made.count(code)) << code;
        // The stored answer keeps the placeholder %BASE% in place of an address, so the pack does
        // not depend on where it is served from.
        EXPECT_EQ(entry.at("url").asString(), "%BASE%/voice/" + code + ".mp3");
    }
}

TEST_F(SamplePack, PackageShadersLinkWithTheEnginesVertexShader) {
    ASSERT_TRUE(ok) << buildError;
    // Called for its effect, not its result: the director has to exist before the first shader is
    // compiled and is destroyed only after the last one.
    engine::Director::getInstance();
    int shaders = 0;
    for (const auto& [path, text] : pack->package) {
        // The package also holds files that are no shaders, such as the particle files, so
        // fragment shaders are picked out by their ending.
        if (!path.ends_with(".fsh")) continue;
        ++shaders;
        // Compiling shows faults within the fragment shader; linking shows varyings that do not
        // match what the engine's vertex shader hands over.
        auto* program = engine::GLProgram::createWithByteArrays(engine::positionTextureColorVert, text.c_str());
        ASSERT_TRUE(program) << path;
        EXPECT_TRUE(program->link()) << path << ": " << program->getLog();
        if (path.find("UvOffset") != std::string::npos) {
            // OpenGL answers -1 also for a uniform that is declared but has no effect on the
            // output, so the shader must really use the offset.
            EXPECT_NE(program->getUniformLocation("u_uvOffset"), -1) << path;
        }
    }
    // Without this a package with no .fsh file would pass.
    EXPECT_GT(shaders, 0);
    engine::Director::destroyInstance();
}

TEST_F(SamplePack, TheParticleFileAndTheAnimationProjectReadAsTheEngineAndTheKitReadThem) {
    ASSERT_TRUE(ok) << buildError;
    std::string error;
    engine::ValueMap snow =
        engine::Plist::parseDictionary(pack->package.at("story/particle/particle_snow.plist"), &error);
    EXPECT_GT(snow["maxParticles"].asInt(), 0) << error;
    // Its picture is in the package too, as the game names it.
    std::string picture = pack->package.at("story/particle/" + snow["textureFileName"].asString());
    bnetest::Pixels pixels = bnetest::decodePngOracle(picture);
    EXPECT_EQ(pixels.width, 16);

    std::vector<ZipEntry> kit = entriesOf("spritestudio.zip");
    const ZipEntry* file = findEntry(kit, "effect/storyeffect/storyeffect.ssbp");
    ASSERT_TRUE(file);
    auto project = animkit::Project::parse(file->data, "storyeffect.ssbp", error);
    ASSERT_TRUE(project) << error;
    EXPECT_EQ(project->getName(), "storyeffect");
    // Animations are looked up as "part/animation", here anime_1 of storyeffect_radiation_01.
    const animkit::Project::Animation* anime = project->findAnimation("storyeffect_radiation_01/anime_1");
    ASSERT_TRUE(anime);
    int commands = 0;
    // User data is kept as a list for each frame, and many frames may have none. Only items
    // flagged as strings carry a command, and each must be a JSON object with content.
    for (const auto& frame : anime->userData)
        for (const animkit::UserData& data : frame)
            if (data.flags & animkit::UserData::FLAG_STRING) {
                ++commands;
                EXPECT_FALSE(JsonUtils::getMapFromJsonString(data.str).empty()) << data.str;
            }
    // An animation without commands would pass the loop above untested.
    EXPECT_GT(commands, 0);
    // Image names in a project are relative to the project's own folder, hence the prefix.
    for (const auto& map : project->cellMaps())
        EXPECT_TRUE(findEntry(kit, "effect/storyeffect/" + map.image)) << map.image;
    // The effect master names the project where it is.
    for (const auto& row : vectorOf("spritestudio.zip", "json/ss_effect.json")) {
        // The two columns joined by "/" must give an entry name of spritestudio.zip, without the
        // type in front, since that is the folder the archive unpacks into.
        const engine::ValueMap& r = row.asValueMap();
        EXPECT_TRUE(findEntry(kit, r.at("directory_path").asString() + "/" + r.at("file_name_ext").asString()));
    }
}

// The result screens name their projects' animations, their masters' pictures and voices by
// pattern: each name the screens can form from the masters is in the pack.
TEST_F(SamplePack, TheResultScreensFindTheirAnimationsPicturesAndVoices) {
    ASSERT_TRUE(ok) << buildError;
    std::vector<ZipEntry> kit = entriesOf("spritestudio.zip");
    // An empty list of animations stands for the vs list built below, whose names follow a pattern
    // and are not written out here.
    const struct {
        const char* file;
        std::vector<std::string> animations;
    } projects[] = {
        {"effect/interstitial/interstitial.ssbp", {"interstitial_heart/anime_1"}},
        {"gacha/gacha.ssbp", {"gacha/gacha_1", "gacha/gacha_2", "gacha/gacha_3_1", "gacha/gacha_3_10"}},
        {"fieldLesson/fieldLesson.ssbp",
         {"fieldLesson/fieldLesson_1", "fieldLesson/fieldLesson_2", "fieldLesson/fieldLesson_3",
          "fieldLesson/fieldLesson_4", "fieldLesson/fieldLesson_5_1", "fieldLesson/fieldLesson_5_2",
          "fieldLesson/fieldLesson_5_3"}},
        {"vsLesson/vsLesson.ssbp", {}},
    };
    // Three combos with six names each, 18 in all: "friend_combo/friend_combo_1" to "_3" for the
    // steps, then "friend_combo/friend_combo_4_1" to "_4_3" for the battles.
    std::vector<std::string> vs;
    for (const char* combo : {"friend_combo", "rival_combo", "no_combo"}) {
        for (int step = 1; step <= 3; ++step)
            vs.push_back(std::string(combo) + "/" + combo + "_" + std::to_string(step));
        for (int battle = 1; battle <= 3; ++battle)
            vs.push_back(std::string(combo) + "/" + combo + "_4_" + std::to_string(battle));
    }
    for (const auto& p : projects) {
        SCOPED_TRACE(p.file);
        const ZipEntry* file = findEntry(kit, p.file);
        ASSERT_TRUE(file);
        std::string error;
        auto project = animkit::Project::parse(file->data, p.file, error);
        ASSERT_TRUE(project) << error;
        // Keeps the last slash: "gacha/gacha.ssbp" gives "gacha/", ready to put in front of a
        // picture's name.
        const std::string folder = std::string(p.file).substr(0, std::string(p.file).rfind('/') + 1);
        for (const auto& map : project->cellMaps()) EXPECT_TRUE(findEntry(kit, folder + map.image)) << map.image;
        for (const std::string& name : p.animations.empty() ? vs : p.animations) {
            const animkit::Project::Animation* animation = project->findAnimation(name);
            ASSERT_TRUE(animation) << name;
            // Here the flags are not asked: each piece of user data in these animations has to be
            // a command in JSON.
            for (const auto& frame : animation->userData)
                for (const animkit::UserData& data : frame) {
                    // The effect trims ideographic spaces too.
                    std::string command = data.str;
                    // The ideographic space takes three bytes in UTF-8, so the whole sequence is
                    // erased by its length. Taking out a single byte would leave broken text
                    // behind. The search starts over after each hit until none is left.
                    for (const std::string_view space : {"\u3000", "\n"})
                        for (size_t at; (at = command.find(space)) != std::string::npos;)
                            command.erase(at, space.size());
                    EXPECT_FALSE(JsonUtils::getMapFromJsonString(command).empty()) << name << ": " << data.str;
                }
        }
    }
    // Cards are needed for rarities 3 to 5, doors only for 4 and 5.
    for (int rarity = 3; rarity <= 5; ++rarity)
        EXPECT_TRUE(findEntry(kit, "gacha/image/rare" + std::to_string(rarity) + "_card.png")) << rarity;
    for (int rarity = 4; rarity <= 5; ++rarity)
        EXPECT_TRUE(findEntry(kit, "gacha/image/rare" + std::to_string(rarity) + "_door.png")) << rarity;

    // Every character's VS lesson background (by its union), and every card's pictures, of a
    // character the character master knows.
    std::set<std::string> characters;
    for (const auto& row : vectorOf("chara.zip", "json/chara.json")) {
        characters.insert(row.asValueMap().at("chara_cd").asString());
        // The picture is chosen by number: a union_type of 2 asks for background_2.jpg. A
        // character with a new union needs a new background.
        const std::string background =
            "vsLesson/image/background_" + std::to_string(row.asValueMap().at("union_type").asInt()) + ".jpg";
        EXPECT_TRUE(findEntry(kit, background)) << background;
    }
    std::vector<ZipEntry> cards = entriesOf("cards.zip");
    const engine::ValueMap cardMaster = mapOf("cards.zip", "json/mst.json");
    // Fatal, as at() on the next line would throw for a missing or unreadable master.
    ASSERT_TRUE(cardMaster.count("cards"));
    for (const auto& card : cardMaster.at("cards").asValueVector()) {
        const engine::ValueMap& row = card.asValueMap();
        // characters was filled from the character master above, so this ties the cards archive to
        // chara.zip.
        EXPECT_TRUE(characters.count(row.at("chara_cd").asString())) << row.at("cd").asString();
        for (const char* key : {"minigame_thumbnail_file_name", "chara_file_name", "minigame_cut_in_file_name"})
            EXPECT_TRUE(findEntry(cards, row.at(key).asString())) << row.at(key).asString();
    }
    // Every cut-in voice code of the lessons: its text picture and its voice.
    std::vector<ZipEntry> lessons = entriesOf("lesson.zip");
    // Collects the codes of both lesson masters first, so that each gets the same two checks at
    // the end. A code used twice is simply checked twice.
    std::vector<std::string> codes;
    for (const auto& [id, row] : mapOf("lesson.zip", "json/field_lesson.json"))
        for (const char* key : {"start_voice_cd", "action_voice_cd"})
            codes.push_back(row.asValueMap().at(key).asString());
    for (const auto& [chara, entry] : mapOf("lesson.zip", "json/vs_lesson.json")) {
        // Each character has a voice of its own, and may have partners under "friend" and "rival".
        // Either group may be missing, but a partner listed in one must have both voices.
        const engine::ValueMap& combos = entry.asValueMap();
        codes.push_back(combos.at("voice_cd1").asString());
        for (const char* kind : {"friend", "rival"})
            if (combos.count(kind))
                for (const auto& [partner, combo] : combos.at(kind).asValueMap())
                    for (const char* key : {"voice_cd1", "voice_cd2"})
                        codes.push_back(combo.asValueMap().at(key).asString());
    }
    // mapOf gives an empty map when a master is missing, and the loops would then collect nothing.
    // The lower bound catches that.
    EXPECT_GE(codes.size(), 9u);
    for (const std::string& code : codes) {
        EXPECT_TRUE(findEntry(lessons, "textimage/" + code + ".png")) << code;
        EXPECT_TRUE(pack->voices.count(code)) << code;
    }

    // The players' avatars are the web server's: in no archive, served by the double.
    ASSERT_TRUE(pack->web.count("avatar/avatar_01.png"));
    EXPECT_EQ(bnetest::decodePngOracle(pack->web.at("avatar/avatar_01.png")).width, 96);
    // A recipe under "web/" among the images would send the picture test looking for web.zip,
    // which the pack does not have.
    for (const ImageRecipe& recipe : pack->images) EXPECT_NE(recipe.path.rfind("web/", 0), 0u) << recipe.path;
}

TEST_F(SamplePack, WrittenFolderHoldsArchivesAndManifest) {
    ASSERT_TRUE(ok) << buildError;
    bnetest::TempDir out;
    std::string error;
    // The folder "pack" does not exist yet, so writePack has to make it along with the folders
    // below it.
    ASSERT_TRUE(writePack(*pack, out / "pack", "http://127.0.0.1:9/resource/", error)) << error;
    for (const Archive& a : pack->archives) EXPECT_EQ(bnetest::readFile(out / ("pack/" + a.name)), a.bytes) << a.name;
    std::string manifest = bnetest::readFile(out / "pack/manifest.json");
    EXPECT_EQ(manifest, manifestJson(pack->archives, "http://127.0.0.1:9/resource/"));
    // version.json is the encrypted form of the very manifest that lies beside it in plain text,
    // made with the same base address.
    EXPECT_EQ(decryptResource(bnetest::readFile(out / "pack/version.json")), manifest);
    ASSERT_FALSE(pack->package.empty());
    // Package files keep their whole path below package/, so their folders are written out as
    // well.
    for (const auto& [path, bytes] : pack->package) EXPECT_EQ(bnetest::readFile(out / ("pack/package/" + path)), bytes);
}

// A pack kept in the cache comes back whole, and only for the version it was kept for.
TEST_F(SamplePack, AKeptPackReadsBackWholeForItsVersionOnly) {
    ASSERT_TRUE(ok) << buildError;
    ASSERT_FALSE(pack->images.empty());
    ASSERT_FALSE(pack->sounds.empty());
    bnetest::TempDir dir;
    // The folder "cache" is not there yet; savePack has to make it.
    const std::string file = dir / "cache/sample-pack";
    const std::string version = contentVersion(kContentDir);
    // 40 is the length of a SHA-1 digest in hex.
    ASSERT_EQ(version.size(), 40u);
    EXPECT_EQ(contentVersion(kContentDir), version) << "the same sources, the same version";
    ASSERT_TRUE(savePack(file, version, *pack));

    Pack read;
    ASSERT_TRUE(loadPack(file, version, read));
    // Fatal, since the loop indexes both packs by the same number.
    ASSERT_EQ(read.archives.size(), pack->archives.size());
    for (size_t i = 0; i < read.archives.size(); ++i) {
        const Archive &a = read.archives[i], &b = pack->archives[i];
        // One condition for all fields, so a failure prints the archive's name and not its bytes.
        EXPECT_TRUE(a.name == b.name && a.type == b.type && a.chapterId == b.chapterId &&
                    a.otherStory == b.otherStory && a.createdAt == b.createdAt && a.bytes == b.bytes &&
                    a.hash == b.hash && a.entries.size() == b.entries.size())
            << b.name;
        // The check above does not stop the test when the counts differ, so the shorter list sets
        // the limit and neither is read past its end.
        for (size_t e = 0; e < std::min(a.entries.size(), b.entries.size()); ++e)
            EXPECT_TRUE(a.entries[e].name == b.entries[e].name && a.entries[e].data == b.entries[e].data) << b.name;
    }
    ASSERT_EQ(read.images.size(), pack->images.size());
    for (size_t i = 0; i < read.images.size(); ++i) {
        const ImageRecipe &a = read.images[i], &b = pack->images[i];
        EXPECT_TRUE(a.path == b.path && a.width == b.width && a.height == b.height && a.colors[0] == b.colors[0] &&
                    a.colors[1] == b.colors[1] && a.pattern == b.pattern)
            << b.path;
    }
    ASSERT_EQ(read.sounds.size(), pack->sounds.size());
    for (size_t i = 0; i < read.sounds.size(); ++i) {
        const SoundRecipe &a = read.sounds[i], &b = pack->sounds[i];
        // Lengths are compared with ==, so they must come back exactly and not rounded by way of
        // text.
        EXPECT_TRUE(a.path == b.path && a.seconds == b.seconds && a.notes == b.notes && a.sampleRate == b.sampleRate &&
                    a.channels == b.channels)
            << b.path;
    }
    EXPECT_EQ(read.package, pack->package);
    EXPECT_EQ(read.answers, pack->answers);
    // Two empty maps would be equal too, so this makes sure there is something to compare.
    EXPECT_FALSE(read.voices.empty());
    EXPECT_EQ(read.voices, pack->voices);
    EXPECT_EQ(read.web, pack->web);

    // Another version, a cut or damaged file, or none: nothing read, the pack untouched.
    Pack untouched;
    // A mark that a failed load must leave alone. A loader that clears or fills its target before
    // it knows the file is good would lose or add answers, which the size check below the loads
    // would show.
    untouched.answers["kept"] = "yes";
    EXPECT_FALSE(loadPack(file, std::string(40, '0'), untouched));
    EXPECT_FALSE(loadPack(file, "", untouched));
    EXPECT_FALSE(loadPack(dir / "nowhere", version, untouched));
    const std::string bytes = bnetest::readFile(file);
    // An empty file, one cut near its start, one cut in the middle and one that lacks only its
    // last byte. The last is the hardest to notice, as nearly all of the pack can be read before
    // the end is missed.
    for (size_t cut : {size_t(0), size_t(10), bytes.size() / 2, bytes.size() - 1}) {
        bnetest::writeFile(file, bytes.substr(0, cut));
        EXPECT_FALSE(loadPack(file, version, untouched)) << cut;
    }
    bnetest::writeFile(file, bytes + "x");
    EXPECT_FALSE(loadPack(file, version, untouched)) << "bytes after the pack";
    EXPECT_EQ(untouched.answers.size(), 1u);

    // A source changed or added is another version.
    bnetest::TempDir content;
    // The copy is changed in place of the real content folder, which other tests build from.
    fs::copy(kContentDir, content.path(), fs::copy_options::recursive);
    const std::string copied = contentVersion(content.path());
    EXPECT_EQ(copied, version) << "the names and bytes, not the place";
    // One more space leaves the JSON's meaning as it was, so the version must come from the bytes
    // and not from parsed values.
    bnetest::writeFile(content / "server/status.json", bnetest::readFile(content / "server/status.json") + " ");
    EXPECT_NE(contentVersion(content.path()), copied);
    // A folder that cannot be read has the version "", and loadPack was shown above to refuse that
    // one, so the two cannot pair up to load a kept pack.
    EXPECT_EQ(contentVersion(dir / "nowhere"), "");
}

// A content folder of the test's own, to break one thing at a time.
class BrokenContent : public ::testing::Test {
protected:
    // The smallest folder that builds, one resource type and one chapter. It is written anew
    // before each test, so what one test breaks does not reach the next.
    void SetUp() override {
        bnetest::writeFile(_dir / "sound/json/sound.json", "[]");
        bnetest::writeFile(_dir / "story/1/json/1.json", "{}");
    }
    // Gives "" for success and the error text otherwise. A failure that left no text becomes "(no
    // message)", as it would else look like success. Only pack.json is replaced; other files stay
    // as the test left them, so build can be called again and again.
    std::string build(const std::string& packJson) {
        bnetest::writeFile(_dir / "pack.json", packJson);
        Pack pack;
        std::string error;
        bool ok = buildPack(_dir.path(), pack, error);
        return ok ? "" : error.empty() ? "(no message)" : error;
    }
    bnetest::TempDir _dir;
};

// The starting point for the faults below: if this folder did not build, their errors might have
// another cause. It also shows that colours may have six digits or eight, the last two being
// alpha.
TEST_F(BrokenContent, AGoodFolderBuilds) {
    EXPECT_EQ(build(R"({"created_at": 5, "resources": ["sound"], "story": [1],
        "images": [{"path": "sound/a.png", "width": 2, "height": 2, "colors": ["000000", "FFFFFF80"]}]})"),
              "");
}

TEST_F(BrokenContent, EachFaultIsNamed) {
    // Each case looks for a part of the message only, so wording around it may change. The pack is
    // otherwise kept valid, because an earlier fault would be reported in place of the one meant.
    struct Case {
        std::string pack;
        std::string message; // a part of the error
    };
    // Put twice into one list further down, to give the same path two times.
    const std::string img = R"({"path": "sound/a.png", "width": 2, "height": 2, "colors": ["000000", "FFFFFF"]})";
    for (
        const Case& c : std::vector<Case>{
            {"{", "pack.json: not valid JSON"},
            {"[]", "root is not an object"},
            {R"({"resources": ["sound"]})", "\"created_at\""},
            {R"({"created_at": 0, "resources": ["sound"]})", "\"created_at\""},
            {R"({"created_at": 5})", "\"resources\""},
            {R"({"created_at": 5, "resources": ["../sound"]})", "\"../sound\" is no resource type"},
            {R"({"created_at": 5, "resources": ["story"]})", "\"story\" is no resource type"},
            {R"({"created_at": 5, "resources": [""]})", "is no resource type"},
            {R"({"created_at": 5, "resources": [3]})", "is no resource type"},
            {R"({"created_at": 5, "resources": ["sound", "sound"]})", "two archives named sound.zip"},
            {R"({"created_at": 5, "resources": ["voice"]})", "voice/ holds no file"},
            {R"({"created_at": 5, "resources": [], "story": [0]})", "not a positive integer"},
            {R"({"created_at": 5, "resources": [], "story": "1"})", "\"story\" is not an array"},
            {R"({"created_at": 5, "resources": [], "story": [2]})", "story/2/ holds no file"},
            {R"({"created_at": 5, "resources": ["sound"], "images": {}})", "\"images\" is not an array"},
            {R"({"created_at": 5, "resources": ["sound"], "images": [{"path": "sound/../x.png", "width": 2, "height": 2, "colors": ["000000", "FFFFFF"]}]})",
             "not a relative path"},
            {R"({"created_at": 5, "resources": ["sound"], "images": [{"path": "/sound/x.png", "width": 2, "height": 2, "colors": ["000000", "FFFFFF"]}]})",
             "not a relative path"},
            {R"({"created_at": 5, "resources": ["sound"], "images": [{"path": "sound/x.gif", "width": 2, "height": 2, "colors": ["000000", "FFFFFF"]}]})",
             "not a relative path"},
            {R"({"created_at": 5, "resources": ["sound"], "images": [{"path": "voice/x.png", "width": 2, "height": 2, "colors": ["000000", "FFFFFF"]}]})",
             "voice/x.png belongs to no archive"},
            {R"({"created_at": 5, "resources": ["sound"], "images": [{"path": "sound/json/sound.json.png", "width": 0, "height": 2, "colors": ["000000", "FFFFFF"]}]})",
             "\"width\" and \"height\""},
            {R"({"created_at": 5, "resources": ["sound"], "images": [{"path": "sound/a.png", "width": 2, "height": 2, "colors": ["00000", "FFFFFF"]}]})",
             "\"colors\""},
            {R"({"created_at": 5, "resources": ["sound"], "images": [{"path": "sound/a.png", "width": 2, "height": 2, "colors": ["000000"]}]})",
             "\"colors\""},
            {R"({"created_at": 5, "resources": ["sound"], "images": [{"path": "sound/a.png", "width": 2, "height": 2, "colors": ["000000", "FFFFFF"], "pattern": "plaid"}]})",
             "unknown pattern \"plaid\""},
            {R"({"created_at": 5, "resources": ["sound"], "images": [)" + img + "," + img + "]}",
             "sound/a.png is given twice"},
            {R"({"created_at": 5, "resources": ["sound"], "sounds": {}})", "\"sounds\" is not an array"},
            {R"({"created_at": 5, "resources": ["sound"], "sounds": [{"path": "sound/a.wav", "seconds": 1}]})",
             "not a relative path of an .mp3 or .ogg file"},
            {R"({"created_at": 5, "resources": ["sound"], "sounds": [{"path": "sound/a.mp3", "seconds": 0}]})",
             "\"seconds\""},
            {R"({"created_at": 5, "resources": ["sound"], "sounds": [{"path": "sound/a.mp3", "seconds": 1, "notes": []}]})",
             "\"notes\""},
            {R"({"created_at": 5, "resources": ["sound"], "sounds": [{"path": "sound/a.mp3", "seconds": 1, "channels": 3}]})",
             "\"channels\""},
            {R"({"created_at": 5, "resources": ["sound"], "sounds": [{"path": "voice/a.mp3", "seconds": 1}]})",
             "voice/a.mp3 belongs to no archive"},
            {R"({"created_at": 5, "resources": ["sound"], "sounds": [{"path": "sound/json/sound.json", "seconds": 1}]})",
             "not a relative path"},
        })
        EXPECT_NE(build(c.pack).find(c.message), std::string::npos) << c.pack << "\n  gave: " << build(c.pack);
}

TEST_F(BrokenContent, ABrokenJsonSourceIsNamed) {
    // The comma with no further member and the missing "}" make this invalid. The error has to
    // name the file by its path inside the content folder, since pack.json itself is in order.
    bnetest::writeFile(_dir / "sound/json/sound.json", "[{\"sound_id\": 1,]");
    std::string error = build(R"({"created_at": 5, "resources": ["sound"]})");
    EXPECT_NE(error.find("sound/json/sound.json: not valid JSON"), std::string::npos) << error;
}

TEST_F(BrokenContent, AnAnswerThatIsNoObjectIsNamed) {
    bnetest::writeFile(_dir / "server/status.json", "[]");
    std::string error = build(R"({"created_at": 5, "resources": ["sound"]})");
    EXPECT_NE(error.find("server/status.json: the answer is not a JSON object"), std::string::npos) << error;
    // Taken away before the second fault is planted; otherwise its error could be reported again
    // and hide the one about top.txt.
    std::filesystem::remove(_dir / "server/status.json");
    // The content is a proper JSON object, so only the ending .txt can be the reason for the
    // refusal.
    bnetest::writeFile(_dir / "server/top.txt", "{}");
    error = build(R"({"created_at": 5, "resources": ["sound"]})");
    EXPECT_NE(error.find("server/top.txt is no answer"), std::string::npos) << error;
}

TEST_F(BrokenContent, AMissingPackFileIsNamed) {
    Pack pack;
    std::string error;
    // Calls buildPack directly, since build() would first write a pack.json.
    EXPECT_FALSE(buildPack(_dir / "nowhere", pack, error));
    EXPECT_NE(error.find("pack.json cannot be read"), std::string::npos) << error;
}

// Asks for 10 archives of 2 MiB together, 2 of them chapters. The chapters come first, so
// archives[2] is the first resource archive.
TEST(ContentPackSynthetic, ArchivesOfTheAskedSizeWithDecryptablePictures) {
    Pack pack = syntheticPack(10, 2 * 1024 * 1024, 2);
    ASSERT_EQ(pack.archives.size(), 10u);
    size_t total = 0;
    for (const Archive& a : pack.archives) total += a.bytes.size();
    // Noise does not compress: the archives are about the size asked for.
    EXPECT_GT(total, 1.9 * 1024 * 1024);
    EXPECT_LT(total, 2.3 * 1024 * 1024);
    EXPECT_EQ(pack.archives[0].chapterId, 1);
    EXPECT_EQ(pack.archives[1].name, "story_2.zip");
    EXPECT_TRUE(findEntry(pack.archives[1].entries, "json/2.json"));
    const Archive& resource = pack.archives[2];
    EXPECT_EQ(resource.type, "story_image");
    ASSERT_EQ(resource.entries.size(), 4u);
    const ZipEntry& picture = resource.entries[0];
    // Entry names are relative to the type's folder, while the encryption rule goes by the full
    // path, so "story_image/" is put back in front.
    ASSERT_TRUE(isEncryptedPath("story_image/" + picture.name)) << picture.name;
    bnetest::Pixels decoded = bnetest::decodePngOracle(decryptResource(picture.data));
    EXPECT_EQ(decoded.width, 128);
    // The width is fixed at 128; of the height only a positive value is asked.
    EXPECT_GT(decoded.height, 0);
    // The noise must be the same in each run, so that two packs made with equal arguments have
    // equal hashes.
    EXPECT_EQ(syntheticPack(10, 2 * 1024 * 1024, 2).archives[5].hash, pack.archives[5].hash);
}
