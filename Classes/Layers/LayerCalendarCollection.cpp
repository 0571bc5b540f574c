/*
 * Lists characters as rows and opens the calendar of the one touched, in collection mode. An
 * arrival locks the global menu and posts a request; its answer unlocks the menu and either offers
 * a retry or rebuilds the character list. The first success then builds the whole screen, and
 * later ones only reload the table. The table reads its rows straight from that list, so the list
 * has to be filled before the table loads. Answers and dialog buttons can come late, so they act
 * only while this screen is alive and current.
 */
#include "LayerCalendarCollection.h"

#include <algorithm>
#include <iterator>

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "Layers/CalendarCollectionCell.h"
#include "Layers/GlobalMenu.h"
#include "Layers/SceneMain.h"
#include "Models/CharacterDataManager.h"
#include "Models/CollectionApiModel.h"
#include "Models/ModelManager.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/SystemDialog.h"
#include "engine/Label.h"
#include "engine/SpriteFrameCache.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

const char* const kBackground = "common/background/common_background_1.jpg";
const char* const kHeaderImage = "common/header/header_template.png";
const char* const kTitleBarImage = "common/header/title_bar.png";
const char* const kBackButtonImage = "common/header/back_button.png";
const char* const kTitle = "故事列表";
const char* const kSubtitle = "請選擇攻略角色";
// Never listed, whatever the server answers.
const char* const kUnlistedCharaCd = "15";
constexpr BaseLayerMain::LayerType kCalendarLayerType = 332;
constexpr BaseLayerMain::LayerType kCollectionTopLayerType = 336;
constexpr int kSelectSound = 2001;
// The sound's own loop count.
constexpr int kSoundLoop = -2;
// The global menu's height below the list.
constexpr float kMenuHeight = 110;
// 178 of 255, about 70 percent opaque, so the background shows through the band.
constexpr uint8_t kBandOpacity = 178;

void enableMenu(bool enabled) { GlobalMenu::getInstance()->changeEnableOfAllButtons(enabled); }

// Looked up by character code in the shared collection model at each call; the result is not
// cached here.
bool isSelectable(const CharacterModel* model) {
    return ModelManager::getInstance()->getCollectionApiModel()->isSelectableCalendarByCharaCode(model->getCharaCd());
}

} // namespace

LayerCalendarCollection* LayerCalendarCollection::createWithParentScene(SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerCalendarCollection>(
        [&](LayerCalendarCollection* layer) { return layer->initWithParentScene(scene); });
}

// Balances the retain in requestUserDataUpdate; the client is null if no request was ever made.
LayerCalendarCollection::~LayerCalendarCollection() {
    if (_apiClient) _apiClient->release();
}

// The token is tested first because the screen may already be destroyed. The pointer is only
// compared, never dereferenced, and the comparison alone would not do: a new layer could occupy
// the old address.
bool LayerCalendarCollection::_isCurrent(const std::weak_ptr<void>& token, const LayerCalendarCollection* screen) {
    if (token.expired()) return false;
    SceneMain* scene = SceneMain::getRunningSceneMain();
    return scene && scene->getCurrentMainLayer() == screen;
}

// Leaving turns the table's touches off at once, so no row can start a second transition during
// the animation. The table is null until the first successful answer.
void LayerCalendarCollection::transitionLayerAnimationWillStart(bool arriving) {
    BaseLayerMain::transitionLayerAnimationWillStart(arriving);
    if (arriving)
        requestUserDataUpdate();
    else if (_tableView)
        _tableView->setTouchEnabled(false);
}

void LayerCalendarCollection::didFinishTransitionLayerAnimation(bool arriving) {
    BaseLayerMain::didFinishTransitionLayerAnimation(arriving);
}

// Posts again on arrival, as transitionLayerAnimationWillStart does; once the table exists, a
// further answer takes the reload path.
void LayerCalendarCollection::didFinishTransitionLayer(bool arriving) {
    BaseLayerMain::didFinishTransitionLayer(arriving);
    if (arriving)
        requestUserDataUpdate();
    else if (_tableView)
        _tableView->setTouchEnabled(false);
}

// ---- Request ----

