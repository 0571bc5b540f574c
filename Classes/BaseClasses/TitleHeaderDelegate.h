#pragma once

// Told by a TitleHeader when its back button is tapped.

class TitleHeaderDelegate {
public:
    virtual ~TitleHeaderDelegate() = default;
    virtual void touchedOnBackButtonForTitleHeader() {}
};
