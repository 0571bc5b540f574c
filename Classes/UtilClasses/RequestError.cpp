/*
 * Supplies an init that always succeeds, since the members carry their own defaults.
 */
#include "RequestError.h"

bool RequestError::init() { return true; }
