#include "LayerDebugStoryPlayByTicketId.h"

#if defined(BNE_DEBUG_TOOLS)

#include "BaseClasses/Buttons/TNXButton.h"
#include "Layers/SceneManager.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/SystemDialog.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scale9Sprite.h"

namespace {

constexpr int kLabelFontSize = 30;
constexpr int kExplanationFontSize = 20;
constexpr int kPlayFontSize = 22;
constexpr int kMaxLength = 100;
constexpr engine::Size kBoxSize{300, 100};
constexpr float kTypeBandHeight = 70;
constexpr const char* kStoryTypeFormat = "いまの設定値：";
constexpr const char* kExplanation = "1 : 通常ストーリー(story)でセーブデータを持つ(原則使わない)\n"
                                     "2 : 特別ストーリー(otherstory)でセーブデータを持つ(原則使わない)\n"
                                     "3 : 特別ストーリー(otherstory)でセーブデータを持たない(デフォルト)\n"
                                     "4 : 通常ストーリー(story)でセーブデータを持たない";

std::string storyTypeText(int type) { return kStoryTypeFormat + std::to_string(type); }

} // namespace

LayerDebugStoryPlayByTicketId* LayerDebugStoryPlayByTicketId::create() {
    auto* layer = new LayerDebugStoryPlayByTicketId();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

engine::Label* LayerDebugStoryPlayByTicketId::_addLabel(const std::string& text, int fontSize, float y) {
    auto* label = engine::Label::createWithTTF(FontUtils::getConfig(fontSize), text, engine::TextHAlignment::LEFT);
    if (!label) return nullptr;
    label->setPosition(getContentSize().width / 2, getContentSize().height / 2 * y);
    addChild(label);
    return label;
}

engine::EditBox* LayerDebugStoryPlayByTicketId::_addIdBox(const std::string& placeholder, float y, int tag) {
    auto* box = engine::EditBox::create(kBoxSize, engine::Scale9Sprite::create(INPUT_IMAGE));
    if (!box) return nullptr;
    box->setPlaceHolder(placeholder);
    box->setPlaceholderFontColor(engine::Color4B::BLACK);
    box->setFontColor(engine::Color4B::BLACK);
    box->setMaxLength(kMaxLength);
    box->setInputMode(engine::EditBox::InputMode::NUMERIC);
    box->setReturnType(engine::EditBox::KeyboardReturnType::GO);
    box->setDelegate(this);
    box->setPosition(getContentSize().width / 2, getContentSize().height / 2 * y);
    box->setTag(tag);
    addChild(box);
    return box;
}

bool LayerDebugStoryPlayByTicketId::init() {
    if (!LayerDebugBase::init()) return false;
    const engine::Size size = getContentSize();
    _addLabel("チャプターIDを入力", kLabelFontSize, 1.7f);
    _addIdBox("chapterID", 1.6f, TAG_CHAPTER_BOX);
    _addLabel("チケットIDを入力", kLabelFontSize, 1.4f);
    _addIdBox("ticketID", 1.3f, TAG_TICKET_BOX);
    _addLabel("ストーリータイプを選択", kLabelFontSize, 1.1f);
    _storyTypeLabel = _addLabel(storyTypeText(_storyType), kLabelFontSize, 0.85f);
    _addLabel(kExplanation, kExplanationFontSize, 0.7f);
    createStoryTypeButtons();
    if (TNXButton* play = TNXButton::create(PLAY_BUTTON_IMAGE)) {
        play->setPosition(size.width / 2, size.height / 2 * 0.5f);
        play->setLabel("ストーリー再生", kPlayFontSize);
        play->setTouchEndCallback([this](engine::Ref*) { touchedOnPlayStoryButton(); });
        addChild(play);
    }
    return true;
}

void LayerDebugStoryPlayByTicketId::createStoryTypeButtons() {
    const engine::Size size = getContentSize();
    // Behind the buttons.
    auto* band = engine::LayerColor::create(engine::Color4B::WHITE, size.width, kTypeBandHeight);
    band->setPosition(0, size.height / 2 * 0.95f);
    addChild(band);
    for (int type = 1; type <= 4; ++type) {
        TNXButton* button = TNXButton::create(TYPE_BUTTON_IMAGE);
        if (!button) continue;
        button->setLabel(std::to_string(type), kLabelFontSize);
        button->setTag(type);
        button->setPosition(size.width * static_cast<float>(type) / 5, size.height / 2);
        button->setTouchEndCallback([this](engine::Ref* sender) { touchedOnStoryTypeButton(sender); });
        addChild(button);
    }
}

void LayerDebugStoryPlayByTicketId::touchedOnStoryTypeButton(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    if (node && node->getTag() >= 1 && node->getTag() <= 4) _storyType = node->getTag();
    if (_storyTypeLabel) _storyTypeLabel->setString(storyTypeText(_storyType));
}

void LayerDebugStoryPlayByTicketId::touchedOnPlayStoryButton() {
    if (_ticketId.empty() || _chapterId.empty()) {
        if (SystemDialog* dialog = SystemDialog::create(SystemDialog::CONNECTION_ERROR_OK)) {
            dialog->setMessage(MISSING_IDS_MESSAGE);
            dialog->show();
        }
        return;
    }
    SceneManager::goToMain(150, {{"will_load_history", engine::Value(false)},
                                 {"story_type", engine::Value(_storyType)},
                                 {"chapter_id", engine::Value(_chapterId)},
                                 {"ticket_id", engine::Value(_ticketId)}});
}

void LayerDebugStoryPlayByTicketId::editBoxEditingDidBegin(engine::EditBox*) {}

void LayerDebugStoryPlayByTicketId::editBoxEditingDidEnd(engine::EditBox* editBox) {
    if (!editBox) return;
    if (editBox->getTag() == TAG_TICKET_BOX)
        _ticketId = editBox->getText();
    else if (editBox->getTag() == TAG_CHAPTER_BOX)
        _chapterId = editBox->getText();
}

void LayerDebugStoryPlayByTicketId::editBoxTextChanged(engine::EditBox*, const std::string&) {}

void LayerDebugStoryPlayByTicketId::editBoxReturn(engine::EditBox*) {}

#endif
