package org.brivel.nativeengine;

/**
 * Stand-in of the controller of the one web view: its static methods record their calls, and its
 * native methods are the library's exports through which the web view's load events and the
 * pages' JavaScript calls reach the native side. Flags cross as the strings "1" and "0".
 */
public final class WebViewController {
    static {
        NativeLibrary.load();
    }

    private static final String K = "WebViewController.";

    private WebViewController() {}

    // Called by the library.
    public static void setTutorialId(int id) { Recorder.call(K + "setTutorialId", id); }
    public static void setWebTimer(String key, int milliseconds) { Recorder.call(K + "setWebTimer", key, milliseconds); }
    public static void cancelWebTimer(String key) { Recorder.call(K + "cancelWebTimer", key); }
    public static void voicePlayerGetReadyToPlay(long handle) { Recorder.call(K + "voicePlayerGetReadyToPlay", handle); }
    public static void voicePlayerWillStartPlaying(long handle) {
        Recorder.call(K + "voicePlayerWillStartPlaying", handle);
    }
    public static void voicePlayerDidFinishPlaying(long handle) {
        Recorder.call(K + "voicePlayerDidFinishPlaying", handle);
    }
    public static void voicePlayerDidFailToPrepare(long handle) {
        Recorder.call(K + "voicePlayerDidFailToPrepare", handle);
    }
    public static void onAllVoicesDiscarded() { Recorder.call(K + "onAllVoicesDiscarded"); }

    // The web view's load events.
    public static native void shouldStartLoadURL(String url);
    public static native void didFailLoadWithError(long errorCode, String description, String failingUrl);
    public static native void didFinishLoad();
    public static native void openInBrowser(String url);

    // Settings.
    public static native String getBgmEnabled();
    public static native void setBgmEnabled(String flag);
    public static native String getSeEnabled();
    public static native void setSeEnabled(String flag);
    public static native String getVoiceSetting();
    public static native void setVoiceSetting(String flag);
    public static native String getVibrationSetting();
    public static native void setVibrationSetting(String flag);
    public static native String getLocalNotificationSetting(String key);
    public static native void setLocalNotificationSetting(String flag, String key);

    // Music and effects.
    public static native void changeVoiceVolume(int volume);
    public static native void changeBgmVolume(int volume);
    public static native void changeSeVolume(int volume);
    public static native void playBgm(int soundId);
    public static native void playEffect(int soundId);
    public static native void stopAllBgm();
    public static native void fadeOutAllBgm();
    public static native void stopAllEffect();

    // Voices, named by the handles prepare gives.
    public static native void initVoiceDelegate();
    public static native long prepareVoiceByVoiceCodeAndURL(String voiceCode, String url);
    public static native void playVoice(long handle);
    public static native void stopVoice(long handle);
    public static native void releaseVoice(long handle);
    public static native void stopAllVoice();
    public static native void clearVoiceCache();
    public static native int getVoiceVolume();
    public static native void setVoiceVolume(int volume);

    // The movie, keys and ids, the story's saved data.
    public static native void playOpeningMovie();
    public static native String createKey(int length);
    public static native String encodeId(String id, String iv);
    public static native String decodeId(String encoded, String iv);
    public static native String getWebTibloUrl();
    public static native String isExistStorySaveDataToWeb();
    public static native void removeChapterData(int chapterId);

    // The global menu.
    public static native void hideInstructionOfGlobalMenu();
    public static native void showInstructionOfGlobalMenu();
    public static native void changeInstructionOfAllButtonsEnable(boolean enabled);
    public static native void changeInstructionOfSpecifiedButtonsEnable(int value);
    public static native void hideInstructionOfDurningEventIcon();
    public static native void showInstructionOfDurningEventIcon();

    public static native void deleteSavedStoryData();
    public static native void didChangeNickNameToWeb();
    public static native void timeoutWebTimer(String key);
}
