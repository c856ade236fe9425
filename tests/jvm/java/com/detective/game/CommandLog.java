package com.detective.game;

import java.util.ArrayList;
import java.util.List;

/** What the test activity received through openURL, in order. */
public final class CommandLog {
    private static final List<String> received = new ArrayList<>();

    private CommandLog() {}

    public static synchronized void add(String text) {
        received.add(text);
    }

    public static synchronized List<String> all() {
        return new ArrayList<>(received);
    }

    public static synchronized int size() {
        return received.size();
    }
}