void LayerCalendarCollection::requestUserDataUpdate() {
    enableMenu(false);
    engine::ValueVector requests{Request::getRequestParam("userCharaSelected", ValueMap())};
    // One client serves all requests of this screen. It is retained because the retry button uses
    // it long after this call has returned.
    if (!_apiClient) {
        _apiClient = TNXHttpClientApi::create();
        if (!_apiClient) return;
        _apiClient->retain();
    }
    _apiClient->setHttpRequestLayerType();
    _apiClient->post(
        requests,
        [this, token = std::weak_ptr<void>(_lifetime)](TNXHttpClientApi::UpdateType type, RequestError* error) {
            if (_isCurrent(token, this)) onFinishedRequestUserDataUpdate(type, error);
        },
        true, LayerLoading::LOADING_TYPE_NORMAL, QVHttpRequest::ThreadType::MAIN);
}

void LayerCalendarCollection::onFinishedRequestUserDataUpdate(TNXHttpClientApi::UpdateType type, RequestError* error) {
    enableMenu(true);
    // A failure leaves the list and the table as they were; every other type counts as success.
    if (type == TNXHttpClientApi::UPDATE_TYPE_FAILURE) {
        SystemDialog* dialog = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY);
        if (!dialog) return;
        dialog->setMessage(error ? error->getErrorMessage() : std::string());
        // The dialog may still be open when the screen has gone, so the button makes the same
        // check as the completion.
        dialog->setRetryCallback([this, token = std::weak_ptr<void>(_lifetime)] {
            if (!_isCurrent(token, this)) return;
            _apiClient->retry();
            // The menu was unlocked when the failed answer came in, so the repeated request has to
            // lock it again.
            enableMenu(false);
        });
        dialog->show();
        return;
    }
    _buildCharacterList();
    if (_tableView) {
        // A later answer only refreshes the rows.
        _tableView->reloadData();
        return;
    }
    _buildScreen();
}

// ---- Content ----

void LayerCalendarCollection::_buildCharacterList() {
    CharacterDataManager* characters = ModelManager::getInstance()->getCharacterDataManager();
    _characterModels.clear();
    const engine::RefVector<CharacterModel*> started = characters->getCharacterModelList(false);
    for (CharacterModel* model : started)
        if (isSelectable(model)) _characterModels.pushBack(model);
    for (CharacterModel* model : started)
        if (!isSelectable(model)) _characterModels.pushBack(model);
    // Compares codes, not pointers, and looks at the growing list, so a code repeated within the
    // second list is also added only once.
    const auto listed = [this](const CharacterModel* model) {
        return std::any_of(_characterModels.begin(), _characterModels.end(),
                           [&](const CharacterModel* other) { return other->getCharaCd() == model->getCharaCd(); });
    };
    for (CharacterModel* model : characters->getCharacterModelList(true))
        if (!listed(model)) _characterModels.pushBack(model);
    // Erasing invalidates the iterator, so the loop continues from the one erase returns and has
    // no increment of its own.
    for (auto it = _characterModels.begin(); it != _characterModels.end();)
        it = (*it)->getCharaCd() == kUnlistedCharaCd ? _characterModels.erase(it) : std::next(it);
}

