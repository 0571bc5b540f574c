package org.brivel.nativeengine.voice;

import org.brivel.nativeengine.NativeLibrary;

/**
 * The library's side of the voice players' reports. A player and its delegate are named by the
 * ids the library handed the player (a delegate of 0 is none); a pre-download's callback by the
 * id it was handed with the codes, given back once.
 */
public final class ZvVoicePlayerDelegate {
    static {
        NativeLibrary.load();
    }

    private ZvVoicePlayerDelegate() {}

    public static native void onReadyToPlayNative(long player, long delegate, boolean ready);
    public static native void willStartPlayingNative(long player, long delegate);
    public static native void onPlaybackFinishedNative(long player, long delegate);
    public static native void didFailToPrepareNative(long player, long delegate);
    public static native void onDownloadFinishedNative(long callback, boolean ok);
}
