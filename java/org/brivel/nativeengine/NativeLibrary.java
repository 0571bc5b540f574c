package org.brivel.nativeengine;

/** Loads the native library once, for the classes that declare native methods. */
public final class NativeLibrary {
    private static boolean tried;
    private static boolean loaded;

    private NativeLibrary() {}

    public static synchronized void load() {
        if (tried) return;
        tried = true;
        try {
            System.loadLibrary("nativeengine");
            loaded = true;
        } catch (UnsatisfiedLinkError e) {
            // The stand-ins still answer calls from C++; only their native methods are then unusable.
            System.err.println("NativeLibrary: nativeengine not loaded: " + e.getMessage());
        }
    }

    /** Whether Java has loaded the library (and accepted its JNI_OnLoad). */
    public static synchronized boolean isLoaded() { return loaded; }
}
