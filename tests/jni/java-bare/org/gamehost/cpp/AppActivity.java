package org.gamehost.cpp;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * Test host activity that has none of the methods the game calls; setAdTriangle exists only with the
 * wrong parameter types, which must count as missing too.
 */
public class AppActivity {
    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    public static String language = "";

    public static void setAdTriangle(boolean show, double scale) { calls.add("setAdTriangle(wrong types)"); }

    public static native void rateWithTip3();
    public static native void closeGameEndFrame();
    public static native void orderSuccess(String code);
}
