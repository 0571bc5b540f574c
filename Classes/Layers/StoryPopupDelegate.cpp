/*
 * Limits text-window position indices to the valid range, so -1 gives 0 and 7 gives 4, and finds
 * the current story screen.
 */
#include "StoryPopupDelegate.h"

#include <algorithm>

#include "Layers/SceneMain.h"

int StoryPopupDelegate::clampValidTextAreaOffsetIndex(int index) {
    return std::clamp(index, TEXT_AREA_OFFSET_INDEX_MIN, TEXT_AREA_OFFSET_INDEX_MAX);
}

StoryPopupDelegate* StoryPopupDelegate::getCurrentStoryScreen() {
    SceneMain* scene = SceneMain::getRunningSceneMain();
    return scene ? dynamic_cast<StoryPopupDelegate*>(scene->getCurrentMainLayer()) : nullptr;
}
