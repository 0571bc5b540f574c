package org.brivel.nativeengine.voice;

import java.io.IOException;
import java.io.InputStream;
import java.net.HttpURLConnection;
import java.net.Proxy;
import java.net.URI;
import java.net.URL;
import java.util.Arrays;
import java.util.LinkedHashSet;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.ThreadPoolExecutor;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;

import org.brivel.nativeengine.EngineClock;
import org.brivel.nativeengine.NativeLibrary;
import org.brivel.nativeengine.Recorder;

/**
 * Stand-in of the application's voice player, one per voice handle. Its own thread does the
 * work in the order asked: prepare finds the URL of a voice known by code alone through
 * ZvUrlProvider, downloads the encrypted file over HTTP (kept in a cache by voice code),
 * decrypts it through ZvVoiceDecryptor and reads its length; play "plays" it for that length on
 * the engine's clock. It reports through ZvVoicePlayerDelegate: ready or failed to prepare, will
 * start, and finished (at the end, or when stopped while playing). After unsetDelegate it
 * reports nothing. Every call is recorded; a programmed "PumoMp3VoiceWrapper.getStatusInt"
 * answer replaces the status.
 */
public final class PumoMp3VoiceWrapper {
    static {
        NativeLibrary.load();
    }

    /** Status values; the library gives a meaning to PLAYING only. */
    public static final int IDLE = 0;
    public static final int PREPARING = 1;
    public static final int PREPARED = 2;
    public static final int PLAYING = 3;
    public static final int FINISHED = 4;
    public static final int FAILED = 5;

    private static final String K = "PumoMp3VoiceWrapper.";
    private static final int TIMEOUT_MS = 30_000;
    // Downloaded files, still encrypted, by voice code (by URL for a voice without one).
    private static final Map<String, byte[]> cache = new ConcurrentHashMap<>();
    private static final AtomicInteger threadCount = new AtomicInteger();

    private final String code;
    private final String url;
    private final long player;
    private final ThreadPoolExecutor worker;

    // Guarded by this; never held across a call into the library or the network.
    private long delegate;
    private int status = IDLE;
    private double seconds;
    private int plays; // counts plays and stops: a stop cancels the plays still queued
    private EngineClock.Wait playing;

    public PumoMp3VoiceWrapper(String code, String url, int volume, long player, long delegate) {
        Recorder.call(K + "<init>", code, url, volume, player, delegate);
        this.code = code == null ? "" : code;
        this.url = url == null ? "" : url;
        this.player = player;
        this.delegate = delegate;
        worker = new ThreadPoolExecutor(1, 1, 5, TimeUnit.SECONDS, new LinkedBlockingQueue<>(), task -> {
            Thread t = new Thread(task, "voice-player-" + threadCount.incrementAndGet());
            t.setDaemon(true);
            return t;
        });
        worker.allowCoreThreadTimeOut(true);
    }

    public void prepare() {
        Recorder.call(K + "prepare", code);
        synchronized (this) {
            if (status != IDLE && status != FAILED) return;
            status = PREPARING;
        }
        worker.execute(this::load);
    }

    public void play() {
        Recorder.call(K + "play", code);
        final int token;
        synchronized (this) {
            token = ++plays;
        }
        worker.execute(() -> playback(token));
    }

    public void stop() {
        Recorder.call(K + "stop", code);
        EngineClock.Wait wait;
        synchronized (this) {
            ++plays;
            wait = playing;
            playing = null;
            if (status == PLAYING) status = FINISHED;
        }
        if (wait != null) wait.ring();
    }

    public int getStatusInt() {
        int now;
        synchronized (this) {
            now = status;
        }
        return Recorder.integerOr(K + "getStatusInt", now);
    }

    public void unsetDelegate() {
        Recorder.call(K + "unsetDelegate", code);
        synchronized (this) {
            delegate = 0;
        }
    }

    /** Downloads what is not cached yet; the callback id comes back once, from another thread. */
    public static void fetchMultipleFiles(String[] codes, long callback) {
        Recorder.call(K + "fetchMultipleFiles", (Object) codes, callback);
        final String[] wanted = codes == null ? new String[0] : codes.clone();
        Thread t = new Thread(() -> ZvVoicePlayerDelegate.onDownloadFinishedNative(callback, fetchAll(wanted)),
                "voice-fetch-" + threadCount.incrementAndGet());
        t.setDaemon(true);
        t.start();
    }

    public static void clearCache() {
        Recorder.call(K + "clearCache");
        cache.clear();
    }

    // On the worker thread.

