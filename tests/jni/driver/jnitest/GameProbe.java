package jnitest;

/** The game side as the driver sees it: bridge operations, the headless director, the store, the log. */
final class GameProbe {
    private GameProbe() {}

    /** Fresh game state: store at storePath, empty director queue, bridge statics at launch values. */
    static native void reset(String storePath);
    /** Log lines written since the last call. */
    static native String[] takeLog();
    /** Runs the director for this many 1/60 s frames. */
    static native void tick(int frames);

    static native void alert(String text);
    /** Alert from a native thread not yet attached to the machine. */
    static native void alertFromNativeThread(String text);
    static native String getLanguage();
    static native String phoneLanguage();
    static native String languageXml();
    static native void orderWithId(String code);
    static native void setAdTriangle(boolean show, float scale);
    /** Calls an outbound operation without arguments by its name. */
    static native void call(String operation);
    static native void showInterstitialWithTimes();

    static native boolean storedBool(String key);
    /** What reached the player record, the main menu and the shop through the bridge's links. */
    static native int coinsGranted();
    static native int backKeyArms();
    static native int purchasesCredited();
}
