#include "TutorialModelManager.h"

#include "UtilClasses/JsonUtils.h"

bool TutorialModelManager::init() {
    loadMst();
    return true;
}

void TutorialModelManager::loadMst() { _master = JsonUtils::getMapFromFilePath("tutorial/json/tutorial.json"); }
