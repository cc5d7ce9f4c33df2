package org.gamehost.cpp;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** Test host activity: every static method the game calls records its name and arguments. */
public class AppActivity {
    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    public static String language = "zh-Hant-CN";

    public static void alertGet(String text) { calls.add("alertGet(" + text + ")"); }

    public static String getLanguare() {
        calls.add("getLanguare()");
        return language;
    }

    public static void userBillingJD(String code) {
        calls.add("userBillingJD(" + code + ")");
        if (code.equals("throw")) throw new IllegalStateException("test host: purchase service failed");
    }
    public static void ShowInterstitial() { calls.add("ShowInterstitial()"); }
    public static void LoadInterstitial() { calls.add("LoadInterstitial()"); }
    public static void showBannerAd() { calls.add("showBannerAd()"); }
    public static void hideBannerAd() { calls.add("hideBannerAd()"); }

    public static void setAdTriangle(boolean show, float scale) {
        calls.add("setAdTriangle(" + show + "," + scale + ")");
    }

    public static void showBigPic() { calls.add("showBigPic()"); }
    public static void rateWithTip() { calls.add("rateWithTip()"); }
    public static void exitGame() { calls.add("exitGame()"); }

    public static native void rateWithTip3();
    public static native void closeGameEndFrame();
    public static native void orderSuccess(String code);
}
