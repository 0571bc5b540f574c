#pragma once

// The owner of a tutorial overlay hears each step change and the end.

class TutorialDelegate {
public:
    virtual ~TutorialDelegate() = default;
    virtual void didFinishTutorial() {}
    virtual void didChangeTutorialStep(int stepIndex) { (void)stepIndex; }
};
