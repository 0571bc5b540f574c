#pragma once

// A mix-in for nodes whose layout is a layout file that can be fetched again while the game
// runs. Locally the file of a layout id is "layout/<id>.json"; builds with the debug tools can
// instead ask a layout server for "<base>/<id>.json" (POST, empty body) on a repeating timer
// and hand every version that arrives to updateLayoutInfo, so a layout edited on the server
// shows in the running game. The base is the setting BNE_LAYOUT_SERVER_URL (empty: nothing is
// asked). Builds without the debug tools always read the local file. Main thread only.

#include <string>
#include <vector>

#include "engine/Value.h"

namespace engine {
class Node;
}

class LayoutInterface {
public:
#if defined(BNE_DEBUG_TOOLS)
    static constexpr const char* SETTING_SERVER_URL = "BNE_LAYOUT_SERVER_URL";
#endif

    LayoutInterface();
    virtual ~LayoutInterface();

    // The deriving class redraws itself from the layout (empty when it could not be read).
    virtual void updateLayoutInfo(engine::ValueMap layout) = 0;

    void setLayoutId(const std::string& layoutId) { _layoutId = layoutId; }
    const std::string& getLayoutId() const { return _layoutId; }
    void setAutoReload(bool autoReload) { _autoReload = autoReload; }
    // Seconds between two downloads; read when the timer starts.
    void setReloadInterval(int seconds) { _reloadInterval = seconds; }

    // From the local file: updateLayoutInfo at once. From the server with auto reload: node
    // (the object itself, or the node that owns it) downloads the layout every interval for as
    // long as it is in the running scene, the first one interval from now.
    void loadLayoutInfo(engine::Node* node, bool fromLayoutServer);
#if defined(BNE_DEBUG_TOOLS)
    // One download; the answer reaches didLoadLayoutInfo only while the node is still in the
    // running scene (the node is kept alive until then).
    void requestLayout();
    // A failed answer (no bytes) keeps the current layout; any other is parsed and drawn.
    void didLoadLayoutInfo(const std::string& url, long responseCode, std::vector<char>* bytes);
#endif
    void addUpdateLayoutButton(engine::Node*) {}

protected:
    std::string _layoutId;
    bool _autoReload = false;
    int _reloadInterval = 1;

private:
    engine::Node* _timerNode = nullptr; // not owned; the node given to loadLayoutInfo
};
