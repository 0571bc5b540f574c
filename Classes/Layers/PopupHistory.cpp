/*
 * Turns the stored history text into a scrolling list. Building runs once, in initWithJson: the
 * base popup loads the layout, the saved script comes from UserConfig, getSceneHistoryModel cuts
 * it into entries, and a loop stacks their labels in a container while y tracks the height used so
 * far. The final y then sizes the scroll view and decides whether it bounces. An open popup does
 * not follow later changes of the script, as nothing here reads it again. Both ways out hide the
 * popup first and then hand control to the current story screen.
 */
#include "PopupHistory.h"

#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "Layers/StoryPopupDelegate.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/StrUtils.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"

namespace {

const char* const kBackgroundImage =
    "common/nine_patch/nine_patch_background/history/nine_patch_background_history_layer.png";
const char* const kBackImage = "common/header/back_button.png";
const char* const kLineImage = "common/nine_patch/nine_patch_background/nine_patch_common_line_2.png";
const char* const kReplayImage = "story/main/story_voice_icon_3.png";
constexpr float kHeaderSpace = 112;
constexpr float kBackgroundRatio = 0.9f;
constexpr float kBackButtonScale = 0.9f;
constexpr float kBackButtonX = 12;
constexpr float kBackButtonY = 30;
constexpr int kFontSize = 22;
constexpr float kEntryX = 50;
constexpr float kSpacing = 10;
constexpr float kLineWidthRatio = 0.85f;
constexpr float kLineHeight = 2;
constexpr float kLineShift = 20;
constexpr float kReplayScale = 0.8f;
constexpr float kViewHeightMargin = 50;

} // namespace

PopupHistory* PopupHistory::createFromJsonFile(const std::string& path, bool isCentered,
                                               const engine::ValueMap& arguments, bool isLayoutFromServer) {
    return engine::createAutoreleasedBy<PopupHistory>(
        [&](PopupHistory* popup) { return popup->initWithJson(path, isCentered, arguments, isLayoutFromServer); });
}

// For example, "%NAME%:Hi<>Ann:v1:Hello<>It rains" gives three entries: the player saying Hi, Ann
// saying Hello with voice code v1, and a line with text only. The order of the text is kept, and
// an entry whose model cannot be created is dropped.
engine::RefVector<SceneHistoryModel*> PopupHistory::getSceneHistoryModel(const std::string& historyText) {
    const std::string nickname = ModelManager::getInstance()->getUserModel()->getNickname();
    engine::RefVector<SceneHistoryModel*> entries;
    // Each piece is a copy because the placeholder is replaced inside it. That happens before the
    // split into parts, so the name is filled in for speaker and text alike.
    for (std::string piece : CommonUtility::split(historyText, ENTRY_SEPARATOR, -1)) {
        StrUtils::ReplaceStringInPlace(piece, NAME_PLACEHOLDER, nickname);
        const std::vector<std::string> parts = CommonUtility::split(piece, PART_SEPARATOR, -1);
        if (parts.empty()) continue;
        engine::ValueMap entry;
        if (parts.size() == 2) {
            entry[SceneHistoryModel::KEY_SPEAKER] = parts[0];
            entry[SceneHistoryModel::KEY_TEXT] = parts[1];
        } else if (parts.size() == 3) {
            entry[SceneHistoryModel::KEY_SPEAKER] = parts[0];
            entry[SceneHistoryModel::KEY_VOICE_CODE] = parts[1];
            entry[SceneHistoryModel::KEY_TEXT] = parts[2];
        } else {
            // The stored format has no escape: a text holding ":" reads back cut.
            entry[SceneHistoryModel::KEY_TEXT] = parts[0];
        }
        if (SceneHistoryModel* model = SceneHistoryModel::createWithValueMap(entry)) entries.pushBack(model);
    }
    return entries;
}

