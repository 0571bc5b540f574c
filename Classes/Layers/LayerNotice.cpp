/*
 * Steps through a table of pictures as a chain that drives itself. The end of the screen's
 * transition starts the first picture, the action sequence on each picture ends in
 * _onFinishNotice, and that either starts the next picture or asks the parent scene for the title.
 * _noticeIndex is the only progress kept, and it moves on only when a picture has faded out.
 */
#include "LayerNotice.h"

#include "BaseClasses/BaseSprite.h"
#include "Layers/SceneMain.h"
#include "UtilClasses/Print.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"

LayerNotice* LayerNotice::createWithParentScene(SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerNotice>(
        [&](LayerNotice* layer) { return layer->initWithParentScene(scene); });
}

const LayerNotice::NoticeTable& LayerNotice::getDefaultNotices() {
    static const NoticeTable notices = {
        {"notice/top_attention_background_1.jpg", 1.5f},
        {"notice/top_attention_background_2.jpg", 1.5f},
    };
    return notices;
}

void LayerNotice::didFinishTransitionLayer(bool arriving) {
    BaseLayerMain::didFinishTransitionLayer(arriving);
    if (arriving) _showNotices(_noticeIndex, FIRST_WAIT_SECONDS);
}

void LayerNotice::didFinishTransitionLayerAnimation(bool arriving) {
    BaseLayerMain::didFinishTransitionLayerAnimation(arriving);
    if (arriving) _showNotices(_noticeIndex, FIRST_WAIT_SECONDS);
}

// With the default table the first picture is gone 2.8 + 0.5 + 1.5 + 0.5 = 5.3 s after arrival,
// the second 2.5 s later, so the title is asked for at about 7.8 s.
void LayerNotice::_showNotices(int index, float delay) {
    if (index < 0 || static_cast<size_t>(index) >= _notices.size()) return;
    const auto& [path, seconds] = _notices[static_cast<size_t>(index)];
    if (engine::Node* previous = getChildByTag(NOTICE_TAG)) previous->removeFromParent();
    engine::Node* picture = BaseSprite::create(path, true);
    if (!picture) {
        // The timing stays that of a shown notice, so the title still follows.
        Print::error("%s / 注意画像がありません: %s", __PRETTY_FUNCTION__, path.c_str());
        picture = engine::Node::create();
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    picture->setPosition(window.width / 2, window.height / 2);
    // Starts transparent because the delay comes before the fade in: at full opacity the picture
    // would be seen during the wait.
    picture->setOpacity(0);
    addChild(picture, NOTICE_Z_ORDER, NOTICE_TAG);
    picture->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::FadeIn::create(FADE_SECONDS), engine::DelayTime::create(seconds),
        engine::FadeOut::create(FADE_SECONDS), engine::CallFunc::create([this] { _onFinishNotice(); })));
}

void LayerNotice::_onFinishNotice() {
    ++_noticeIndex;
    if (static_cast<size_t>(_noticeIndex) >= _notices.size()) {
        if (_parentScene) _parentScene->replaceLayer(TITLE_LAYER_TYPE, false, SceneMain::TRANSITION_FADE_OUT);
        return;
    }
    _showNotices(_noticeIndex, 0);
}