    private void load() {
        double length = 0;
        try {
            length = Mp3Length.seconds(decrypt(fetch()));
        } catch (IOException e) {
            System.err.println("PumoMp3VoiceWrapper: " + code + " not prepared: " + e.getMessage());
        }
        long to;
        synchronized (this) {
            status = length > 0 ? PREPARED : FAILED;
            seconds = length;
            to = delegate;
        }
        if (to == 0) return;
        if (length > 0) {
            ZvVoicePlayerDelegate.onReadyToPlayNative(player, to, true);
        } else {
            ZvVoicePlayerDelegate.didFailToPrepareNative(player, to);
        }
    }

    private void playback(int token) {
        EngineClock.Wait wait = null;
        double length;
        long to;
        synchronized (this) {
            if (token != plays) return;
            if (status == PREPARED || status == FINISHED) {
                status = PLAYING;
                wait = new EngineClock.Wait();
                playing = wait;
            }
            length = seconds;
            to = delegate;
        }
        if (wait == null) {
            // Nothing prepared to play: it is over at once.
            if (to != 0) ZvVoicePlayerDelegate.onPlaybackFinishedNative(player, to);
            return;
        }
        if (to != 0) ZvVoicePlayerDelegate.willStartPlayingNative(player, to);
        EngineClock.ringAfter(length, wait);
        wait.await();
        synchronized (this) {
            if (playing == wait) {
                playing = null;
                status = FINISHED;
            }
            to = delegate;
        }
        if (to != 0) ZvVoicePlayerDelegate.onPlaybackFinishedNative(player, to);
    }

    private byte[] fetch() throws IOException {
        String key = code.isEmpty() ? url : code;
        byte[] file = cache.get(key);
        if (file != null) return file;
        String address = url;
        if (address.isEmpty()) {
            ZvUrlProviderResult result = new ZvUrlProviderResult();
            address = ZvUrlProvider.getUrlByVoiceCode(code, result);
            if (!result.isSuccess || address == null || address.isEmpty()) {
                throw new IOException("no URL (" + result.errorMessage + ")");
            }
        }
        file = download(address);
        cache.put(key, file);
        return file;
    }

    private static boolean fetchAll(String[] codes) {
        LinkedHashSet<String> missing = new LinkedHashSet<>();
        for (String c : codes) {
            if (c != null && !c.isEmpty() && !cache.containsKey(c)) missing.add(c);
        }
        if (missing.isEmpty()) return true;
        ZvUrlProviderResult result = new ZvUrlProviderResult();
        Map<String, String> urls = ZvUrlProvider.getUrlsByVoiceCodes(missing.toArray(new String[0]), result);
        if (!result.isSuccess || urls == null) return false;
        boolean ok = true;
        for (String c : missing) {
            String address = urls.get(c);
            try {
                if (address == null || address.isEmpty()) throw new IOException("no URL");
                cache.put(c, download(address));
            } catch (IOException e) {
                System.err.println("PumoMp3VoiceWrapper: " + c + " not fetched: " + e.getMessage());
                ok = false;
            }
        }
        return ok;
    }

    private static byte[] download(String address) throws IOException {
        URL target;
        try {
            target = URI.create(address).toURL();
        } catch (IllegalArgumentException e) {
            throw new IOException("bad URL " + address);
        }
        if (!target.getProtocol().equals("http") && !target.getProtocol().equals("https")) {
            throw new IOException("not an http(s) URL: " + address);
        }
        HttpURLConnection connection = (HttpURLConnection) target.openConnection(Proxy.NO_PROXY);
        connection.setConnectTimeout(TIMEOUT_MS);
        connection.setReadTimeout(TIMEOUT_MS);
        // One file per voice: no connection is kept open for a next one.
        connection.setRequestProperty("Connection", "close");
        try {
            int code = connection.getResponseCode();
            if (code != 200) throw new IOException("HTTP " + code + " for " + address);
            try (InputStream in = connection.getInputStream()) {
                return in.readAllBytes();
            }
        } finally {
            connection.disconnect();
        }
    }

    /** The plain file: decrypted by the library, its PKCS#7 padding taken off. */
    private static byte[] decrypt(byte[] file) throws IOException {
        if (file.length == 0 || file.length % 16 != 0) throw new IOException("not whole cipher blocks");
        byte[] plain = new byte[file.length];
        ZvVoiceDecryptor.decrypt(file, plain, file.length);
        int pad = plain[plain.length - 1] & 0xff;
        if (pad < 1 || pad > 16) throw new IOException("bad padding");
        for (int i = plain.length - pad; i < plain.length; ++i) {
            if ((plain[i] & 0xff) != pad) throw new IOException("bad padding");
        }
        return Arrays.copyOf(plain, plain.length - pad);
    }
}
