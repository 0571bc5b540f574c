#pragma once
// The double's answers from the sample content: each action answers the "data" the pack holds
// for it (content/server/<action>.json, "%BASE%" standing for the server's address), an action
// without one the empty object. A test may put its own answer in front, for a number of calls.

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "gameserver/ApiEnvelope.h"

namespace gameserver {

class SampleApi : public ApiScript {
public:
    SampleApi(const std::map<std::string, std::string>& answers, const std::string& baseUrl);

    // The next `times` calls of the action (every later one when times < 0) get this answer.
    void script(const std::string& action, ActionAnswer answer, int times = -1);
    // Back to the content's answers.
    void clearScripts();

    // On the server's threads.
    ActionAnswer answer(const std::string& action, const std::string& dataJson) override;

private:
    std::map<std::string, std::string> _answers;
    std::mutex _mutex;
    std::map<std::string, std::pair<ActionAnswer, int>> _scripts;
};

} // namespace gameserver
