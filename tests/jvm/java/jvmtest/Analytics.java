package jvmtest;

// Stands in for the analytics class. "setCustomDimension" is left out: a missing method.
public final class Analytics {
    public static void setTrackUncaughtExceptions(boolean on) { Record.add("Analytics.setTrackUncaughtExceptions " + on); }
    public static void setDispatchInterval(int s) { Record.add("Analytics.setDispatchInterval " + s); }
    public static void setTrackerWithTrackingId(String id) { Record.add("Analytics.setTrackerWithTrackingId " + id); }
    public static void sendScreen(String name) { Record.add("Analytics.sendScreen " + name); }
    public static void sendEvent(String c, String a, String l, int v) {
        Record.add("Analytics.sendEvent " + c + " " + a + " " + l + " " + v);
    }
}
