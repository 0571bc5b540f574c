/*
 * Forwards to the activity's Java method, which takes and returns nothing.
 */
#include "RQRoundAndroidManager.h"

#include "AppActivityAndroid.h"

void RQRoundAndroidManager::createRQID() { AppActivityAndroid::callMethod("createRQID", "()V"); }
