package com.detective.game;

import java.util.ArrayList;
import java.util.List;

/** What the test activity was asked to play, in order ("playEffect NAME [loop] -> HANDLE", ...). */
public final class SoundLog {
    private static final List<String> calls = new ArrayList<>();

    private SoundLog() {}

    public static synchronized void add(String call) {
        calls.add(call);
    }

    public static synchronized List<String> all() {
        return new ArrayList<>(calls);
    }
}
