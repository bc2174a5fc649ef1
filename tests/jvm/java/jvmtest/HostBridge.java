package jvmtest;

// The bridge class named by the host's configuration: its natives are registered at library load.
public final class HostBridge {
    public static void taskbarRemoveCallback() { Record.add("HostBridge.taskbarRemoveCallback"); }
    public static void rateThisApp() { Record.add("HostBridge.rateThisApp"); }

    public static native void getMorePath(String path);
    public static native void isMoreAppShowFromService(boolean v);
    public static native void isshowFullAdAtLevelScreenFromService(boolean v);
    public static native void PauseView();
    public static native void ResumeView();
    public static native void FullAdClosedCallback(boolean v);
    public static native void getMoreAppImgPath(String[] paths, String[] urls);
    public static native void getMoreAppBtnImgPath(String[] paths, String[] urls);
    public static native void getMoreAppExtras(int[] extras);
    public static native void getReward(int amount);
    public static native void videoFailCallback();
    public static native void InternetFalseCallback();
    public static native void InternetTrueCallback();
    public static native void SignInSuccessfully();
    public static native void SignOutSuccessfully();
    public static native void ScaleMyView(String pixels);
}
