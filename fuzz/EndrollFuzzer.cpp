// The end-roll file: read into its record, which is what the file says (grid types 1 to 3 or 0,
// picture names that stay in their folders), then the end-roll screen built from it, one staff
// unit per record, played on a running scene and rolled for a bounded time on the simulated clock.
// The first byte: bit 7 clear taps the skip button after (the other bits) quarter seconds.
// Without a skip the opener hears of the end once, when every item has rolled; after a skip it
// hears once, no later than the fade and the closing line allow.

#include <algorithm>
#include <string>

#include "BaseClasses/BaseLabel.h"
#include "EncryptedInput.h"
#include "FuzzTarget.h"
#include "Layers/LayerEndroll.h"
#include "Models/Story/EndrollModel.h"
#include "Pictures.h"
#include "Sandbox.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/ValueUtils.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

using engine::Value;
using engine::ValueMap;

namespace {

constexpr const char* kPath = "md/story/1/json/endroll.json";
// Frames this long keep a roll of a minute cheap; the items' moves only need their ends.
constexpr float kStep = 0.1f;
constexpr double kBound = 48;
// An item's end is seen at a frame, the next item starts moving at the one after.
constexpr double kHandOver = 2 * kStep;

float closingHeight = 0;

void setUp() {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    const bnefuzz::Sandbox& sandbox = bnefuzz::Sandbox::get();
    bnefuzz::writeFile(sandbox.package() + "fonts/HMXG3.ttf", "font");
    // Encrypted, as the game's top pictures are; the others as the file may name them.
    bnefuzz::writeFile(sandbox.writable() + LayerEndroll::SKIP_BUTTON_IMAGE,
                       bnefuzz::encryptedResource(bnefuzz::pngPicture(100, 50)));
    for (const char* name : {"bg_end.png", "c01_end.png"})
        bnefuzz::writeFile(sandbox.writable() + name, bnefuzz::pngPicture(64, 64));
    // The screen rolls on whatever scene runs; a process of several targets may have one already.
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRunningScene()) {
        director->runWithScene(engine::Scene::create());
        director->mainLoop(kStep);
    }
    BaseLabel* line =
        BaseLabel::createWithTTF(FontUtils::getConfig(20), LayerEndroll::CLOSING_LINE, engine::TextHAlignment::LEFT, 0);
    FUZZ_CHECK(line != nullptr);
    closingHeight = line->getContentSize().height;
}

class Opener : public EndrollDelegate {
public:
    void didFinishEndroll(LayerEndroll*) override { ++finished; }
    int finished = 0;
};

