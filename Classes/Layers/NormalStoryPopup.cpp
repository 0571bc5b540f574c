/*
 * Builds the calendar popup for a normal story and picks its content from the mission state and
 * what the user owns. initWithData chooses between an unfinished mission, reading by ticket,
 * reading by points and buying points, and the matching setup method fills _mainLayer. During a
 * love-letter mission a readable story also gets a balloon that opens a second page on _subLayer,
 * and _showMailPage switches between the two. The main buttons end in _closeWith with the chosen
 * destination, while voices go through _voices and are released on leaving.
 */
#include "NormalStoryPopup.h"

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarDateModel.h"
#include "Models/Story/Story.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/Log.h"
#include "engine/Plist.h"

using engine::TextHAlignment;
using engine::Vec2;

namespace {

const char* const kButtonImage = "common/button/common_button_bass.png";
const char* const kOrangeButtonImage = "common/button/common_button_bass_orange.png";
const char* const kBalloonImage = "calendar/popup/balloon.png";
const char* const kVoiceButtonImage = "common/button/icon_voice.png";
const char* const kReturnButtonImage = "common/nine_patch/nine_patch_button/nine_patch_button_common_2.png";

constexpr float kButtonDrop = 80;
constexpr int kButtonFontSize = 22;
constexpr int kTitleFontSize = 30;
constexpr int kMessageFontSize = 26;
constexpr int kMessageWidth = 560;

} // namespace

NormalStoryPopup* NormalStoryPopup::createWithData(CalendarDateModel* model) {
    return engine::createAutoreleasedBy<NormalStoryPopup>(
        [&](NormalStoryPopup* popup) { return popup->initWithData(model); });
}

// Repeats the release of onExit, for a popup destroyed without having left the stage.
NormalStoryPopup::~NormalStoryPopup() { _voices.releaseAll(BGM_TURN_UP_VOLUME); }

bool NormalStoryPopup::initWithData(CalendarDateModel* model) {
    if (!CalendarTransitionPopup::initWithData(model)) return false;
    const Vec2 c = _centre();
    _storyType = Story::TYPE_NORMAL;
    const int missionType = _dateModel->getMissionType();
    // A mission id of -1 stands for no mission in progress.
    const bool missionOnGoing = _calendarApiModel->getMissionId() != -1;
    // Only these two mission types block reading. A love-letter mission lets the story be read and
    // adds the mail page further down.
    if (missionOnGoing &&
        (missionType == Story::MISSION_TYPE_DRESS_UP || missionType == Story::MISSION_TYPE_AFFECTION)) {
        setupOnGoingMissionPopup(c);
        setupUserResourceIcons(c, false, false, false);
    } else {
        _chapterId = _calendarApiModel->getNextChapterId();
        _ticketId = _calendarApiModel->getNextTicketId();
        bool reading = true;
        // Free and held tickets count together: 1 free and 2 held cover a need of 3. Points are
        // looked at only when the tickets fall short.
        if (_calendarApiModel->getTicketFree() + _calendarApiModel->getTicket() >= _dateModel->getNeedTicketNum()) {
            setupReadStoryByTicketPopup(c);
            if (_calendarApiModel->getTicketFree() > 0) {
                setupUserResourceIcons(c, false, false, false);
            } else {
                setupUserResourceIcons(c, true, false, false);
                // Shown only when no free ticket is left. The label is placed 60 above
                // _readButton, so setupReadStoryByTicketPopup has to run first.
                _addLabel("將會消耗持有的「故事券」", kButtonFontSize, FontUtils::WHITE,
                          Vec2(c.x, _readButton->getPositionY() + 60));
            }
        } else if (_calendarApiModel->getPoint() >= _dateModel->getNeedPointForTicketNum()) {
            // Reading by ticket and by points both close with READ_STORY; this flag is what sets
            // them apart.
            _payPoint = true;
            setupReadStoryByPointPopup(c);
            setupUserResourceIcons(c, false, true, false);
        } else {
            setupEmptyPointPopup(c);
            setupUserResourceIcons(c, false, true, false);
            reading = false;
        }
        // Comes after the read button exists, because _showMailPage switches its touches. The
        // close button is only set up afterwards, which is why _showMailPage tests for it.
        if (reading && missionOnGoing && missionType == Story::MISSION_TYPE_LOVE_LETTER) setupMailInfo(c);
    }
    setupCloseButton(c);
    return true;
}

