/*
 * Turns a layout id into a parsed map, from disk at once or from the server on a repeating action,
 * and both ways end in updateLayoutInfo. loadLayoutInfo picks the source and, for the server,
 * stores the node that requestLayout later holds while its POST is pending. The id has to be set
 * before either runs.
 */
#include "LayoutInterface.h"

#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"
#include "engine/Log.h"
#include "engine/Node.h"

#if defined(BNE_DEBUG_TOOLS)
#include "UtilClasses/TNXHttpClient.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Settings.h"
#endif

LayoutInterface::LayoutInterface() = default;
LayoutInterface::~LayoutInterface() = default;

void LayoutInterface::loadLayoutInfo([[maybe_unused]] engine::Node* node, bool fromLayoutServer) {
    if (_layoutId.empty()) {
        engine::emitLine(engine::LogSink::Assert, engine::ANDROID_LOG_FATAL, "assert", "LayoutIDが設定されていません");
    }
#if !defined(BNE_DEBUG_TOOLS)
    // Players' builds carry no layout server: every layout is the local file.
    fromLayoutServer = false;
#endif
    if (!fromLayoutServer) {
        updateLayoutInfo(JsonUtils::getMapFromFilePath(engine::format("layout/%s.json", _layoutId.c_str())));
        return;
    }
#if defined(BNE_DEBUG_TOOLS)
    // With the server chosen but auto reload off, or no node, nothing is loaded here; a single
    // download then takes a direct call of requestLayout.
    if (!_autoReload || !node) return;
    _timerNode = node;
    // The wait comes first, so with an interval of 3 the requests leave about 3, 6 and 9 seconds
    // from now.
    auto* wait = engine::DelayTime::create(static_cast<float>(_reloadInterval));
    auto* request = engine::CallFunc::create([this] { requestLayout(); });
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(wait, request)));
#endif
}

#if defined(BNE_DEBUG_TOOLS)
void LayoutInterface::requestLayout() {
    const std::string base = engine::Settings::getInstance()->getStringForKey(SETTING_SERVER_URL, "");
    if (base.empty()) return;
    engine::Node* node = _timerNode ? _timerNode : dynamic_cast<engine::Node*>(this);
    if (!node) {
        Print::error("%s / レイアウトを受け取るノードがない: %s", __PRETTY_FUNCTION__, _layoutId.c_str());
        return;
    }
    const std::string url = engine::format("%s/%s.json", base.c_str(), _layoutId.c_str());
    auto* client = TNXHttpClient::create();
    // The answer may come after the node has left the scene (a closed popup): the node stays
    // alive until then, and a node no longer shown is not redrawn.
    node->retain();
    client->post(url.c_str(), "", QVHttpRequest::ThreadType::MAIN,
                 [this, node](const std::string& answeredUrl, long responseCode, std::vector<char>* bytes) {
                     if (node->isRunning()) didLoadLayoutInfo(answeredUrl, responseCode, bytes);
                     // Pairs with the retain above and has to come after the isRunning check,
                     // since it may free the node.
                     node->release();
                 });
}

void LayoutInterface::didLoadLayoutInfo(const std::string&, long, std::vector<char>* bytes) {
    if (!bytes) return;
    updateLayoutInfo(JsonUtils::getMapFromJsonString(std::string(bytes->begin(), bytes->end())));
}
#endif
