package jvmtest;

public final class MediaManager {
    public static float getTotalDuration(String file) {
        Record.add("MediaManager.getTotalDuration " + file);
        return 2.5f;
    }
}
