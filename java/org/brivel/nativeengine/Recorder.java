package org.brivel.nativeengine;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The calls the stand-ins received and the answers tests programmed for them, under keys of the
 * form "UtilityAndroid.getUUID". A stand-in method is one line: it hands its key and arguments to
 * the typed entry point of its result, which records the call and returns the programmed answer,
 * or the neutral value of the type when none is programmed.
 *
 * Varargs pitfall: pass a String[] argument as {@code (Object) array}, or Java spreads it.
 */
public final class Recorder {
    /** One recorded call. */
    public static final class Call {
        public final String key;
        public final String thread;
        public final Object[] args;

        Call(String key, String thread, Object[] args) {
            this.key = key;
            this.thread = thread;
            this.args = args;
        }
    }

    private static final class Answer {
        final Object value;
        final String failure; // non-null: the method throws with this message

        Answer(Object value, String failure) {
            this.value = value;
            this.failure = failure;
        }
    }

    private static final Map<String, Answer> answers = new HashMap<>();
    private static final List<Call> calls = new ArrayList<>();

    private Recorder() {}

    // Entry points of the stand-ins (of this package and its sub-packages), one per result type.

    public static void call(String key, Object... args) {
        answer(Void.class, key, null, args);
    }

    public static String string(String key, Object... args) {
        return answer(String.class, key, "", args);
    }

    /** The programmed answer, else fallback (for stand-ins that do real work by default). */
    public static String stringOr(String key, String fallback, Object... args) {
        return answer(String.class, key, fallback, args);
    }

    public static int integer(String key, Object... args) {
        return answer(Integer.class, key, 0, args);
    }

    /** The programmed answer, else fallback (for stand-ins that do real work by default). */
    public static int integerOr(String key, int fallback, Object... args) {
        return answer(Integer.class, key, fallback, args);
    }

    public static long longValue(String key, Object... args) {
        return answer(Long.class, key, 0L, args);
    }

    public static boolean bool(String key, Object... args) {
        return answer(Boolean.class, key, false, args);
    }

    public static float floatValue(String key, Object... args) {
        return answer(Float.class, key, 0f, args);
    }

    public static double doubleValue(String key, Object... args) {
        return answer(Double.class, key, 0d, args);
    }

    public static byte[] bytes(String key, Object... args) {
        return answer(byte[].class, key, new byte[0], args);
    }

    public static String[] strings(String key, Object... args) {
        return answer(String[].class, key, new String[0], args);
    }

    private static synchronized <T> T answer(Class<T> type, String key, T neutral, Object[] args) {
        calls.add(new Call(key, Thread.currentThread().getName(), args));
        Answer a = answers.get(key);
        if (a == null) return neutral;
        if (a.failure != null) throw new IllegalStateException(a.failure);
        if (type == Void.class) return null;
        boolean boxed = type == Integer.class || type == Long.class || type == Boolean.class
                || type == Float.class || type == Double.class;
        if (a.value == null) {
            if (boxed) throw new IllegalStateException(key + " cannot answer null");
            return null;
        }
        if (!type.isInstance(a.value)) {
            throw new IllegalStateException(key + " answers a " + a.value.getClass().getName()
                    + ", not a " + type.getSimpleName());
        }
        return type.cast(a.value);
    }

    // The test side, called from C++.

    /** Every later call of the key answers value (null allowed for objects). */
    public static synchronized void program(String key, Object value) {
        answers.put(key, new Answer(value, null));
    }

    /** Every later call of the key throws an IllegalStateException with the message. */
    public static synchronized void programFailure(String key, String message) {
        answers.put(key, new Answer(null, message));
    }

    /** Forgets every answer and every call. */
    public static synchronized void reset() {
        answers.clear();
        calls.clear();
    }

    /** The calls of the key so far, oldest first. */
    public static synchronized Call[] calls(String key) {
        List<Call> found = new ArrayList<>();
        for (Call c : calls) {
            if (c.key.equals(key)) found.add(c);
        }
        return found.toArray(new Call[0]);
    }
}
