#ifndef __GAME_APPLICATION_H__
#define __GAME_APPLICATION_H__

// The application object the engine starts. For now only the class-wide values that other
// parts read.

class GameApplication {
public:
    // ---- Side frames ----
    // The width in design points of one side frame: 0 from launch until a screen with side
    // frames first shows them, which writes it.
    static int _adjustFrameWidth;
};

#endif
