package org.brivel.nativeengine;

/** Stand-in of the application's static utility class: every method records its call. */
public final class UtilityAndroid {
    static {
        NativeLibrary.load();
    }

    private static final String K = "UtilityAndroid.";

    private UtilityAndroid() {}

    // Device facts and server bases.
    public static String getUUID() { return Recorder.string(K + "getUUID"); }
    public static String getAppVersion() { return Recorder.string(K + "getAppVersion"); }
    public static String getDeviceName() { return Recorder.string(K + "getDeviceName"); }
    public static int getOSVersion() { return Recorder.integer(K + "getOSVersion"); }
    public static long getFreeSize() { return Recorder.longValue(K + "getFreeSize"); }
    public static String getCachePath() { return Recorder.string(K + "getCachePath"); }
    public static String getWebUrl() { return Recorder.string(K + "getWebUrl"); }
    public static String getApiUrl() { return Recorder.string(K + "getApiUrl"); }
    public static String getAndroidID() { return Recorder.string(K + "getAndroidID"); }
    public static String getMacAddress() { return Recorder.string(K + "getMacAddress"); }
    public static String getICCID() { return Recorder.string(K + "getICCID"); }
    public static String getIMSI() { return Recorder.string(K + "getIMSI"); }
    public static boolean appInstalledOrNot(String applicationId) {
        return Recorder.bool(K + "appInstalledOrNot", applicationId);
    }

    // Texts.
    public static String encode(String text) { return Recorder.string(K + "encode", text); }
    /** Decodes for real (UTF-8; a malformed text comes back as it is) unless an answer is programmed. */
    public static String urlDecode(String text) {
        String decoded;
        try {
            decoded = java.net.URLDecoder.decode(text, java.nio.charset.StandardCharsets.UTF_8);
        } catch (IllegalArgumentException e) {
            decoded = text;
        }
        return Recorder.stringOr(K + "urlDecode", decoded, text);
    }
    /** Measures for real (full-width characters count two, half-width ones one) unless an answer is programmed. */
    public static int getLength(String text) { return Recorder.integerOr(K + "getLength", displayWidth(text), text); }
    private static int displayWidth(String text) {
        if (text == null) return 0;
        int width = 0;
        for (int i = 0; i < text.length(); ) {
            int c = text.codePointAt(i);
            i += Character.charCount(c);
            width += c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2;
        }
        return width;
    }
    public static String encryptByAES(String key, String iv, String text) {
        return Recorder.string(K + "encryptByAES", key, iv, text);
    }
    public static String decryptByAES(String key, String iv, String text) {
        return Recorder.string(K + "decryptByAES", key, iv, text);
    }
    public static String generateMd5HexDigest(String text) { return Recorder.string(K + "generateMd5HexDigest", text); }

    // Clipboard, browser, cookies, system UI.
    public static void copyToClipboard(String text) { Recorder.call(K + "copyToClipboard", text); }
    public static void openSystemBrowser(String url) { Recorder.call(K + "openSystemBrowser", url); }
    public static void setCookies(String json, String domain, String path) {
        Recorder.call(K + "setCookies", json, domain, path);
    }
    public static void hideNavigationBar() { Recorder.call(K + "hideNavigationBar"); }
    public static void showAppListView() { Recorder.call(K + "showAppListView"); }
    public static void finishPrologue() { Recorder.call(K + "finishPrologue"); }
    public static void sendMail(String text) { Recorder.call(K + "sendMail", text); }
    /** Opens a share URL; the Java side shows failureMessage when nothing can open it. */
    public static void openURL(String url, String failureMessage) { Recorder.call(K + "openURL", url, failureMessage); }

    // Vibration.
    public static void vibrate(long milliseconds) { Recorder.call(K + "vibrate", milliseconds); }
    public static void vibrateWithPattern(long[] pattern, int repeat) {
        Recorder.call(K + "vibrateWithPattern", pattern, repeat);
    }
    public static void cancelVibrate() { Recorder.call(K + "cancelVibrate"); }

    // System dialogs; the pressed button comes back through onDialogButton.
    public static void showDialog(String title, String message, String button) {
        Recorder.call(K + "showDialog", title, message, button);
    }
    public static void showRetryDialog(String title, String message, String retry) {
        Recorder.call(K + "showRetryDialog", title, message, retry);
    }
    public static void showRetryAndCancelDialog(String title, String message, String cancel, String retry) {
        Recorder.call(K + "showRetryAndCancelDialog", title, message, cancel, retry);
    }

    /** The pressed dialog button: 0 the only or cancel-side button, 1 the retry side. */
    public static native void onDialogButton(int button);
}
