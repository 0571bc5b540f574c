#include "GameApplication.h"

// ---- Side frames ----

int GameApplication::_adjustFrameWidth = 0;

// ---- Resource sets ----

tagResource GameApplication::_resource = smallResource;
