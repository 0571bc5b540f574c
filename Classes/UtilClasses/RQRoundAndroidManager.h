#pragma once
// The Java half of RQRound: the activity's createRQID, when it has one.

class RQRoundAndroidManager {
public:
    RQRoundAndroidManager() = delete;

    static void createRQID();
};
