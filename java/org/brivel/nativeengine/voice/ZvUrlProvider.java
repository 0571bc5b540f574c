package org.brivel.nativeengine.voice;

import java.util.HashMap;

import org.brivel.nativeengine.NativeLibrary;

/**
 * Voice codes to download URLs, asked of the library, which asks the game server. Each call
 * blocks its thread until the answer is there: never call it on the library's main thread.
 */
public final class ZvUrlProvider {
    static {
        NativeLibrary.load();
    }

    private ZvUrlProvider() {}

    /** The URL of the code ("" when the server lists none); the outcome goes into result. */
    public static native String getUrlByVoiceCode(String code, ZvUrlProviderResult result);

    /** Code to URL for the codes the server lists; the outcome goes into result. */
    public static native HashMap<String, String> getUrlsByVoiceCodes(String[] codes, ZvUrlProviderResult result);
}
