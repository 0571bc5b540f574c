package org.brivel.nativeengine;

/** Stand-in of the controller of the global menu bar: its buttons report through these natives. */
public final class GlobalMenuController {
    static {
        NativeLibrary.load();
    }

    private GlobalMenuController() {}

    /** A button of the bar was tapped: the type names it. */
    public static native void transitionScene(int type);

    /** The bar's reload button was tapped. */
    public static native void reloadWebView();
}