bool PopupHistory::initWithJson(const std::string& path, bool isCentered, const engine::ValueMap& arguments,
                                bool isLayoutFromServer) {
    // The base call is qualified, since the plain name would call this method again without end.
    // It comes first because the content layer fetched next is what the rest is measured against.
    if (!Popup::initWithJson(path, isCentered, arguments, isLayoutFromServer)) return false;
    _contentLayer = getContentLayer();
    if (!_contentLayer) return false;
    _contentLayer->setCascadeOpacityEnabled(true);
    const engine::Size content = _contentLayer->getContentSize();
    // The header strip is taken off before the background is scaled and centred. Content of 640 by
    // 912 leaves a height of 800, hence a background of 576 by 720 at (32, 40).
    const float height = content.height - kHeaderSpace;

    engine::Scale9Sprite* background = engine::Scale9Sprite::create(kBackgroundImage);
    if (!background) return false;
    background->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    background->setContentSize(engine::Size(kBackgroundRatio * content.width, kBackgroundRatio * height));
    const engine::Size backgroundSize = background->getContentSize();
    background->setPosition((content.width - backgroundSize.width) / 2, (height - backgroundSize.height) / 2);
    background->setCascadeOpacityEnabled(true);
    _contentLayer->addChild(background);

    _backButton = TNXButton::create(kBackImage);
    if (_backButton) {
        _backButton->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        _backButton->setScale(kBackButtonScale);
        _backButton->setPosition(kBackButtonX, kBackButtonY);
        _backButton->setTouchEndCallback([this](engine::Ref*) { touchedOnBackButton(); });
        _backButton->setVisible(true);
        _backButton->setTouchEnable(true);
        _backButton->setSEButtonType(SEButtonTypeManager::Cancel);
        engine::Node* header = _contentLayer->getChildByTag(HEADER_TAG);
        // A layout without its header still gets a way back.
        if (!header) header = _contentLayer;
        header->setCascadeOpacityEnabled(true);
        header->addChild(_backButton);
    }

    const engine::RefVector<SceneHistoryModel*> entries =
        getSceneHistoryModel(UserConfig::getInstance()->getHistoryScript());

    // Filled from the bottom up, newest first, so the newest line ends at the bottom.
    engine::Node* container = engine::Node::create();
    container->setAnchorPoint(engine::Vec2::ANCHOR_TOP_LEFT);
    // y is the bottom edge of the next item. With a text 30 high and a name 26 high, the text goes
    // at 10, the name at 50, the line at 86 and the next older entry at 98.
    float y = kSpacing;
    // The test compares i before lowering it, so the body sees size - 1 down to 0. With no entries
    // the body does not run, and the wrapped unsigned index is not used.
    for (size_t i = entries.size(); i-- > 0;) {
        SceneHistoryModel* entry = entries.at(i);
        if (BaseLabel* text = BaseLabel::createWithTTF(FontUtils::getConfig(kFontSize), entry->getText(),
                                                       engine::TextHAlignment::LEFT, static_cast<int>(TEXT_WIDTH))) {
            text->setColor(engine::Color3B(0, 0, 0));
            text->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
            text->setPosition(kEntryX, y);
            container->addChild(text);
            y += text->getContentSize().height + kSpacing;
        }
        const std::string speaker = entry->getSpeaker();
        // Remembers the name's row before y moves past it, so that the replay button further down
        // can be set level with the name.
        float nameY = y;
        if (!speaker.empty()) {
            engine::Label* name = engine::Label::createWithTTF(
                FontUtils::getConfig(kFontSize), speaker, engine::TextHAlignment::LEFT, static_cast<int>(TEXT_WIDTH));
            name->setColor(engine::Color3B(255, 255, 255));
            name->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
            name->setPosition(kEntryX, y);
            container->addChild(name);
            y += name->getContentSize().height + kSpacing;
        }
        if (NinePatchTouchableSprite* line =
                NinePatchTouchableSprite::createWithFile(kLineImage, 0, SEButtonTypeManager::OK)) {
            line->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
            line->setContentSize(engine::Size(kLineWidthRatio * backgroundSize.width, kLineHeight));
            line->setPosition((backgroundSize.width - line->getContentSize().width) / 2 - kLineShift, y);
            container->addChild(line);
            y += line->getContentSize().height + kSpacing;
        }
        const std::string voiceCode = entry->getVoiceCode();
        // Without a speaker there is no name row to sit beside, so such an entry gets no button
        // even if it has a voice code.
        if (!speaker.empty() && !voiceCode.empty()) {
            if (TNXButton* replay = TNXButton::create(kReplayImage)) {
                replay->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
                replay->setPosition(TEXT_WIDTH + kSpacing, nameY);
                replay->setScale(kReplayScale);
                // The code is captured by value, as the entries and this loop's strings are gone
                // by the time the player taps.
                replay->setTouchEndCallback([voiceCode](engine::Ref*) {
                    ZVVoiceManager* voices = ZVVoiceManager::getInstance();
                    voices->play(voices->prepare(voiceCode, "", nullptr), true);
                });
                container->addChild(replay);
            }
        }
    }

    _scrollView = engine::ScrollView::create(
        engine::Size(backgroundSize.width, backgroundSize.height - kViewHeightMargin), container);
    _scrollView->setTouchEnabled(true);
    _scrollView->setCascadeOpacityEnabled(true);
    _scrollView->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _scrollView->setPosition(background->getPosition() / 2);
    _scrollView->setBounceable(true);
    _scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
    // y now holds the height of the whole stack. While that is below the background's height,
    // bouncing is switched off again; an empty history leaves y at 10.
    if (backgroundSize.height > y) {
        _scrollView->setBounceable(false);
    } else {
        // Offset zero shows the container's bottom: the newest lines.
        _scrollView->setContentOffset(engine::Vec2::ZERO, false);
    }
    _scrollView->setContentSize(engine::Size(_scrollView->getViewSize().width, y));
    background->addChild(_scrollView);
    return true;
}

// Nothing after hide() touches a member, since the screen comes from a static lookup. Without a
// current story screen the popup just closes.
void PopupHistory::touchedOnBackButton() {
    hide();
    if (StoryPopupDelegate* screen = StoryPopupDelegate::getCurrentStoryScreen()) screen->showSettingpPopup();
}

// Leads back to the story itself: the script area resumes typing, whereas the back button goes on
// to the settings.
void PopupHistory::touchedOnCloseButton() {
    hide();
    if (StoryPopupDelegate* screen = StoryPopupDelegate::getCurrentStoryScreen()) screen->resumeTypingInScriptArea();
}
