#pragma once
// Response items as the API client hands them to the models: parsed from JSON text by
// JsonUtils, so that every number is a DOUBLE, as in production.

#include <string>

#include "engine/Value.h"

namespace bnetest {

// {"action": action, "data": <dataJson>}; dataJson is any JSON text (an object, or something
// else to test refusals).
engine::ValueMap responseItem(const std::string& action, const std::string& dataJson);
// The map of a JSON object's text; empty for text that is no object.
engine::ValueMap jsonMap(const std::string& json);

} // namespace bnetest
