#pragma once

// The caution notice (LayerType 5), the first screen of every start: black for 2.8 s, then each
// notice picture fades in for 0.5 s, stays for its seconds and fades out for 0.5 s, and the
// title screen (LayerType 1) replaces this one. Nothing skips it. Main thread.

#include <string>
#include <utility>
#include <vector>

#include "BaseClasses/BaseLayerMain.h"

class LayerNotice : public BaseLayerMain {
public:
    // Picture, seconds shown.
    using NoticeTable = std::vector<std::pair<std::string, float>>;

    static constexpr BaseLayerMain::LayerType TITLE_LAYER_TYPE = 1;
    static constexpr float FIRST_WAIT_SECONDS = 2.8f;
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr int NOTICE_TAG = 0;
    static constexpr int NOTICE_Z_ORDER = 1;

    static LayerNotice* createWithParentScene(SceneMain* scene);

    // The notices in order.
    static const NoticeTable& getDefaultNotices();
    // Replaces the table before the first notice starts.
    void setNotices(const NoticeTable& notices) { _notices = notices; }
    int getNoticeIndex() const { return _noticeIndex; }

    // The first notice starts when the screen has come in.
    void didFinishTransitionLayer(bool arriving) override;
    void didFinishTransitionLayerAnimation(bool arriving) override;

private:
    void _showNotices(int index, float delay);
    void _onFinishNotice();

    NoticeTable _notices = getDefaultNotices();
    int _noticeIndex = 0;
};
