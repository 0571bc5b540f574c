#include "GameApplication.h"

// ---- Side frames ----

int GameApplication::_adjustFrameWidth = 0;
