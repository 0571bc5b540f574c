#pragma once
// Scales a rectangle of design points to the screen's pixels for the Java side's overlays
// (native text fields).

// Four values scaled, then the GL view's frame size in pixels.
struct AdaptedRect {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    int frameWidth = 0;
    int frameHeight = 0;
};

class AndroidAdaptor {
public:
    AndroidAdaptor() = delete;

    // Each value times the larger of the view's two scale factors, cut toward zero.
    static AdaptedRect adaptSize(int width, int height, int x, int y);
};
