package org.brivel.nativeengine;

/**
 * Tests run C++ code inside a real native method on a Java thread through this class: the test
 * binds run to its own function and passes the closure's address.
 */
public final class NativeProbe {
    private NativeProbe() {}

    public static native void run(long closure);

    /** Bound by no library: how a call of a native method without its native side fails. */
    public static native void unbound();
}
