package jvmtest;

// Stands in for the main activity. "adshow" is left out on purpose: a missing method.
public final class MainActivity {
    public static void mainScreenTrue() { Record.add("MainActivity.mainScreenTrue"); }
    public static void mainScreenFalse() { Record.add("MainActivity.mainScreenFalse"); }
    public static void hideMore() { Record.add("MainActivity.hideMore"); }
    public static void showMore() { Record.add("MainActivity.showMore"); }
    public static void MoreAppBTNOnClickListenerF() { Record.add("MainActivity.MoreAppBTNOnClickListenerF"); }
    public static void getInstance() { Record.add("MainActivity.getInstance"); }
    public static void adhide() { Record.add("MainActivity.adhide"); }
    public static void signin() { Record.add("MainActivity.signin"); }
    public static void signout() { Record.add("MainActivity.signout"); }
    public static boolean CheckInstalledAppVersion() {
        Record.add("MainActivity.CheckInstalledAppVersion");
        return true;
    }
    public static void submitScore(String board, int score) { Record.add("MainActivity.submitScore " + board + " " + score); }
    public static void showLeaderboard(String board) { Record.add("MainActivity.showLeaderboard " + board); }
    // Same name, other signature: must not be taken for "()V".
    public static void hideMore(int unused) { Record.add("MainActivity.hideMore(int)"); }
}
