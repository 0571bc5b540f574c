#pragma once

// What the choice overlay asks of the story screen: to hold its flow while the answers are on
// screen, and to go on at the chosen answer's scene. Empty defaults. Main thread only.

class StoryChoiceDelegate {
public:
    virtual ~StoryChoiceDelegate() = default;

    // The answers are about to be shown: the story waits for one.
    virtual void choiceLayerWillShow() {}
    // The story goes on at the scene: the answer the server accepted (the overlay has gone, the
    // flow is the screen's again), or the one it already held (nothing was shown).
    virtual void choiceLayerDidChoose(int nextSceneId) { (void)nextSceneId; }
};