void NormalStoryPopup::setupReadStoryByTicketPopup(const Vec2& c) {
    _addLabel(engine::format("閱讀 %d話 %d節", _dateModel->getStoryNumber(), _calendarApiModel->getTicketNo()),
              kTitleFontSize, FontUtils::WHITE, Vec2(c.x, c.y + 100), TextHAlignment::CENTER, kMessageWidth);
    _addLabel("消耗數:", kTitleFontSize, FontUtils::WHITE, Vec2(c.x - 30, c.y + 50));
    _addLabel(engine::format("%d張", _dateModel->getNeedTicketNum()), kTitleFontSize, FontUtils::RED,
              Vec2(c.x + 50, c.y + 50));

    _readButton = TNXButton::create(kButtonImage);
    _readButton->setPosition(c.x, c.y - kButtonDrop);
    _readButton->setTouchEndCallback([this](engine::Ref*) { _closeWith(READ_STORY); });
    // The button's centre in its own coordinates, for labels that are its children. On a 300 by 80
    // button this is (150, 40), so the two lines below fall at heights 60 and 25.
    const Vec2 b(_readButton->getContentSize().width / 2, _readButton->getContentSize().height / 2);
    const int freeTickets = _calendarApiModel->getTicketFree();
    if (freeTickets > 0) {
        _addLabel("閱讀故事", kButtonFontSize, FontUtils::WHITE, Vec2(b.x, b.y + 20), TextHAlignment::CENTER, 0,
                  _readButton);
        _addLabel(engine::format("免費票券:%d", freeTickets), 20, FontUtils::WHITE, Vec2(b.x, b.y - 15),
                  TextHAlignment::CENTER, 0, _readButton);
    } else {
        _addLabel("閱讀故事", kButtonFontSize, FontUtils::WHITE, b, TextHAlignment::CENTER, 0, _readButton);
    }
    _mainLayer->addChild(_readButton);
}

void NormalStoryPopup::setupReadStoryByPointPopup(const Vec2& c) {
    // The red word lies over the run of blanks.
    _addLabel("持有的故事券不足。              要使用嗎？", kMessageFontSize, FontUtils::WHITE, Vec2(c.x, c.y + 100),
              TextHAlignment::CENTER, kMessageWidth);
    _addLabel("魔寶石", kMessageFontSize, FontUtils::RED, Vec2(c.x + 55, c.y + 100));
    _addLabel("消耗數:", kMessageFontSize, FontUtils::WHITE, Vec2(c.x - 20, c.y + 30));
    _addLabel(engine::format("%d個", _dateModel->getNeedPointForTicketNum()), kMessageFontSize, FontUtils::RED,
              Vec2(c.x + 70, c.y + 30));

    _readButton = TNXButton::create(kOrangeButtonImage);
    _readButton->setLabel("用魔寶石閱讀", kButtonFontSize);
    _readButton->setPosition(c.x, c.y - kButtonDrop);
    _readButton->setTouchEndCallback([this](engine::Ref*) { _closeWith(READ_STORY); });
    _mainLayer->addChild(_readButton);
}

void NormalStoryPopup::setupEmptyPointPopup(const Vec2& c) {
    _addLabel("用來閱讀故事的              數量不足。", kMessageFontSize, FontUtils::WHITE, Vec2(c.x, c.y + 80),
              TextHAlignment::CENTER, kMessageWidth);
    // Laid over the blanks in the sentence above, as a label has one colour here; a change to the
    // text or the font size means moving it.
    _addLabel("魔寶石", kMessageFontSize, FontUtils::RED, Vec2(c.x + 31, c.y + 80));
    _addLabel("必要數:", kMessageFontSize, FontUtils::WHITE, Vec2(c.x - 30, c.y + 30));
    _addLabel(engine::format("%d個", _dateModel->getNeedPointForTicketNum()), kMessageFontSize, FontUtils::RED,
              Vec2(c.x + 50, c.y + 30));

    _readButton = TNXButton::create(kOrangeButtonImage);
    _readButton->setLabel("購買魔寶石", kButtonFontSize);
    _readButton->setPosition(c.x, c.y - kButtonDrop);
    // Kept in _readButton although it leads to the purchase: this popup offers one main action at
    // a time.
    _readButton->setTouchEndCallback([this](engine::Ref*) { _closeWith(BUY_POINT); });
    _mainLayer->addChild(_readButton);
}

