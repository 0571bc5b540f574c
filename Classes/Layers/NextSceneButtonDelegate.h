#pragma once

// Hears the loading overlay's continue button.

class NextSceneButtonDelegate {
public:
    virtual ~NextSceneButtonDelegate() = default;
    virtual void onNextSceneButtonTouched() {}
};
