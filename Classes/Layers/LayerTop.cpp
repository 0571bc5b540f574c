#include "LayerTop.h"

#include <jni.h>

#include "Layers/SceneMain.h"
#include "engine/MainThread.h"

LayerTop* LayerTop::createWithParentScene(SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerTop>([&](LayerTop* layer) { return layer->initWithParentScene(scene); });
}

void LayerTop::moveToMain() {
    SceneMain* scene = SceneMain::getRunningSceneMain();
    if (!scene) return;
    scene->replaceLayerAsRootLayer(SPLASH_LAYER_TYPE, false, SceneMain::TRANSITION_FADE_OUT);
}

// AppActivity.startGameMain, on a Java thread: the screen change belongs to the main thread.
extern "C" JNIEXPORT void JNICALL Java_org_brivel_nativeengine_AppActivity_startGameMain(JNIEnv*, jobject) {
    engine::postToMainThread([] { LayerTop::moveToMain(); });
}