void NormalStoryPopup::setupOnGoingMissionPopup(const Vec2& c) {
    engine::Node* gauge = _createProgressGauge();
    gauge->setPosition(c.x, c.y + 120);
    _mainLayer->addChild(gauge);
    // initWithData lets only two mission types in here, so whatever is not dress-up is affection.
    _addLabel(_dateModel->getMissionType() == Story::MISSION_TYPE_DRESS_UP ? "裝扮任務發生中" : "親密度任務發生中",
              kTitleFontSize, FontUtils::WHITE, Vec2(c.x, c.y + 15), TextHAlignment::CENTER, kMessageWidth);

    TNXButton* button = TNXButton::create(kButtonImage);
    button->setLabel("任務確認", kButtonFontSize);
    button->setPosition(c.x, c.y - kButtonDrop);
    button->setTouchEndCallback([this](engine::Ref*) { _closeWith(MISSION_PAGE); });
    _mainLayer->addChild(button);
}

void NormalStoryPopup::setupMailInfo(const Vec2& c) {
    const int need = _dateModel->getNeedParamForMail();
    // Reaching the need exactly is enough: with a need of 300, 300 points count as achieved and
    // 299 do not. The result picks both the balloon's text and the voice list.
    const bool achieved = _calendarApiModel->getLovePoint3() >= need;

    // Nine-patch buttons whose picture is missing are not made: the page is then left out.
    _balloon = NinePatchTouchableSprite::createWithFile(kBalloonImage, 0, SEButtonTypeManager::OK);
    _returnButton = NinePatchTouchableSprite::createWithFile(kReturnButtonImage, 0, SEButtonTypeManager::OK);
    // Both or neither: _showMailPage uses the two without a test, so one alone is dropped as well.
    // The popup then stays a plain reading popup.
    if (!_balloon || !_returnButton) {
        _balloon = nullptr;
        _returnButton = nullptr;
        return;
    }
    _balloon->setPosition(c.x - 200, c.y - 30);
    const engine::Color3B brown = FontUtils::getFontColor3B(FontUtils::DARK_BROWN);
    auto balloonLabel = [this, brown](const std::string& text, int fontSize, const Vec2& position) {
        BaseLabel* label = _addLabel(text, fontSize, FontUtils::WHITE, position, TextHAlignment::CENTER, 0, _balloon);
        if (label) label->setColor(brown);
        return label;
    };
    if (achieved) {
        if (BaseLabel* label = balloonLabel("可以得到\n來自他的\n情書喔！", 16, Vec2(72, 70))) label->setLineHeight(20);
    } else {
        // The second line starts with blanks, and the red label with the number is laid over them:
        // a need of 300 reads "300以上".
        balloonLabel("好感度達到\n                 的話\n可以拿到情書喔！", 14, Vec2(72, 75));
        if (BaseLabel* label = balloonLabel(engine::format("%d以上", need), 14, Vec2(60, 75)))
            label->setColor(FontUtils::getFontColor3B(FontUtils::RED));
    }
    _balloon->setTouchEndCallback([this](engine::Ref*) { _showMailPage(true); });
    _mainLayer->addChild(_balloon);

    // The list maps a character code to a voice code. An absent character gives an empty code,
    // which is not looked up at all.
    const engine::ValueMap voices =
        engine::Plist::readDictionaryFromFile(achieved ? MAIL_VOICE_LIST : MAIL_NOT_ARCHIEVED_VOICE_LIST);
    const auto entry = voices.find(_dateModel->getCharaCd());
    const std::string code = entry != voices.end() ? entry->second.asString() : "";
    VoiceModel* line = code.empty() ? nullptr : ZVVoiceManager::getInstance()->getVoiceModelByVoiceCd(code);
    // Without a line of the voice master there is nothing to say: no voice, no text.
    if (line) {
        _voiceCode = code;
        _voiceButton = TNXButton::create(kVoiceButtonImage);
        _voiceButton->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        _voiceButton->setPosition(50, c.y - 155);
        _voiceButton->setSEButtonType(SEButtonTypeManager::Silent);
        // Preparing starts as soon as the finger is down; playing follows from
        // voicePlayerGetReadyToPlay, with this popup as the listener.
        _voiceButton->setTouchBeganCallback([this](engine::Ref*) { _voices.prepare(_voiceCode, this); });
        _mainLayer->addChild(_voiceButton);
    }
    if (BaseLabel* text = _addLabel(line ? line->getMessageText() : "", 20, FontUtils::WHITE, Vec2(100, c.y - 160),
                                    TextHAlignment::LEFT, 475)) {
        text->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        text->setLineHeight(24);
    }

    // The love-letter page; its buttons take no touches until it opens.
    _returnButton->setPosition(c.x, c.y - 220);
    _returnButton->setContentSize(engine::Size(150, 70));
    _returnButton->setSEButtonType(SEButtonTypeManager::Cancel);
    _addLabel("返回", 24, FontUtils::AMBER, Vec2(75, 35), TextHAlignment::CENTER, 0, _returnButton);
    _returnButton->setTouchEndCallback([this](engine::Ref*) { _showMailPage(false); });
    _subLayer->addChild(_returnButton);

    _shopButton = TNXButton::create(kButtonImage);
    _shopButton->setPosition(c.x + 150, c.y - 100);
    _shopButton->setLabel("前往商店", kButtonFontSize);
    _shopButton->setTouchEndCallback([this](engine::Ref*) {
        // The other two buttons of the page are switched off before closing, so a second tap
        // cannot choose another destination. _itemBoxButton is created further down, but it is
        // read only when the tap comes.
        _itemBoxButton->setTouchEnable(false);
        _returnButton->setTouchEnable(false);
        _closeWith(ITEM_SHOP);
    });
    _subLayer->addChild(_shopButton);

    _itemBoxButton = TNXButton::create(kButtonImage);
    _itemBoxButton->setPosition(c.x - 150, c.y - 100);
    _itemBoxButton->setLabel("前往道具欄", kButtonFontSize);
    _itemBoxButton->setTouchEndCallback([this](engine::Ref*) {
        _shopButton->setTouchEnable(false);
        _returnButton->setTouchEnable(false);
        _closeWith(ITEM_BOX);
    });
    _subLayer->addChild(_itemBoxButton);

    // Heights on this page are multiples of the centre's: with c.y at 600 the heading is at 1080,
    // the line at 1020 and the top of the text at 960.
    _addLabel("情書是？", kTitleFontSize, FontUtils::WHITE, Vec2(c.x, c.y * 1.8f), TextHAlignment::LEFT, kMessageWidth,
              _subLayer);
    BaseSprite* rule = BaseSprite::create("", false);
    rule->setTextureRect(engine::Rect(0, 0, kMessageWidth, 1));
    rule->setPosition(c.x, c.y * 1.7f);
    _subLayer->addChild(rule);
    if (BaseLabel* text =
            _addLabel("好感度達到一定值以上的話，在故事中特定的時間點，將可以得到來自相戀對象的「情書」"
                      "。\n除了閱讀故事或選擇選項來增加「好感度」，也可以透過魔寶石或使用「秘藥」來提升"
                      "好感度。",
                      24, FontUtils::WHITE, Vec2(c.x, c.y * 1.6f), TextHAlignment::LEFT, kMessageWidth, _subLayer)) {
        // Aligned and anchored at the top, the text grows downwards from its position however many
        // lines it wraps to. The line height is 24 * 1.5 = 36.
        text->setVerticalAlignment(engine::TextVAlignment::TOP);
        text->setLineHeight(text->getFontSize() * 1.5f);
        text->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    }
    // Has to stay last: it uses the balloon and all three buttons of the page, and it leaves the
    // main page showing.
    _showMailPage(false);
}

