#pragma once

// The kind of touch sound a button plays; layouts name the first three "OK", "Cancel", "Tab".

class SEButtonTypeManager {
public:
    enum SEButtonType : int {
        OK = 0,
        Cancel = 1,
        Tab = 2,
        Silent = 4,
    };
};