// Run once per screen: a second call would add another set of children over the first.
void LayerCalendarCollection::_buildScreen() {
    const engine::Size& size = getAdjustedSize();
    setBackground(kBackground, Vec2::ZERO);

    engine::Size headerSize;
    if (BaseSprite* header = BaseSprite::create(kHeaderImage, false)) {
        headerSize = header->getContentSize();
        header->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        header->setPosition(headerSize.width / 2, size.height - 90);
        addChild(header, 50);
    }
    // Shared by the bar and the title, which keeps the text centred on the bar even if the bar
    // image is missing.
    const Vec2 barPosition(headerSize.width / 2, size.height - 75);
    if (BaseSprite* bar = BaseSprite::create(kTitleBarImage, false)) {
        bar->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        bar->setPosition(barPosition);
        addChild(bar, 51);
    }
    if (engine::Label* title =
            engine::Label::createWithTTF(FontUtils::getConfig(30), kTitle, engine::TextHAlignment::CENTER)) {
        title->setPosition(barPosition);
        title->setTextColor(FontUtils::getFontColor(FontUtils::WHITE));
        addChild(title, 52);
    }
    if (TNXButton* back = TNXButton::create(kBackButtonImage)) {
        back->setSEButtonType(SEButtonTypeManager::Cancel);
        back->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        back->setPosition(90, size.height - 80);
        back->setTouchEndCallback([this](engine::Ref*) { touchedOnBackButton(); });
        addChild(back, 53);
    }
    if (BaseSprite* band = BaseSprite::create("", false)) {
        band->setTextureRect(engine::Rect(0, 0, size.width, 50));
        band->setColor(FontUtils::getFontColor3B(FontUtils::WHITE));
        band->setOpacity(kBandOpacity);
        band->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
        band->setPosition(size.width / 2, size.height - 190);
        addChild(band, 0);
        if (engine::Label* subtitle =
                engine::Label::createWithTTF(FontUtils::getConfig(25), kSubtitle, engine::TextHAlignment::CENTER)) {
            subtitle->setTextColor(FontUtils::getFontColor(FontUtils::BLACK));
            subtitle->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            subtitle->setPosition(size.width / 2, 15);
            band->addChild(subtitle);
        }
    }

    // With a header 100 high the margin is 200; on a screen 1136 high the table is then 1136 - 110
    // - 200 = 826 high and spans y 110 to 936.
    const float topMargin = headerSize.height + 20 + 80;
    _tableView = engine::TableView::create(this, engine::Size(CELL_WIDTH, size.height - kMenuHeight - topMargin));
    _tableView->setDirection(engine::ScrollView::Direction::VERTICAL);
    _tableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    _tableView->setBounceable(false);
    _tableView->setDelegate(this);
    _tableView->setPosition((size.width - CELL_WIDTH) / 2, kMenuHeight);
    addChild(_tableView, 0);
    _tableView->reloadData();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(CalendarCollectionCell::BANNER_SHEET,
                                                                     CalendarCollectionCell::BANNER_TEXTURE);
}

// ---- Table ----

engine::Size LayerCalendarCollection::tableCellSizeForIndex(engine::TableView* table, ssize_t idx) {
    (void)table;
    engine::Size size = CalendarCollectionCell::getCellSize();
    // Extra room below the last banner; tableCellAtIndex must shift the banner by the same amount.
    if (idx == _lastIndex()) size.height += LAST_ROW_MARGIN;
    return size;
}

engine::TableViewCell* LayerCalendarCollection::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    (void)table;
    if (idx < 0 || idx > _lastIndex()) return nullptr;
    // A new cell each time, not a reused one: the shift below adds to the banner's current
    // position and would pile up on a recycled cell.
    CalendarCollectionCell* cell = CalendarCollectionCell::createWithCharaModel(_characterModels.at(size_t(idx)));
    // Positions count from the bottom, so the banner moves up to leave the added height beneath
    // it.
    if (cell && idx == _lastIndex())
        if (engine::Node* banner = cell->getChildByTag(CalendarCollectionCell::BANNER_TAG))
            banner->setPositionY(banner->getPositionY() + LAST_ROW_MARGIN);
    return cell;
}

ssize_t LayerCalendarCollection::numberOfCellsInTableView(engine::TableView* table) {
    (void)table;
    return ssize_t(_characterModels.size());
}

void LayerCalendarCollection::tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) {
    auto* row = dynamic_cast<CalendarCollectionCell*>(cell);
    // Inactive rows ignore the touch, without even a sound.
    if (!row || !row->isActive()) return;
    SoundManager::getInstance()->playEffect(kSelectSound, kSoundLoop);
    if (table) {
        // Touched from inside the table: it must outlive this frame.
        table->retain();
        table->autorelease();
        table->setVisible(false);
    }
    if (!_parentScene) return;
    // The argument keys must match KEY_CHAR_CD and KEY_COLLECTION of LayerCalendar, which needs
    // the character code in collection mode.
    _parentScene->replaceLayerAsRootLayer(kCalendarLayerType,
                                          {{"char_cd", Value(row->getCharaCd())}, {"collection", Value(true)}}, true,
                                          SceneMain::TRANSITION_FADE_OUT);
}

void LayerCalendarCollection::touchedOnBackButton() {
    // Uses the running scene, not the stored parent, and does nothing if there is none.
    if (SceneMain* scene = SceneMain::getRunningSceneMain())
        scene->replaceLayerAsRootLayer(kCollectionTopLayerType, {{"targetCategoryType", Value("1")}}, true,
                                       SceneMain::TRANSITION_FADE_OUT);
}
