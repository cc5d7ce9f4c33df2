package jnitest;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.gamehost.cpp.AppActivity;

/**
 * Loads the game library into this virtual machine and drives the host bridge through it, with either
 * the recording host ("host") or the host without methods ("bare") on the class path.
 * Usage: BridgeDriver <library> host|bare <store directory>
 */
public final class BridgeDriver {
    private static final List<String> failures = new ArrayList<>();
    private static String storeDir;
    private static int storeCount;

    /** One outbound operation: its name for GameProbe.call, the host call and log lines it must produce. */
    private record Outbound(String operation, String hostCall, String go, String found, String missing,
                            String done) {}

    private static final Outbound[] NO_ARGUMENT_OPERATIONS = {
        new Outbound("showInterstitial", "ShowInterstitial()", "ShowInterstitial is go",
                     "ShowInterstitial此函数存在", "ShowInterstitial此函数不存在", "ShowInterstitial-java函数执行完毕"),
        new Outbound("showInterAd", "ShowInterstitial()", "ShowInterAd will go", "ShowInterstitial此函数存在",
                     "ShowInterstitial此函数不存在", "ShowInterstitial-java函数执行完毕"),
        new Outbound("loadInterAd", "LoadInterstitial()", "loadInterAd will go", "LoadInterstitial此函数存在",
                     "LoadInterstitial此函数不存在", "LoadInterstitial-java函数执行完毕"),
        new Outbound("showBannerAd", "showBannerAd()", "showBannerAd will go", "showBannerAd此函数存在",
                     "showBannerAd此函数不存在", "showBannerAd-java函数执行完毕"),
        new Outbound("hideBannerAd", "hideBannerAd()", "hideBannerAd will go", "hideBannerAd此函数存在",
                     "hideBannerAd此函数不存在", "hideBannerAd-java函数执行完毕"),
        new Outbound("askChatForGame", "rateWithTip()", "askChatForGame is go", "alert此函数存在",
                     "alert此函数不存在", "alert-java函数执行完毕"),
        new Outbound("goEndGame", "exitGame()", "goEndGame is go", "exitGame此函数存在", "exitGame此函数不存在",
                     "exitGame-java函数执行完毕"),
    };

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.err.println("usage: BridgeDriver <library> host|bare <store directory>");
            System.exit(2);
        }
        System.load(args[0]);
        // A fresh directory per run, so no stored flag survives from an earlier run.
        java.nio.file.Path base = java.nio.file.Path.of(args[2]);
        java.nio.file.Files.createDirectories(base);
        storeDir = java.nio.file.Files.createTempDirectory(base, "run").toString();
        boolean hasHost = args[1].equals("host");

        outboundOperations(hasHost);
        language(hasHost);
        ratingReport(hasHost);
        interstitialPacing(hasHost);
        exitDialogClosed();
        purchaseReportedFromAnotherThread();

        if (!failures.isEmpty()) {
            failures.forEach(f -> System.err.println("FAIL: " + f));
            System.exit(1);
        }
        System.out.println("bridge driver (" + args[1] + "): all checks passed");
    }

    private static void fresh() {
        GameProbe.reset(storeDir + "/store" + (storeCount++) + ".db");
        AppActivity.calls.clear();
    }

    private static void outboundOperations(boolean hasHost) {
        for (Outbound op : NO_ARGUMENT_OPERATIONS) {
            fresh();
            GameProbe.call(op.operation);
            expectCalls(op.operation, hasHost ? List.of(op.hostCall) : List.of());
            expectLog(op.operation, op.go, hasHost ? op.found : op.missing, op.done);
        }

        fresh();
        GameProbe.alert("恭喜你获得10金币 \uD83C\uDFC6");
        expectCalls("Alert", hasHost ? List.of("alertGet(恭喜你获得10金币 \uD83C\uDFC6)") : List.of());
        expectLog("Alert", hasHost ? "jni:openUrl此函数存在" : "jni:openUrl此函数不存在", "jni-java函数执行完毕");

        fresh();
        GameProbe.alertFromNativeThread("native");
        expectCalls("Alert from a native thread", hasHost ? List.of("alertGet(native)") : List.of());
        expectLog("Alert from a native thread", hasHost ? "jni:openUrl此函数存在" : "jni:openUrl此函数不存在",
                  "jni-java函数执行完毕");

        fresh();
        GameProbe.orderWithId("005");
        expectCalls("orderWithId", hasHost ? List.of("userBillingJD(005)") : List.of());
        expectLog("orderWithId", hasHost ? "jni:payCode此函数存在" : "jni:payCode此函数不存在", "jni-java函数执行完毕");

        if (hasHost) {
            // A host method that throws: the error is cleared and logged, the next call works normally
            // (with -Xcheck:jni a pending error would be reported on that next call).
            fresh();
            GameProbe.orderWithId("throw");
            GameProbe.call("hideBannerAd");
            expectCalls("throwing host method", List.of("userBillingJD(throw)", "hideBannerAd()"));
            expectLog("throwing host method", "jni: host method userBillingJD threw; ignored", "jni:payCode此函数存在",
                      "jni-java函数执行完毕", "hideBannerAd will go", "hideBannerAd此函数存在",
                      "hideBannerAd-java函数执行完毕");
        }

        fresh();
        GameProbe.setAdTriangle(true, 1.0f);
        GameProbe.setAdTriangle(false, 0.5f);
        expectCalls("setAdTriangle",
                    hasHost ? List.of("setAdTriangle(true,1.0)", "setAdTriangle(false,0.5)") : List.of());
        String middle = hasHost ? "setAdTriangle此函数存在" : "setAdTriangle此函数不存在";
        expectLog("setAdTriangle", "setAdTriangle will go", middle, "setAdTriangle-java函数执行完毕",
                  "setAdTriangle will go", middle, "setAdTriangle-java函数执行完毕");

        fresh();
        GameProbe.call("showBigPic");
        expectCalls("showBigPic", hasHost ? List.of("showBigPic()") : List.of());
        if (hasHost) {
            expectLog("showBigPic", "showBigPic执行完毕");
        } else {
            expectLog("showBigPic");
        }
    }

    private static void language(boolean hasHost) {
        fresh();
        check(GameProbe.phoneLanguage().equals("zh"), "phone language before asking the host is zh");
        String answer = GameProbe.getLanguage();
        if (hasHost) {
            check(answer.equals("zh-Hant-CN"), "getLanguage answers the host's code unchanged, got " + answer);
            check(GameProbe.phoneLanguage().equals("zh-Hant-CN"), "the host's code is stored unchanged");
            check(GameProbe.languageXml().equals("local/zh_tw-new.xml"), "zh-Hant-CN reads the traditional file");
            expectCalls("getLanguage", List.of("getLanguare()"));
            expectLog("getLanguage", "getLanguare此函数存在", "get getLanguare is zh-Hant-CN",
                      "getLanguare-java函数执行完毕");
        } else {
            check(answer.equals("zh"), "getLanguage keeps zh without a host method, got " + answer);
            check(GameProbe.phoneLanguage().equals("zh"), "stored language stays zh");
            expectLog("getLanguage", "getLanguare此函数不存在", "getLanguare-java函数执行完毕");
        }
    }

    private static void ratingReport(boolean hasHost) {
        fresh();
        AppActivity.rateWithTip3();
        check(!GameProbe.storedBool("qk_trelm_rate"), "the rating report waits for the game thread");
        GameProbe.tick(1);
        check(GameProbe.storedBool("qk_trelm_rate"), "the rating report stores qk_trelm_rate");
        GameProbe.tick(29);
        check(GameProbe.coinsGranted() == 0, "no coins before 1 s of game time");
        GameProbe.tick(32);
        check(GameProbe.coinsGranted() == 10, "10 coins after 1 s, got " + GameProbe.coinsGranted());
        List<String> log = Arrays.asList(GameProbe.takeLog());
        check(log.contains("AndroidrateWithTip start") && log.contains("AndroidrateWithTip end"),
              "rating report log: " + log);
        check(log.contains(hasHost ? "jni:openUrl此函数存在" : "jni:openUrl此函数不存在"), "reward alert: " + log);
        expectCalls("reward alert", hasHost ? List.of("alertGet(恭喜你获得10金币)") : List.of());

        // A report from a player who had rated before grants the reward again.
        AppActivity.rateWithTip3();
        GameProbe.tick(62);
        check(GameProbe.coinsGranted() == 20, "second report grants again, got " + GameProbe.coinsGranted());
    }

    private static void interstitialPacing(boolean hasHost) {
        fresh();
        for (int game = 0; game < 2; ++game) GameProbe.showInterstitialWithTimes();
        expectCalls("second game, not rated", hasHost ? List.of("rateWithTip()") : List.of());
        AppActivity.rateWithTip3();
        GameProbe.tick(1);
        for (int game = 0; game < 2; ++game) GameProbe.showInterstitialWithTimes();
        expectCalls("second game after rating", hasHost ? List.of("ShowInterstitial()") : List.of());
    }

    private static void exitDialogClosed() {
        fresh();
        AppActivity.closeGameEndFrame();
        check(GameProbe.backKeyArms() == 0, "the exit-dialog report waits for the game thread");
        GameProbe.tick(1);
        check(GameProbe.backKeyArms() == 1, "closeGameEndFrame arms the back key once");
        expectLog("closeGameEndFrame", "closeGameEndFrame start", "closeGameEndFrame end");
    }

    private static void purchaseReportedFromAnotherThread() throws InterruptedException {
        fresh();
        // The host reports purchases from its UI thread, not the game's.
        Thread ui = new Thread(() -> AppActivity.orderSuccess("005"), "host-ui");
        ui.start();
        ui.join();
        check(GameProbe.purchasesCredited() == 0, "the purchase report waits for the game thread");
        GameProbe.tick(1);
        check(GameProbe.purchasesCredited() == 1, "orderSuccess credits the pending product once");
        GameProbe.tick(5);
        check(GameProbe.purchasesCredited() == 1, "and only once");
    }

    private static void expectCalls(String what, List<String> expected) {
        List<String> actual;
        synchronized (AppActivity.calls) {
            actual = new ArrayList<>(AppActivity.calls);
            AppActivity.calls.clear();
        }
        check(actual.equals(expected), what + ": host calls " + actual + ", expected " + expected);
    }

    private static void expectLog(String what, String... expected) {
        List<String> actual = Arrays.asList(GameProbe.takeLog());
        check(actual.equals(Arrays.asList(expected)),
              what + ": log " + actual + ", expected " + Arrays.asList(expected));
    }

    private static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }
}
