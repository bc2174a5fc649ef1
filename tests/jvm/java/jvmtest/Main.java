package jvmtest;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// Loads the game library into this JVM and checks both directions of the bridge:
// the facade's static calls arrive here, and the bridge natives change the game's state.
// Arguments: the library path, a scratch folder.
public final class Main {
    private static final List<String> failures = new ArrayList<>();
    private static int checks = 0;

    private static void expect(String what, Object got, Object want) {
        ++checks;
        if (!want.equals(got)) failures.add(what + ": got [" + got + "], want [" + want + "]");
    }

    private static void frames(int n) { Harness.call("frames", Integer.toString(n)); }

    // One facade operation: its result and the Java calls it made.
    private static void facade(String op, String arg, String result, String... calls) {
        String r = Harness.call(op, arg);
        expect(op + "(" + arg + ") result", r, result);
        expect(op + "(" + arg + ") calls", Record.take(), Arrays.asList(calls));
    }

    private static void facadeCalls() {
        facade("VaskPromotion_ShowHomeScreenPopup", "true", "", "MainActivity.mainScreenTrue");
        facade("VaskPromotion_ShowHomeScreenPopup", "false", "", "MainActivity.mainScreenFalse");
        facade("VaskPromotion_HideMoreButton", "", "", "MainActivity.hideMore");
        facade("VaskPromotion_ShowMoreButton", "", "", "MainActivity.showMore");
        facade("ShowFullScreenAd", "", "", "AdvertActivity.showInterstitialAd");
        facade("MoreAppBTNOnClickListener", "", "", "MainActivity.MoreAppBTNOnClickListenerF");
        facade("getInstance", "", "", "MainActivity.getInstance");
        facade("Show_Banner", "", "");  // the main activity has no "adshow"
        facade("Hide_Banner", "", "", "MainActivity.adhide");
        facade("Show_Small_Ad", "", "", "AdvertActivity.showRectAd");
        facade("Hide_Small_Ad", "", "", "AdvertActivity.hideRectAd");  // throws
        facade("Show_Small_Ad", "", "", "AdvertActivity.showRectAd");
        facade("CheckInternetConnection", "", "", "AdvertActivity.isInternetAvailable");
        facade("isNewVersionOfAppInstalled", "", "true", "MainActivity.CheckInstalledAppVersion");
        facade("GetSoundDuration", "a.mp3", "2.5", "MediaManager.getTotalDuration a.mp3");
        facade("signIn", "", "", "MainActivity.signin");
        facade("signOut", "", "", "MainActivity.signout");
        facade("submitScore", "board1", "", "MainActivity.submitScore board1 42");
        facade("showLeaderboard", "lb", "", "MainActivity.showLeaderboard lb");
        facade("rateThisApp", "", "", "HostBridge.rateThisApp");
        facade("setMultiTouchOn", "true", "", "SurfaceView.multitouchon");
        facade("setMultiTouchOn", "false", "", "SurfaceView.multitouchoff");
        facade("setTrackUncaughtExceptionsJni", "true", "", "Analytics.setTrackUncaughtExceptions true");
        facade("setDispatchIntervalJni", "30", "", "Analytics.setDispatchInterval 30");
        facade("setTrackerWithTrackingIdJni", "QZ-123456789-0", "", "Analytics.setTrackerWithTrackingId QZ-123456789-0");
        facade("sendScreenJni", "Tumblestewery : MainScreen", "", "Analytics.sendScreen Tumblestewery : MainScreen");
        facade("sendEventJni", "label", "", "Analytics.sendEvent cat act label 7");
        facade("setCustomDimensionJni", "x", "");
        expect("missing analytics method logged",
               Harness.state("androidLog=GoogleAnalyticsJni: Failed to find static method of setCustomDimension"), "true");

        facade("showVideoAd", "Item1", "", "AdvertActivity.showVideoAd");
        expect("TempItem", Harness.state("string=TempItem"), "Item1");
        facade("isItemUnlock", "Item1", "false");

        // Missing methods and missing classes are quiet and leave no pending exception behind.
        Harness.call("class", "MediaManager=jvmtest/Empty");
        facade("GetSoundDuration", "a.mp3", "0");
        Harness.call("class", "MainActivity=jvmtest/NoSuchClass");
        facade("isNewVersionOfAppInstalled", "", "false");
        facade("VaskPromotion_HideMoreButton", "", "");
        Harness.call("class", "MainActivity=jvmtest.MainActivity");  // dotted form accepted
        facade("VaskPromotion_HideMoreButton", "", "", "MainActivity.hideMore");
    }

