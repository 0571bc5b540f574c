#pragma once

// The end roll after a story: the background and character pictures in the upper half, the
// staff roll in the lower half, then the closing line, under the roll's music, with a skip
// button that jumps to the closing line. Only the debug tools open it. Main thread only.

#include "BaseClasses/BaseLayer.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "EndrollDelegate.h"
#include "LayerStaffroll.h"
#include "Models/Story/EndrollModel.h"
#include "StaffrollDelegate.h"

class LayerEndroll : public BaseLayer, public StaffrollDelegate {
public:
    static constexpr const char* SKIP_BUTTON_IMAGE = "md/top/top_button_skip.png";
    static constexpr const char* CLOSING_LINE = "Thank you for playing...";

    static LayerEndroll* create(EndrollModel* model);

    ~LayerEndroll() override;
    using BaseLayer::init;
    virtual bool init(EndrollModel* model);
    void didFinishStaffroll(LayerStaffroll* staffroll) override;
    virtual EndrollDelegate* getDelegate() const { return _delegate; }
    virtual void setDelegate(EndrollDelegate* delegate) { _delegate = delegate; }

    // Starts the music (when music is on and the roll has one) and the roll.
    void play();
    void skipToEnd();

    LayerStaffroll* getStaffroll() const { return _staffroll; }
    TNXButton* getSkipButton() const { return _skipButton; }

private:
    void setup();

    EndrollDelegate* _delegate = nullptr;
    EndrollModel* _model = nullptr;       // retained
    LayerStaffroll* _staffroll = nullptr; // child
    TNXButton* _skipButton = nullptr;     // child, or null without its picture
};
