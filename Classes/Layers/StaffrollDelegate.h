#pragma once

class LayerStaffroll;

class StaffrollDelegate {
public:
    virtual ~StaffrollDelegate() = default;
    // The last item has rolled out.
    virtual void didFinishStaffroll(LayerStaffroll* staffroll) = 0;
};
