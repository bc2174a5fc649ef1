package jvmtest;

// Test controls of the native library.
public final class Harness {
    public static native void start(String dir, boolean launch);
    public static native void stop();
    public static native String call(String op, String arg);
    public static native String state(String what);
}
