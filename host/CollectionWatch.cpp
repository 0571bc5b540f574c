/*
 * Compares the current main layer, the newest popup and the playing music with what the last look
 * kept, and emits an event for what differs. Pages are compared by a text of their whole content,
 * popups by pointer and music by id. A page that is not ready comes back as another kind of event,
 * which is dropped, and the next look asks again.
 */
#include "CollectionWatch.h"

#include "BaseClasses/BaseLayerMain.h"
#include "BaseClasses/Buttons/TouchableSprite.h"
#include "BaseClasses/Popup.h"
#include "BaseClasses/TitleHeader.h"
#include "Layers/CalendarCollectionCell.h"
#include "Layers/LayerCalendar.h"
#include "Layers/LayerCalendarCollection.h"
#include "Layers/LayerCollectionTop.h"
#include "Layers/SceneMain.h"
#include "Models/CharacterModel.h"
#include "Models/CollectionApiModel.h"
#include "Models/ModelManager.h"
#include "NodeSearch.h"
#include "Observer.h"
#include "UtilClasses/SoundManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace host {

namespace {

// The collection top, its map, history, relation chart, story list and glossary.
bool isCollectionScreen(BaseLayerMain::LayerType type) { return type >= 336 && type <= 341; }

// The title a screen shows: its header's, else its first label's.
std::string titleOf(BaseLayerMain* screen) {
    // A header without a title label falls through to the screen's first label.
    if (auto* header = childOf<TitleHeader>(screen))
        if (engine::Label* label = header->getTitleLabel()) return label->getString();
    if (auto* label = childOf<engine::Label>(screen)) return label->getString();
    return {};
}

// A picture's path as the game names it, without the folder it was installed in.
std::string pictureName(const engine::Sprite* sprite) {
    const engine::Texture2D* texture = sprite->getTexture();
    if (!texture) return {};
    std::string path = texture->getCacheKey();
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    // rfind from position 0 matches at the start alone, so this is a prefix test: with
    // "/data/app/" as the folder, "/data/app/img/a.png" becomes "img/a.png".
    if (!writable.empty() && path.rfind(writable, 0) == 0) path = path.substr(writable.size());
    return path;
}

// The page a collection screen shows, as an event; kind Step when it shows none (yet).
RoadEvent pageOf(BaseLayerMain* screen) {
    RoadEvent page{RoadEvent::Kind::CollectionPage, screen->getLayerType(), titleOf(screen), {}};
    if (auto* top = dynamic_cast<LayerCollectionTop*>(screen)) {
        page.fields.emplace_back("category", std::to_string(top->getCategoryType()));
    } else if (auto* list = dynamic_cast<LayerCalendarCollection*>(screen)) {
        // The rows once the server has answered.
        if (!list->getTableView()) return {};
        CollectionApiModel* selectable = ModelManager::getInstance()->getCollectionApiModel();
        // One field per character in the list's order, so a row that changes from grey to
        // selectable alters the key and the page is reported again.
        for (CharacterModel* model : list->getCharacterModels()) {
            std::string row = selectable->isSelectableCalendarByCharaCode(model->getCharaCd()) ? "selectable" : "grey";
            if (!model->getIsDelivered()) row += ", coming soon";
            page.fields.emplace_back(model->getCharaCd(), row);
        }
    } else if (auto* calendar = dynamic_cast<LayerCalendar*>(screen)) {
        if (!calendar->isCollection()) return {};
        const auto& args = calendar->getArguments();
        auto code = args.find(LayerCalendar::KEY_CHAR_CD);
        // The title is dropped here, so it neither shows in the event nor makes the key differ;
        // mode and character identify the page.
        page.name.clear();
        page.fields.emplace_back("mode", "collection");
        page.fields.emplace_back("character", code != args.end() ? code->second.asString() : "");
    } else if (!isCollectionScreen(screen->getLayerType())) {
        // The range is tested last, so the three classes above are accepted whatever their type
        // number.
        return {};
    }
    return page;
}

// Joins what makes two pages differ: id 336, name "Top" and category 2 give "336|Top|category=2".
// The kind is left out, because _lookAtPage lets a single kind through.
std::string keyOf(const RoadEvent& event) {
    std::string key = std::to_string(event.id) + "|" + event.name;
    for (const auto& [name, value] : event.fields) key += "|" + name + "=" + value;
    return key;
}

} // namespace

void CollectionWatch::look() {
    SceneMain* scene = SceneMain::getRunningSceneMain();
    BaseLayerMain* screen = scene ? scene->getCurrentMainLayer() : nullptr;
    if (screen != _screen) {
        _screen = screen;
        // Forgetting the page makes a new screen report itself even when its content equals that
        // of the one before.
        _page.clear();
    }
    // Both methods read the screen, so they need one; the music is looked at regardless.
    if (screen) {
        _lookAtPage(screen);
        _lookAtPopups(screen);
    }
    _lookAtMusic();
}

// Builds the page anew at each look, so a change within the same screen, such as another category,
// is noticed without a change of pointer.
void CollectionWatch::_lookAtPage(BaseLayerMain* screen) {
    RoadEvent page = pageOf(screen);
    if (page.kind != RoadEvent::Kind::CollectionPage) return;
    std::string key = keyOf(page);
    if (key == _page) return;
    _page = std::move(key);
    _observer.emit(std::move(page));
}

void CollectionWatch::_lookAtPopups(BaseLayerMain* screen) {
    // Popups sit on the running scene above the screens; the newest is the last.
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    Popup* popup = scene ? lastChildOf<Popup>(scene) : nullptr;
    if (popup == _popup) return;
    // Remembered before the screen is tested, so a popup first seen over another screen is not
    // reported late. A closing is stored as null without an event, which lets the next popup count
    // as new.
    _popup = popup;
    if (!popup || !isCollectionScreen(screen->getLayerType())) return;
    RoadEvent event{RoadEvent::Kind::CollectionPopup, screen->getLayerType(), "", {}};
    engine::Label* title = popup->getTitleLabel();
    if (title) event.name = title->getString();
    eachBelow(popup, [&](engine::Node* node) {
        if (!node->isVisible()) return false;
        if (auto* label = dynamic_cast<engine::Label*>(node)) {
            // The title is already the event's name, so it is not repeated among the texts.
            if (label != title && !label->getString().empty()) event.fields.emplace_back("text", label->getString());
        } else if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
            // Touchable sprites are buttons, not pictures of the content.
            if (!dynamic_cast<TouchableSprite*>(node)) event.fields.emplace_back("picture", pictureName(sprite));
        }
        return false;
    });
    _observer.emit(std::move(event));
}

void CollectionWatch::_lookAtMusic() {
    SoundManager* sound = SoundManager::peekInstance();
    const int music = sound ? sound->getPlayingBgmSoundId() : -1;
    if (music == _music) return;
    // -2 means not looked at yet, -1 that nothing plays. Going from -2 to -1 is silent and from -2
    // to 5 is reported; a later change from 5 to -1 is reported as music stopping.
    const bool first = _music == -2;
    _music = music;
    if (first && music < 0) return;
    _observer.emit({RoadEvent::Kind::Music, music, "", {}});
}

} // namespace host
