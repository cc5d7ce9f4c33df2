package org.gamehost.cpp;

/**
 * What the studio's activity does for the game. The game asks through the static methods of
 * {@link AppActivity}, on its own thread; an implementation that touches views posts to the UI thread.
 * Reports back to the game go through the native methods of {@link AppActivity}.
 */
public interface HostServices {
    /** Shows the text to the player (a toast or a dialog); nothing comes back. */
    void alert(String text);

    /** The device language code, such as "zh", "en" or "zh-Hant-CN". */
    String language();

    /**
     * Starts the purchase of a product: "001" to "003" (coins) or "005" (the gift pack). On success
     * call {@link AppActivity#orderSuccess(String)} once.
     */
    void purchase(String productCode);

    void showInterstitial();

    void loadInterstitial();

    void showBanner();

    void hideBanner();

    /** Shows or hides the small floating ad element, at the given scale. */
    void setAdTriangle(boolean show, float scale);

    /** Shows the full-screen launch picture, once, before the first screen. */
    void showLaunchPicture();

    /** Asks the player to rate the game; when the player does, call {@link AppActivity#rateWithTip3()}. */
    void askForRating();

    /**
     * Shows the exit dialog; when it closes without leaving the game, call
     * {@link AppActivity#closeGameEndFrame()}.
     */
    void showExitDialog();
}
