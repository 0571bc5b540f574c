#pragma once

// Put over a web screen whose page failed to load: a grey layer with a message and a reload
// button. Main thread.

#include <functional>

#include "BaseClasses/BaseLayer.h"

class TNXButton;

class LayerWebViewError : public BaseLayer {
public:
    using ReloadProcess = std::function<void()>;

    static constexpr const char* MESSAGE_PICTURE = "md/common/loading/error/web_view_error_message.png";
    static constexpr const char* RELOAD_BUTTON_PICTURE = "md/common/button/common_button_reload.png";

    // Without reload behaviour.
    static LayerWebViewError* create();
    static LayerWebViewError* createWithReloadProcess(const ReloadProcess& reload, bool removeAfterReload);

    // The grey layer, the message 100 points above the centre, the button 100 below.
    bool init() override;
    virtual bool initWithReloadProcess(const ReloadProcess& reload, bool removeAfterReload);
    // The button runs the reload, then, with removeAfterReload, takes the layer away.
    void setReloadProcess(const ReloadProcess& reload, bool removeAfterReload);

    TNXButton* getReloadButton() const { return _reloadButton; }

private:
    TNXButton* _reloadButton = nullptr; // a child
};
