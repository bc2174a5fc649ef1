package jvmtest;

// Stands in for the advert activity.
public final class AdvertActivity {
    public static void showInterstitialAd() { Record.add("AdvertActivity.showInterstitialAd"); }
    public static void showVideoAd() { Record.add("AdvertActivity.showVideoAd"); }
    public static void showRectAd() { Record.add("AdvertActivity.showRectAd"); }
    // Throws: the game must clear the exception and go on.
    public static void hideRectAd() {
        Record.add("AdvertActivity.hideRectAd");
        throw new IllegalStateException("no rectangle advert");
    }
    public static void isInternetAvailable() { Record.add("AdvertActivity.isInternetAvailable"); }
}
