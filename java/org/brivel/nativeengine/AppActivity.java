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

    public void sendGoogleAnalytics(String category, String action, String label, int value) {
        Recorder.call(K + "sendGoogleAnalytics", category, action, label, value);
    }

    /** Shows the voice-use agreement; the answer comes back through nativeAgreementCallback. */
    public static void showAgreementDialog(long callback) { Recorder.call(K + "showAgreementDialog", callback); }

    public static native void nativeAgreementCallback(long callback, boolean agreed);

    // The web view, known by its tag.
    public void reloadWebView(long tag) { Recorder.call(K + "reloadWebView", tag); }
    public void setLocalStorageItem(long tag, String key, String value) {
        Recorder.call(K + "setLocalStorageItem", tag, key, value);
    }
}
