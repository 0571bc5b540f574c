#include "LayerDebugUrl.h"

#if defined(BNE_DEBUG_TOOLS)

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Settings.h"

namespace {

constexpr const char* kFont = "Arial";

engine::MenuItemLabel* item(const std::string& text, float size, const engine::Vec2& position,
                            const engine::MenuItem::ccMenuCallback& action) {
    auto* item = engine::MenuItemLabel::create(engine::Label::createWithSystemFont(text, kFont, size), action);
    item->setPosition(position);
    return item;
}

} // namespace

bool LayerDebugUrl::init() {
    if (!LayerDebugBase::init()) return false;

    auto* title = engine::Label::createWithSystemFont("いまの設定値", kFont, 40);
    title->setPosition(320, 1100);
    addChild(title);

    auto* value = engine::Label::createWithSystemFont(currentBase(), kFont, 20, engine::Size(600, 100));
    value->setPosition(320, 1000);
    addChild(value, 1, TAG_VALUE_LABEL);

    auto preset = [this](int k) { return [this, k](engine::Ref*) { _setPreset(k); }; };
    auto* menu = engine::Menu::create(item("デフォルト値に戻す", 50, engine::Vec2(0, 200),
                                           [this](engine::Ref*) {
                                               restoreBase();
                                               _redraw();
                                           }),
                                      item("テスト環境", 30, engine::Vec2(-200, 100), preset(1)),
                                      item("ステージング環境", 30, engine::Vec2(-200, 0), preset(3)),
                                      item("本番環境", 30, engine::Vec2(200, 100), preset(2)),
                                      item("レビュー環境", 30, engine::Vec2(200, 0), preset(4)));
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    menu->setPosition(visible.width / 2, visible.height / 2);
    addChild(menu);

    // A box whose background is missing leaves the presets usable.
    if (auto* box = engine::EditBox::create(engine::Size(400, 100), engine::Scale9Sprite::create(INPUT_BACKGROUND))) {
        box->setPlaceHolder(INPUT_PLACEHOLDER);
        box->setPlaceholderFontColor(engine::Color4B::BLACK);
        box->setFontColor(engine::Color4B::BLACK);
        box->setMaxLength(INPUT_MAX_LENGTH);
        box->setText("");
        box->setReturnType(engine::EditBox::KeyboardReturnType::GO);
        box->setInputMode(engine::EditBox::InputMode::SINGLE_LINE);
        box->setDelegate(this);
        box->setPosition(320, 100);
        addChild(box);
    }
    return true;
}

void LayerDebugUrl::_redraw() {
    if (auto* value = dynamic_cast<engine::Label*>(getChildByTag(TAG_VALUE_LABEL))) value->setString(currentBase());
}

void LayerDebugUrl::applyInput(const std::string& text) {
    setBase(text);
    _redraw();
}

void LayerDebugUrl::editBoxEditingDidEnd(engine::EditBox* editBox) { applyInput(editBox->getText()); }

void LayerDebugUrl::_setPreset(int preset) {
    setBase(engine::Settings::getInstance()->getStringForKey(presetKey(preset), ""));
    _redraw();
    didSetPreset(preset);
}

#endif
