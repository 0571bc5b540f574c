#pragma once
// Push notifications on the Java side: the agreement dialog and the push setting. Nothing
// happens when the activity lacks the method.

class androidPushManager {
public:
    androidPushManager() = delete;

    static void showPushAgreementDialog();
    static void changePushStatus();
};
