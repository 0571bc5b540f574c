#include "LayerTop.h"

#include <jni.h>

#include "Layers/SceneMain.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"

void LayerTop::moveToMain() {
    SceneMain* scene = SceneMain::getRunningSceneMain();
    if (!scene) return;
    scene->replaceLayerAsRootLayer(SPLASH_LAYER_TYPE, false, SceneMain::TRANSITION_FADE_OUT);
}

// AppActivity.startGameMain, on a Java thread: the screen change belongs to the main thread.
extern "C" JNIEXPORT void JNICALL Java_org_brivel_nativeengine_AppActivity_startGameMain(JNIEnv*, jobject) {
    engine::Director* director = engine::Director::peekInstance();
    if (!director) return;
    director->getScheduler()->performOnMainThread([] { LayerTop::moveToMain(); });
}
