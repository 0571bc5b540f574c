#pragma once

class LayerEndroll;

class EndrollDelegate {
public:
    virtual ~EndrollDelegate() = default;
    // The whole roll has ended and its music has stopped.
    virtual void didFinishEndroll(LayerEndroll* endroll) = 0;
};
