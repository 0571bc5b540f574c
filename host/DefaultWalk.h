#pragma once
// The host's own walk, played when no script is given: the steps a player takes on the road,
// in order. The player reads the stories along and answers their questions with the first
// answer by itself.

#include <vector>

#include "Script.h"

namespace host {

std::vector<ScriptStep> defaultWalk();

} // namespace host
