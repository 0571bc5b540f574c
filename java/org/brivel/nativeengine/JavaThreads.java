package org.brivel.nativeengine;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;

/**
 * Calls a method, typically a native one, on a new Java thread, as the phone's Java side calls
 * the library's exports from its own threads; the caller waits for it or polls.
 */
public final class JavaThreads {
    /** One call on its own thread. */
    public static final class Run implements Runnable {
        private final Method method;
        private final Object target;
        private final Object[] args;
        private Thread thread;
        private volatile boolean done;
        private Object result;
        private Throwable error;

        Run(Method method, Object target, Object[] args) {
            this.method = method;
            this.target = target;
            this.args = args;
        }

        @Override
        public void run() {
            try {
                result = method.invoke(target, args);
            } catch (InvocationTargetException e) {
                error = e.getCause();
            } catch (Throwable t) {
                error = t;
            } finally {
                done = true;
            }
        }
    }

    private JavaThreads() {}

    /**
     * Starts methodName of className (dotted or slashed name) on a new thread called threadName,
     * on target, or as a static method when target is null.
     */
    public static Run start(String threadName, Object target, String className, String methodName, Object[] args)
            throws ReflectiveOperationException {
        Class<?> c = Class.forName(className.replace('/', '.'));
        Method m = find(c, methodName, target == null, args);
        m.setAccessible(true);
        Run run = new Run(m, target, args);
        run.thread = new Thread(run, threadName);
        run.thread.start();
        return run;
    }

    public static boolean isDone(Run run) { return run.done; }

    /** Waits for the call to end. */
    public static void await(Run run) throws InterruptedException { run.thread.join(); }

    public static Object result(Run run) { return run.result; }

    /** The exception the call ended with, as text, or null. */
    public static String error(Run run) { return run.error == null ? null : run.error.toString(); }

    private static Method find(Class<?> c, String name, boolean isStatic, Object[] args) throws NoSuchMethodException {
        for (Method m : c.getDeclaredMethods()) {
            if (!m.getName().equals(name) || Modifier.isStatic(m.getModifiers()) != isStatic) continue;
            Class<?>[] types = m.getParameterTypes();
            if (types.length != args.length) continue;
            boolean fits = true;
            for (int i = 0; i < types.length && fits; ++i) fits = accepts(types[i], args[i]);
            if (fits) return m;
        }
        throw new NoSuchMethodException(c.getName() + "." + name + " taking " + args.length + " arguments");
    }

    private static boolean accepts(Class<?> type, Object arg) {
        if (!type.isPrimitive()) return arg == null || type.isInstance(arg);
        if (arg == null) return false;
        if (type == int.class) return arg instanceof Integer;
        if (type == long.class) return arg instanceof Long || arg instanceof Integer;
        if (type == boolean.class) return arg instanceof Boolean;
        if (type == float.class) return arg instanceof Float;
        if (type == double.class) return arg instanceof Double || arg instanceof Float;
        return false;
    }
}
