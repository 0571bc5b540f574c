#pragma once

// One staff entry of the end roll: the role in small type, a gap, then the name. Its anchor is
// the middle of the gap, so the gaps of a column line up on the column's x.

#include "BaseClasses/BaseLabel.h"
#include "Models/Story/EndrollStaffModel.h"
#include "engine/Node.h"

class EndrollStaffLabel : public engine::Node {
public:
    static EndrollStaffLabel* create(EndrollStaffModel* model, int fontSize, float space);

    ~EndrollStaffLabel() override;
    using engine::Node::init;
    // The name at fontSize, the role at 0.6 of it.
    virtual bool init(EndrollStaffModel* model, int fontSize, float space);
    // Adds the margin to the content height.
    void setMarginTop(float margin);

    BaseLabel* getPostLabel() const { return _postLabel; }
    BaseLabel* getNameLabel() const { return _nameLabel; }

private:
    EndrollStaffModel* _model = nullptr; // retained
    BaseLabel* _postLabel = nullptr;     // child, or null without the font
    BaseLabel* _nameLabel = nullptr;     // child, or null without the font
};
