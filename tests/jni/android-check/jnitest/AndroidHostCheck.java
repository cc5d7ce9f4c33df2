package jnitest;

import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.TreeSet;
import org.gamehost.cpp.AppActivity;
import org.gamehost.cpp.HostServices;

/**
 * Holds the Android host's AppActivity (host/android) to the library: its native methods are exactly
 * the device library's exports, and every host method the game looks up is found there and reaches the
 * studio's services. Usage: AndroidHostCheck <probe library> <device library> <store directory>
 */
public final class AndroidHostCheck {
    private static final String PREFIX = "Java_org_gamehost_cpp_AppActivity_";
    private static final List<String> failures = new ArrayList<>();
    private static final List<String> served = new ArrayList<>();

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.err.println("usage: AndroidHostCheck <probe library> <device library> <store directory>");
            System.exit(2);
        }
        nativesMatchExports(args[1]);
        System.load(args[0]);
        Files.createDirectories(Path.of(args[2]));
        GameProbe.reset(Files.createTempDirectory(Path.of(args[2]), "android").resolve("store.db").toString());
        withoutServices();
        AppActivity.attach(new Recording());
        everyLookupReachesTheServices();
        everyNativeIsBound();
        if (!failures.isEmpty()) {
            failures.forEach(f -> System.err.println("FAIL: " + f));
            System.exit(1);
        }
        System.out.println("android host check: all checks passed");
    }

    private static void nativesMatchExports(String library) throws Exception {
        TreeSet<String> declared = new TreeSet<>();
        for (Method m : AppActivity.class.getDeclaredMethods()) {
            if (Modifier.isNative(m.getModifiers())) {
                check(Modifier.isStatic(m.getModifiers()) && Modifier.isPublic(m.getModifiers()),
                      m.getName() + " is public static");
                declared.add(m.getName().replace("_", "_1"));
            }
        }
        TreeSet<String> exported = new TreeSet<>();
        boolean onLoad = false;
        boolean main = false;
        Process nm = new ProcessBuilder("nm", "-D", "--defined-only", library).redirectErrorStream(true).start();
        try (BufferedReader out =
                 new BufferedReader(new InputStreamReader(nm.getInputStream(), StandardCharsets.UTF_8))) {
            for (String line; (line = out.readLine()) != null;) {
                String[] parts = line.trim().split("\\s+");
                String symbol = parts[parts.length - 1];
                if (symbol.startsWith(PREFIX)) exported.add(symbol.substring(PREFIX.length()));
                onLoad |= symbol.equals("JNI_OnLoad");
                main |= symbol.equals("SDL_main");
            }
        }
        check(nm.waitFor() == 0, "nm reads " + library);
        check(onLoad, "the device library exports JNI_OnLoad");
        check(main, "the device library exports SDL_main, which SDL's activity runs");
        check(!declared.isEmpty() && declared.equals(exported),
              "native methods " + declared + " are the library's exports " + exported);
    }

    private static void withoutServices() {
        GameProbe.takeLog();
        check(GameProbe.getLanguage().equals("zh"), "without services the language is zh");
        GameProbe.call("showBannerAd");
        List<String> log = List.of(GameProbe.takeLog());
        check(log.contains("showBannerAd此函数存在"), "the method is there even without services: " + log);
    }

    private static void everyLookupReachesTheServices() {
        String[][] noArgument = {
            {"showInterstitial", "showInterstitial"}, {"showInterAd", "showInterstitial"},
            {"loadInterAd", "loadInterstitial"},      {"showBannerAd", "showBanner"},
            {"hideBannerAd", "hideBanner"},           {"showBigPic", "showLaunchPicture"},
            {"askChatForGame", "askForRating"},       {"goEndGame", "showExitDialog"},
        };
        for (String[] op : noArgument) {
            served.clear();
            GameProbe.call(op[0]);
            check(served.equals(List.of(op[1])), op[0] + " reaches " + op[1] + ", got " + served);
        }
        served.clear();
        GameProbe.alert("恭喜你获得10金币");
        GameProbe.orderWithId("005");
        GameProbe.setAdTriangle(true, 1.0f);
        String language = GameProbe.getLanguage();
        check(served.equals(List.of("alert(恭喜你获得10金币)", "purchase(005)", "setAdTriangle(true,1.0)",
                                    "language()")),
              "operations with arguments reach the services: " + served);
        check(language.equals("zh-Hant-CN"), "the services' language reaches the game: " + language);
        for (String line : GameProbe.takeLog()) check(!line.contains("不存在"), "no lookup fails: " + line);
    }

    // Each native runs; the reports take effect on the game thread in the next frame.
    private static void everyNativeIsBound() throws Exception {
        for (Method m : AppActivity.class.getDeclaredMethods()) {
            if (!Modifier.isNative(m.getModifiers())) continue;
            Object[] arguments = new Object[m.getParameterCount()];
            for (int i = 0; i < arguments.length; ++i) arguments[i] = "005";
            try {
                m.invoke(null, arguments);
            } catch (java.lang.reflect.InvocationTargetException e) {
                failures.add(m.getName() + " is bound: " + e.getCause());
            }
        }
        GameProbe.tick(1);
        check(GameProbe.backKeyArms() == 1, "closeGameEndFrame arrived");
        check(GameProbe.purchasesCredited() == 1, "orderSuccess arrived");
        check(GameProbe.storedBool("qk_trelm_rate"), "rateWithTip3 arrived");
    }

    private static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private static final class Recording implements HostServices {
        @Override public void alert(String text) { served.add("alert(" + text + ")"); }
        @Override public String language() { served.add("language()"); return "zh-Hant-CN"; }
        @Override public void purchase(String productCode) { served.add("purchase(" + productCode + ")"); }
        @Override public void showInterstitial() { served.add("showInterstitial"); }
        @Override public void loadInterstitial() { served.add("loadInterstitial"); }
        @Override public void showBanner() { served.add("showBanner"); }
        @Override public void hideBanner() { served.add("hideBanner"); }
        @Override public void setAdTriangle(boolean show, float scale) {
            served.add("setAdTriangle(" + show + "," + scale + ")");
        }
        @Override public void showLaunchPicture() { served.add("showLaunchPicture"); }
        @Override public void askForRating() { served.add("askForRating"); }
        @Override public void showExitDialog() { served.add("showExitDialog"); }
    }
}
