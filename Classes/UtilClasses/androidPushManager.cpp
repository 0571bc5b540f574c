/*
 * Both calls go to the activity through AppActivityAndroid::callMethod, with no arguments and no
 * result.
 */
#include "androidPushManager.h"

#include "AppActivityAndroid.h"

void androidPushManager::showPushAgreementDialog() { AppActivityAndroid::callMethod("showPushAgreementDialog", "()V"); }

void androidPushManager::changePushStatus() { AppActivityAndroid::callMethod("changePushStatus", "()V"); }
