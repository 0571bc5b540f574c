#include "LayerDebugChangeUser.h"

#if defined(BNE_DEBUG_TOOLS)

#include <random>
#include <string>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/TNXTableView.h"
#include "Debug/ChangeUserCell.h"
#include "Debug/DebugUserConfig.h"
#include "Debug/LayerDebug.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/FontUtils.h"
#include "engine/Label.h"
#include "engine/Settings.h"

namespace {

engine::Value userRow(const std::string& name, const std::string& uuid) {
    return engine::Value(engine::ValueMap{{"name", engine::Value(name)}, {"uuid", engine::Value(uuid)}});
}

// A test account's identifier: the installation's setting, else the built-in one.
std::string accountUuid(int row, const std::string& fallback) {
    return engine::Settings::getInstance()->getStringForKey(
        LayerDebugChangeUser::SETTING_USER_UUID_PREFIX + std::to_string(row), fallback);
}

engine::Label* label(const std::string& text, int size, engine::TextHAlignment alignment) {
    return engine::Label::createWithTTF(FontUtils::getConfig(size), text, alignment);
}

std::string uuidText(const std::string& uuid) { return "UUID:" + uuid; }

std::string randomUuid() {
    std::random_device device;
    return "random_user_" + std::to_string(device() % 100000000u);
}

} // namespace

LayerDebugChangeUser* LayerDebugChangeUser::create() {
    auto* layer = new LayerDebugChangeUser();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

engine::ValueVector LayerDebugChangeUser::getUsers() {
    return {
        userRow("シミュレーター", "00000000-0000-0000-0000-000000000000"),
        userRow("チュートリアルユーザー（新規）", RANDOM_UUID),
        userRow("テストユーザー1", accountUuid(3, "random_user_58203917")),
        userRow("ストーリーテストユーザー", accountUuid(4, "random_user_6148025")),
        userRow("ストーリーテストユーザー2", accountUuid(5, "random_user_9031764")),
        userRow("開発者テストユーザー1", accountUuid(6, "pilotex_wamb_7")),
        userRow("開発者テストユーザー2", accountUuid(7, "dediruvevavaz")),
        userRow("ミニゲームデバッグユーザー", accountUuid(8, "harbourk_plume_vask")),
    };
}

bool LayerDebugChangeUser::init() {
    if (!LayerDebugBase::init()) return false;
    const engine::Size size = getContentSize();

    _users.push_back(userRow("デフォルトユーザー", "0"));
    for (const engine::Value& row : getUsers()) _users.push_back(row);

    _tableView = TNXTableView::create(this, engine::Size(size.width, size.height - 200), -1);
    if (!_tableView) return false;
    _tableView->setDirection(engine::ScrollView::Direction::VERTICAL);
    _tableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    _tableView->setDelegate(this);
    addChild(_tableView);

    auto* title = label("選択されているユーザー", 30, engine::TextHAlignment::CENTER);
    if (!title) return false;
    title->setPosition(size.width / 2, size.height - 50);
    addChild(title);

    auto* config = DebugUserConfig::getInstance();
    int index = config->getDebugUserIndex();
    if (index < 0 || index >= static_cast<int>(_users.size())) {
        index = 0;
        config->setDebugUserIndex(0);
        config->setDebugUserUUID(_users[0].asValueMap().at("uuid").asString());
    }

    _nameLabel = label(_users[index].asValueMap().at("name").asString(), 28, engine::TextHAlignment::RIGHT);
    _uuidLabel = label(uuidText(config->getDebugUserUUID()), 28, engine::TextHAlignment::RIGHT);
    if (!_nameLabel || !_uuidLabel) return false;
    _nameLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    _nameLabel->setPosition(size.width - 10, size.height - 120);
    addChild(_nameLabel);
    _uuidLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    _uuidLabel->setPosition(size.width - 10, size.height - 150);
    addChild(_uuidLabel);

    auto* back = TNXButton::create("common/button/common_button_empty.png", "common/button/common_button_empty.png", "",
                                   0, SEButtonTypeManager::OK);
    if (!back) return false;
    back->setScale(0.7f);
    back->setPosition(back->getContentSize().width * 0.7f / 2 + 10, size.height - 80);
    back->setTouchEndCallback([this](engine::Ref*) { swapTo(LayerDebug::create()); });
    auto* backLabel = label("トップ", 30, engine::TextHAlignment::CENTER);
    if (backLabel) {
        backLabel->setPosition(back->getContentSize().width / 2, back->getContentSize().height / 2);
        back->addChild(backLabel);
    }
    addChild(back);
    return true;
}

engine::Size LayerDebugChangeUser::cellSizeForTable(engine::TableView* table) {
    (void)table;
    return engine::Size(getContentSize().width, CELL_HEIGHT);
}

engine::TableViewCell* LayerDebugChangeUser::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    (void)table;
    // A fresh cell every time: the rows are few and never scroll far.
    auto* cell = ChangeUserCell::create();
    if (!cell) return nullptr;
    const engine::ValueMap& row = _users.at(static_cast<size_t>(idx)).asValueMap();
    cell->setName(row.at("name").asString());
    cell->setUUID(row.at("uuid").asString());
    return cell;
}

ssize_t LayerDebugChangeUser::numberOfCellsInTableView(engine::TableView* table) {
    (void)table;
    return static_cast<ssize_t>(_users.size());
}

void LayerDebugChangeUser::tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) {
    (void)table;
    const ssize_t index = cell->getIdx();
    if (index < 0 || index >= static_cast<ssize_t>(_users.size())) return;
    const engine::ValueMap& row = _users[static_cast<size_t>(index)].asValueMap();

    CommonUtility::resetCacheUUID();
    auto* config = DebugUserConfig::getInstance();
    config->setDebugUserIndex(static_cast<int>(index));
    std::string uuid = row.at("uuid").asString();
    if (uuid == RANDOM_UUID) uuid = randomUuid();
    config->setDebugUserUUID(uuid);

    _nameLabel->setString(row.at("name").asString());
    _uuidLabel->setString(uuidText(uuid));
    // No response stored for the previous user may answer for the new one.
    CommonUtility::clearApiCache();
}

#endif
