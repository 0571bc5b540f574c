package org.brivel.nativeengine;

/** Stand-in of the application's activity: one instance, reached through getInstance. */
public final class AppActivity {
    static {
        NativeLibrary.load();
    }

    private static final String K = "AppActivity.";
    private static final AppActivity instance = new AppActivity();

    private AppActivity() {}

    public static AppActivity getInstance() { return instance; }

    // Application facts.
    public static String getAppVersion() { return Recorder.string(K + "getAppVersion"); }
    public static String getAppVersionCode() { return Recorder.string(K + "getAppVersionCode"); }

    public void sendGoogleAnalytics(String category, String action, String label, int value) {
        Recorder.call(K + "sendGoogleAnalytics", category, action, label, value);
    }

    /**
     * Shows the voice-use agreement; the answer comes back through nativeAgreementCallback. With
     * an answer programmed ("AppActivity.agreementAnswer": 1 agreed, 2 refused) the player gives
     * it at once, on a thread of the Java side as a device's dialog does; without one the dialog
     * waits for whoever drives the stand-ins.
     */
    public static void showAgreementDialog(long callback) {
        Recorder.call(K + "showAgreementDialog", callback);
        int answer = Recorder.integer(K + "agreementAnswer");
        if (answer != 1 && answer != 2) return;
        Thread dialog = new Thread(() -> nativeAgreementCallback(callback, answer == 1), "agreement");
        dialog.setDaemon(true);
        dialog.start();
    }

    public static native void nativeAgreementCallback(long callback, boolean agreed);

    /** Asks the library to fade its loading layer out. */
    public static native void hideLoadingLayer();

    // The web view, known by its tag; the rectangle and the frame in pixels.
    public void openWebview(String url, int width, int height, int x, int y, int frameWidth, int frameHeight,
            long tag, boolean first, boolean second, boolean visible) {
        Recorder.call(K + "openWebview", url, width, height, x, y, frameWidth, frameHeight, tag, first, second,
                visible);
    }
    public void removeWebView(long tag, boolean flag) { Recorder.call(K + "removeWebView", tag, flag); }
    public void reloadWebView(long tag) { Recorder.call(K + "reloadWebView", tag); }
    public void setLocalStorageItem(long tag, String key, String value) {
        Recorder.call(K + "setLocalStorageItem", tag, key, value);
    }
    public void clearWebStorageData(long tag) { Recorder.call(K + "clearWebStorageData", tag); }

    // Local notifications, known by their type.
    public void setLocalNotification(int interval, String message, String type, String title) {
        Recorder.call(K + "setLocalNotification", interval, message, type, title);
    }
    public void cancelLocalNotification(String type) { Recorder.call(K + "cancelLocalNotification", type); }

    // The global menu bar; the frame in pixels.
    public void showGlobalMenu(int frameWidth, int frameHeight) {
        Recorder.call(K + "showGlobalMenu", frameWidth, frameHeight);
    }
    public void hideGlobalMenu() { Recorder.call(K + "hideGlobalMenu"); }
    public void changeEnableOfAllButtons(boolean enabled) { Recorder.call(K + "changeEnableOfAllButtons", enabled); }
    public void changeEnableOfSpecifiedButtons(int buttons) {
        Recorder.call(K + "changeEnableOfSpecifiedButtons", buttons);
    }
    public void showIconOfDurningEvent() { Recorder.call(K + "showIconOfDurningEvent"); }
    public void hideIconOfDurningEvent() { Recorder.call(K + "hideIconOfDurningEvent"); }

    // Native text fields, known by their tags; getEditText answers "" for an unknown tag.
    public void openEditText(String placeholder, long tag, int fontSize, int width, int height, int x, int y,
            int argb, int alignment, boolean flag, int frameWidth, int frameHeight) {
        Recorder.call(K + "openEditText", placeholder, tag, fontSize, width, height, x, y, argb, alignment, flag,
                frameWidth, frameHeight);
    }
    public void removeEditText(long tag) { Recorder.call(K + "removeEditText", tag); }
    public String getEditText(long tag) { return Recorder.string(K + "getEditText", tag); }
    public void setEditText(long tag, String text) { Recorder.call(K + "setEditText", tag, text); }
    public void setTextInputHidden(long tag, boolean hidden) { Recorder.call(K + "setTextInputHidden", tag, hidden); }
    public void setFontColor(long tag, int argb) { Recorder.call(K + "setFontColor", tag, argb); }
    public void setWrapEnabled(long tag, boolean wrap) { Recorder.call(K + "setWrapEnabled", tag, wrap); }
    public void setTextInputIsEnable(long tag, boolean enabled) {
        Recorder.call(K + "setTextInputIsEnable", tag, enabled);
    }
    public void hideAllEditText(boolean hide) { Recorder.call(K + "hideAllEditText", hide); }

    // The movie activity; its end comes back through videoFinished. With a length programmed
    // ("AppActivity.movieSeconds", seconds of the engine's clock) the movie plays to its end as on
    // a device; without one it runs until whoever drives the stand-ins reports its end.
    public void startVideoPlayerActivity(String path) {
        Recorder.call(K + "startVideoPlayerActivity", path);
        double seconds = Recorder.doubleValue(K + "movieSeconds");
        if (seconds <= 0) return;
        Thread movie = new Thread(() -> {
            EngineClock.Wait end = new EngineClock.Wait();
            EngineClock.ringAfter(seconds, end);
            end.await();
            // An engine that ended meanwhile took its movie screen with it.
            if (!end.isDropped()) videoFinished("success");
        }, "movie");
        movie.setDaemon(true);
        movie.start();
    }
    public void showSkipButtonOnMovie() { Recorder.call(K + "showSkipButtonOnMovie"); }
    public void hideSkipButtonOnMovie() { Recorder.call(K + "hideSkipButtonOnMovie"); }

    /** How the movie ended: "success" when it played to its end or was skipped. */
    public native void videoFinished(String result);

    // The install identifier, reported through didCompleteLoadingForRQID; push.
    public void createRQID() { Recorder.call(K + "createRQID"); }
    public native void didCompleteLoadingForRQID(String rqid);
    public void showPushAgreementDialog() { Recorder.call(K + "showPushAgreementDialog"); }
    public void changePushStatus() { Recorder.call(K + "changePushStatus"); }

    /** The title screen is done: the game moves on to its splash screen. */
    public native void startGameMain();
}
