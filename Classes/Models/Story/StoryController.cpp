#include "StoryController.h"

#include <string>

#include "engine/FileUtils.h"

StoryController* StoryController::getInstance() {
    static StoryController* instance = new StoryController();
    return instance;
}

bool StoryController::isExistChapter(int chapterId) {
    return engine::FileUtils::getInstance()->isDirectoryExist("story/" + std::to_string(chapterId));
}