bool safePicture(const std::string& name) {
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return false;
    for (size_t start = 0;;) {
        const size_t end = name.find_first_of("/\\", start);
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

// The record is what the file says.
void checkRecord(EndrollModel* model, const ValueMap& file) {
    const bool named = ValueUtils::isExistsKey(file, "background_img_hash") &&
                       ValueUtils::isExistsKey(file, "background_img_extension");
    const std::string background =
        named ? file.at("background_img_hash").asString() + "." + file.at("background_img_extension").asString() : "";
    FUZZ_CHECK(model->getBGFileName() == background || model->getBGFileName().empty());
    FUZZ_CHECK(model->getBGFileName() == background || !safePicture(background));
    const std::string character = file.at("chara_img").asString();
    FUZZ_CHECK(model->getCharacterFileName() == (safePicture(character) ? character : ""));
    FUZZ_CHECK(model->getBGMID() == (ValueUtils::isExistsKey(file, "bgm_id") ? file.at("bgm_id").asInt() : -1));

    const engine::ValueVector& units = file.at("staff_units").asValueVector();
    const engine::RefVector<EndrollStaffUnitModel*> records = model->getStaffUnitModels();
    FUZZ_CHECK(records.size() == units.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const ValueMap& unit = units[i].asValueMap();
        EndrollStaffUnitModel* record = records.at(i);
        const int grid = unit.at("grid_type").asInt();
        FUZZ_CHECK(record->getGridType() ==
                   (ValueUtils::isExistsKey(unit, "grid_type") && grid >= 1 && grid <= 3 ? grid : 0));
        FUZZ_CHECK(record->getTitle() == unit.at("title").asString());
        FUZZ_CHECK(record->getIsFreeze() == unit.at("freeze_flg").asBool());
        const engine::ValueVector& staffs = unit.at("staffs").asValueVector();
        const engine::RefVector<EndrollStaffModel*> entries = record->getStaffModels();
        FUZZ_CHECK(entries.size() == staffs.size());
        for (size_t k = 0; k < entries.size(); ++k) {
            FUZZ_CHECK(entries.at(k)->getName() == staffs[k].asValueMap().at("name").asString());
            FUZZ_CHECK(entries.at(k)->getPost() == staffs[k].asValueMap().at("post").asString());
        }
    }
}

void tapSkip(LayerEndroll* endroll) {
    TNXButton* skip = endroll->getSkipButton();
    FUZZ_CHECK(skip != nullptr);
    // Just inside the button's lower edge, which lies on the screen.
    engine::InputInjector::tap(skip->convertToWorldSpace(engine::Vec2(skip->getContentSize().width / 2, 1)));
    FUZZ_CHECK(!skip->isVisible());
}

} // namespace

BNE_FUZZ_TARGET(endroll, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Input input(data, size);
    const uint8_t flags = input.byte();
    const std::string body = input.rest();
    bnefuzz::writeFile(bnefuzz::Sandbox::get().writable() + kPath, body);
    engine::Director* director = engine::Director::getInstance();

    EndrollModel* model = EndrollModel::create(kPath);
    FUZZ_CHECK(model != nullptr);
    checkRecord(model, JsonUtils::getMapFromJsonString(body));

    LayerEndroll* endroll = LayerEndroll::create(model);
    FUZZ_CHECK(endroll != nullptr);
    LayerStaffroll* roll = endroll->getStaffroll();
    FUZZ_CHECK(roll->getStaffUnits().size() == model->getStaffUnitModels().size());
    Opener opener;
    endroll->setDelegate(&opener);
    director->getRunningScene()->addChild(endroll);

    // How long the whole roll takes: each item from below the bottom edge to above the top.
    const double height = roll->getContentSize().height;
    double whole = (height + closingHeight) / LayerStaffroll::ROLL_SPEED + LayerStaffroll::FREEZE_DURATION;
    for (EndrollStaffUnit* unit : roll->getStaffUnits())
        whole += (height + unit->getContentSize().height) / LayerStaffroll::ROLL_SPEED +
                 (unit->getIsFreezeItem() ? LayerStaffroll::FREEZE_DURATION : 0);
    const double slack = kHandOver * static_cast<double>(roll->getStaffUnits().size() + 2);

    const bool skips = !(flags & 0x80);
    const double skipAt = (flags & 0x7F) * 0.25;
    // After a skip: the fade, then the closing line up, its stop in the middle, and out.
    const double afterSkip = LayerStaffroll::SKIP_FADE_DURATION +
                             (height + closingHeight) / LayerStaffroll::ROLL_SPEED + LayerStaffroll::FREEZE_DURATION +
                             3 * kHandOver;

    endroll->play();
    double time = 0;
    double deadline = std::min(kBound, whole + slack);
    bool skipped = false;
    while (time < kBound && opener.finished == 0) {
        if (skips && !skipped && time >= skipAt) {
            tapSkip(endroll);
            skipped = true;
            // The fade may end the roll later than the rolling item would have.
            deadline = time + afterSkip;
        }
        director->mainLoop(kStep);
        time += kStep;
        if (!skipped) FUZZ_CHECK(opener.finished == 0 || time >= whole - kStep);
        if (time > deadline + kStep) FUZZ_CHECK(opener.finished == 1);
    }
    FUZZ_CHECK(opener.finished <= 1);
    if (opener.finished == 1) {
        // Every item rolled out; a skip leaves the unit that waited below the edge where it is.
        if (!skipped) FUZZ_CHECK(roll->getChildrenCount() == 0);
        // Told once only.
        for (int i = 0; i < 3; ++i) director->mainLoop(kStep);
        FUZZ_CHECK(opener.finished == 1);
    }

    endroll->removeFromParent();
    engine::AutoreleasePool::getInstance()->clear();
    director->getTextureCache()->removeUnusedTextures();
}
