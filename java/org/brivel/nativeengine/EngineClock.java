package org.brivel.nativeengine;

/**
 * The engine's clock for stand-ins that take time, as a device's players take real time: a wait
 * is rung once that many seconds have passed on the engine's clock (the simulated clock of a
 * test), when the engine ends, or earlier by whoever holds it.
 */
public final class EngineClock {
    static {
        NativeLibrary.load();
    }

    /** One wait; rung once, and over from then on. */
    public static final class Wait {
        private boolean over;
        private boolean dropped;

        public synchronized void ring() {
            over = true;
            notifyAll();
        }

        /** Rung because the clock is gone (no engine, or it ended) before the time passed. */
        public synchronized void drop() {
            dropped = true;
            ring();
        }

        public synchronized boolean isOver() { return over; }

        /** The wait ended without its time having passed on an engine's clock. */
        public synchronized boolean isDropped() { return dropped; }

        /** Blocks until rung; an interrupt ends the wait too. */
        public synchronized void await() {
            while (!over) {
                try {
                    wait();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    return;
                }
            }
        }
    }

    private EngineClock() {}

    /** The engine rings the wait after the seconds (at once when no engine runs). */
    public static native void ringAfter(double seconds, Wait wait);
}
