package org.gamehost.cpp;

/**
 * The class the native library knows by name. The library calls its static methods (by name and JNI
 * signature; keep both as they are) and exports its native methods. The studio's activity attaches its
 * {@link HostServices} before the library starts the game, and reports results through the native
 * methods. Until services are attached every call does nothing and the language stays "zh".
 */
public final class AppActivity {
    /** The library built from this tree for each ABI, libtilefall.so, for the activity's library list. */
    public static final String LIBRARY = "tilefall";

    private static volatile HostServices services;

    private AppActivity() {}

    /** The activity's services; null detaches them (for example when the activity is destroyed). */
    public static void attach(HostServices host) {
        services = host;
    }

    // --- Called by the game, on its thread ---------------------------------------------------------

    public static void alertGet(String text) {
        HostServices s = services;
        if (s != null) s.alert(text);
    }

    public static String getLanguare() {
        HostServices s = services;
        String code = s == null ? null : s.language();
        return code == null ? "zh" : code;
    }

    public static void userBillingJD(String productCode) {
        HostServices s = services;
        if (s != null) s.purchase(productCode);
    }

    public static void ShowInterstitial() {
        HostServices s = services;
        if (s != null) s.showInterstitial();
    }

    public static void LoadInterstitial() {
        HostServices s = services;
        if (s != null) s.loadInterstitial();
    }

    public static void showBannerAd() {
        HostServices s = services;
        if (s != null) s.showBanner();
    }

    public static void hideBannerAd() {
        HostServices s = services;
        if (s != null) s.hideBanner();
    }

    public static void setAdTriangle(boolean show, float scale) {
        HostServices s = services;
        if (s != null) s.setAdTriangle(show, scale);
    }

    public static void showBigPic() {
        HostServices s = services;
        if (s != null) s.showLaunchPicture();
    }

    public static void rateWithTip() {
        HostServices s = services;
        if (s != null) s.askForRating();
    }

    public static void exitGame() {
        HostServices s = services;
        if (s != null) s.showExitDialog();
    }

    // --- Reports to the game ------------------------------------------------------------------------
    // These may be called on any thread; the game applies them on its thread in its next frame.

    /** The player rated the game: the game stores it and grants the rating reward. */
    public static native void rateWithTip3();

    /** The exit dialog closed and the player stays. */
    public static native void closeGameEndFrame();

    /** A purchase started by {@link HostServices#purchase(String)} succeeded. */
    public static native void orderSuccess(String productCode);
}
