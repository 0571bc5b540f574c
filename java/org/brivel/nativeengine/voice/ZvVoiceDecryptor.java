package org.brivel.nativeengine.voice;

import org.brivel.nativeengine.NativeLibrary;

/** Voice files are stored encrypted; the library holds the key. */
public final class ZvVoiceDecryptor {
    static {
        NativeLibrary.load();
    }

    private ZvVoiceDecryptor() {}

    /**
     * Decrypts the first size bytes of source into destination, block padding included. Writes
     * nothing when size (kept within both arrays) is no positive multiple of 16, or the
     * decryption fails.
     */
    public static native void decrypt(byte[] source, byte[] destination, int size);
}
