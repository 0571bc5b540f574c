#pragma once

// The one entry point through which any screen starts the story player. Here: whether a
// chapter's folder is in local storage. Main thread.

class StoryController {
public:
    // Lives until the process ends.
    static StoryController* getInstance();

    // Whether "story/<chapter id>" is a folder along the search paths: true once the chapter's
    // archives were unpacked.
    static bool isExistChapter(int chapterId);

    virtual ~StoryController() = default;

private:
    StoryController() = default;
};