    private static void registeredCallbacks() {
        // showVideoAd above stored "TempItem" = "Item1". Effects wait for the next frame.
        HostBridge.getReward(5);
        expect("reward before the frame", Harness.state("bool=Item1"), "absent");
        frames(1);
        expect("reward paid", Harness.state("bool=Item1"), "true");
        expect("reward log", Harness.state("log=Reward getReward : 5"), "true");

        HostBridge.getMorePath("/sdcard/more.png");
        HostBridge.getMoreAppImgPath(new String[] {"a.png", "b.png"}, new String[] {"http://u1"});
        HostBridge.getMoreAppBtnImgPath(new String[] {"btn.png"}, new String[] {});
        HostBridge.getMoreAppExtras(new int[] {7, 8});
        HostBridge.isMoreAppShowFromService(true);
        HostBridge.isshowFullAdAtLevelScreenFromService(true);
        HostBridge.FullAdClosedCallback(true);
        HostBridge.videoFailCallback();
        HostBridge.InternetFalseCallback();
        HostBridge.InternetTrueCallback();
        HostBridge.SignInSuccessfully();
        HostBridge.SignOutSuccessfully();
        frames(1);
        expect("MoreAppPath", Harness.state("MoreAppPath"), "/sdcard/more.png");
        expect("MoreAppImgPath", Harness.state("MoreAppImgPath"), "a.png,b.png");
        expect("MoreAppImgUrl", Harness.state("MoreAppImgUrl"), "http://u1");
        expect("MoreAppBTNImgPath", Harness.state("MoreAppBTNImgPath"), "btn.png");
        expect("MoreAppBTNImgUrl", Harness.state("MoreAppBTNImgUrl"), "");
        expect("MoreAppExtras", Harness.state("MoreAppExtras"), "7,8");
        expect("rates after two extras", Harness.state("rates"), "7,8,3");
        expect("isMoreAppShowFromService", Harness.state("isMoreAppShowFromService"), "true");
        expect("isshowFullAd", Harness.state("isshowFullAdAtLevelScreenFromService"), "true");
        expect("FullAdClosed", Harness.state("FullAdClosed"), "true");
        expect("video fail log", Harness.state("log=Reward Video Fail Callback"), "true");
        expect("internet false log", Harness.state("log=Internet False Callback"), "true");
        expect("internet true log", Harness.state("log=Internet True Callback"), "true");

        HostBridge.PauseView();
        frames(1);
        expect("paused", Harness.state("paused"), "true");
        HostBridge.ResumeView();
        frames(1);
        expect("resumed", Harness.state("paused"), "false");

        HostBridge.ScaleMyView("84");
        frames(1);
        expect("ScalePixels", Harness.state("ScalePixels"), "85");
        expect("squeezed", Harness.state("sceneScaleY"), "0.85");
        expect("anchor at the bottom edge", Harness.state("sceneAnchorY"), "0");
        expect("Scale_Ratio", Harness.state("float=Scale_Ratio"), "0.85");
        expect("scale log", Harness.state("log=84 View Scale"), "true");
        expect("no taskbar call with a scene", Record.take(), Arrays.asList());
    }

    private static void exportedNames() throws Exception {
        // The default bridge class resolves its natives by their exported names.
        Class<?> c = Class.forName(System.getProperty("bridge.class"));
        Object bridge = c.getDeclaredConstructor().newInstance();
        c.getMethod("getReward", int.class).invoke(bridge, 9);
        c.getMethod("getMoreAppExtras", int[].class).invoke(bridge, (Object) new int[] {1, 2, 3, 4});
        c.getMethod("ScaleMyView", String.class).invoke(bridge, " 120px");
        c.getMethod("isMoreAppShowFromService", boolean.class).invoke(null, false);
        frames(1);
        expect("exported getReward", Harness.state("log=Reward getReward : 9"), "true");
        expect("exported extras", Harness.state("rates"), "1,2,3");
        expect("exported ScaleMyView", Harness.state("ScalePixels"), "121");
        expect("exported flag", Harness.state("isMoreAppShowFromService"), "false");
    }

    private static void withoutScene(String dir) {
        Harness.start(dir, false);
        HostBridge.ScaleMyView("84");
        frames(1);
        expect("no scene: taskbar call", Record.take(), Arrays.asList("HostBridge.taskbarRemoveCallback"));
        expect("no scene: ScalePixels", Harness.state("ScalePixels"), "85");
        expect("no scene: log", Harness.state("log=84 View Scale"), "true");
    }

    private static void fromAnotherThread(String dir) throws InterruptedException {
        Harness.start(dir, true);
        final int n = 2000;
        Thread t = new Thread(() -> {
            for (int i = 0; i < n; ++i) {
                HostBridge.getMoreAppExtras(new int[] {i, i + 1, i + 2});
                HostBridge.getMorePath("p" + i);
                HostBridge.getMoreAppImgPath(new String[] {"x" + i}, new String[] {"y" + i});
            }
        });
        t.start();
        while (t.isAlive()) frames(1);
        t.join();
        frames(1);
        expect("thread: last extras", Harness.state("MoreAppExtras"), (n - 1) + "," + n + "," + (n + 1));
        expect("thread: last path", Harness.state("MoreAppPath"), "p" + (n - 1));
        expect("thread: last images", Harness.state("MoreAppImgPath"), "x" + (n - 1));
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        String dir = args[1];
        java.nio.file.Files.deleteIfExists(java.nio.file.Paths.get(dir, "store"));
        Harness.start(dir, true);
        Record.take();
        facadeCalls();
        registeredCallbacks();
        exportedNames();
        withoutScene(dir);
        fromAnotherThread(dir);
        Harness.stop();

        if (!failures.isEmpty()) {
            for (String f : failures) System.out.println("FAIL " + f);
            System.out.println(failures.size() + " of " + checks + " checks failed");
            System.exit(1);
        }
        System.out.println("jvm bridge: " + checks + " checks passed");
    }
}
