#include "MaintenancePopup.h"

#include "UtilClasses/FontUtils.h"
#include "engine/Label.h"

namespace {

const char* const kDefaultTitle = "維護中";
const char* const kDefaultMessage = "目前正在維護中，請開放後再開啟遊戲。\n詳細的相關資訊請關注官方粉絲團。";
constexpr int kHeight = 500;
constexpr float kPartSide = 500;
constexpr int kTextWidth = 500;
const engine::Color4B kTextColor(76, 76, 76, 255);

engine::Label* makeLabel(const std::string& text, engine::TextHAlignment alignment) {
    engine::Label* label =
        engine::Label::createWithTTF(FontUtils::getConfig(22, FontUtils::REGULAR), text, alignment, kTextWidth);
    if (label) label->setTextColor(kTextColor);
    return label;
}

} // namespace

MaintenancePopup* MaintenancePopup::create(std::string title, std::string message, const std::string& date) {
    auto* popup = new (std::nothrow) MaintenancePopup();
    if (popup && popup->init(std::move(title), std::move(message), date)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

MaintenancePopup::MaintenancePopup() { s_isExist = true; }
MaintenancePopup::~MaintenancePopup() { s_isExist = false; }

bool MaintenancePopup::init(std::string title, std::string message, const std::string& date) {
    if (title.empty()) title = kDefaultTitle;
    if (!initByTemplate(kHeight, title, CLOSE)) return false;
    hideCloseButton();

    engine::Node* part = engine::Node::create();
    part->setContentSize(engine::Size(kPartSide, kPartSide));
    addPart(part);

    if (message.empty()) message = kDefaultMessage;
    if (engine::Label* label = makeLabel(message, engine::TextHAlignment::LEFT)) {
        label->setPosition(285, part->getContentSize().height / 2);
        part->addChild(label);
    }
    if (engine::Label* label = makeLabel(date, engine::TextHAlignment::CENTER)) {
        label->setPosition(285, part->getContentSize().height / 2 - 100);
        part->addChild(label);
    }
    return true;
}