void NormalStoryPopup::_showMailPage(bool open) {
    _mainLayer->setVisible(!open);
    _subLayer->setVisible(open);
    // Touches are switched apart from visibility because the pages overlap: the read button is 80
    // below the centre, the shop and item box buttons 100 below. Only one of the two sets may
    // answer a tap.
    _balloon->setTouchEnable(!open);
    if (_readButton) _readButton->setTouchEnable(!open);
    if (_bottomCloseButton) _bottomCloseButton->setTouchEnable(!open);
    _returnButton->setTouchEnable(open);
    _shopButton->setTouchEnable(open);
    _itemBoxButton->setTouchEnable(open);
}

void NormalStoryPopup::voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool) {
    VoiceHandleList::playWhenReady(player, this);
}

void NormalStoryPopup::voicePlayerDidFinishPlaying(ZVVoicePlayer* player) {
    // A line that ends by itself is released with the same volume constant as one cut off by
    // onExit.
    VoiceHandleList::releaseWhenFinished(player, BGM_TURN_UP_VOLUME);
}

void NormalStoryPopup::onExit() {
    // The voices go before the base's own exit work, while the popup is still whole as their
    // listener.
    _voices.releaseAll(BGM_TURN_UP_VOLUME);
    CalendarTransitionPopup::onExit();
}
