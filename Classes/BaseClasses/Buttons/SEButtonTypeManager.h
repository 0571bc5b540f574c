#pragma once

// The kind of touch sound a button plays; layouts name the first three "OK", "Cancel", "Tab".
// Which kind plays which of the two sounds differs by button class.

class SEButtonTypeManager {
public:
    enum SEButtonType : int {
        OK = 0,
        Cancel = 1,
        Tab = 2,
        Silent = 4,
    };

    static constexpr const char* PLUS_SOUND = "common/sound/SE/yf_SE2001_buttonplus.mp3";
    static constexpr const char* MINUS_SOUND = "common/sound/SE/yf_SE2002_buttonminus.mp3";
};
