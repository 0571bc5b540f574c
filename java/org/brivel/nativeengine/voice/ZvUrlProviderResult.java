package org.brivel.nativeengine.voice;

/** The outcome of a ZvUrlProvider call, written by the library. */
public final class ZvUrlProviderResult {
    public boolean isSuccess;
    public String errorMessage = "";
}
