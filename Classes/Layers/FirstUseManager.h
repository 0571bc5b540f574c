#pragma once

// The first-use flags, one per guide: true in the settings store once the player has seen the
// guide. The first getInstance asks the server ("getFirstUse") which guides the player has seen
// on any device and sets those flags; a finished guide is recorded on the server
// ("setFirstUse") and then locally. Flags never go back to false here. Main thread.

#include <functional>
#include <string>

#include "FirstUsePage.h"
#include "engine/Ref.h"
#include "engine/Value.h"

class FirstUseDelegate;
class FirstUseLayer;

class FirstUseManager : public engine::Ref {
public:
    using Callback = std::function<void(engine::ValueMap)>;

    // Lives until the process ends; the first call sends "getFirstUse".
    static FirstUseManager* getInstance();
    // Forgets the instance, so that the next getInstance asks the server again (tests).
    static void destroyInstance();

    bool init();
    void destory() {}

    // True while the key's flag is false or absent.
    bool isVirgin(const std::string& key) const;
    // Records the guide on the server, then sets its flag and calls back with an empty map. A
    // request that fails offers the player a retry, and the callback waits for its success.
    void defile(const std::string& key, const Callback& callback);
    FirstUseLayer* createLayer(FirstUsePage page, FirstUseDelegate* delegate);

    // Whether the name is the key of one of the guides.
    static bool isFirstUseKey(const std::string& name);

private:
    FirstUseManager() = default;
    // The names the answer of "getFirstUse" lists, set to true.
    static void _setSeenOnServer(const engine::ValueVector& names);
};
