package jvmtest;

public final class SurfaceView {
    public static void multitouchon() { Record.add("SurfaceView.multitouchon"); }
    public static void multitouchoff() { Record.add("SurfaceView.multitouchoff"); }
}
