package jvmtest;

import java.util.ArrayList;
import java.util.List;

// What the stand-in Java classes received, in order.
public final class Record {
    private static final List<String> calls = new ArrayList<>();

    public static synchronized void add(String call) { calls.add(call); }

    public static synchronized List<String> take() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }
}
