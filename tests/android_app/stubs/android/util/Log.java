package android.util;

import java.util.ArrayList;
import java.util.List;

/** Test stand-in for the system log: lines go to stderr and are kept for the tests. */
public final class Log {
    private static final List<String> lines = new ArrayList<>();

    private Log() {}

    public static int d(String tag, String msg) {
        return write('D', tag, msg);
    }

    public static int i(String tag, String msg) {
        return write('I', tag, msg);
    }

    public static int w(String tag, String msg) {
        return write('W', tag, msg);
    }

    public static int e(String tag, String msg) {
        return write('E', tag, msg);
    }

    public static int e(String tag, String msg, Throwable tr) {
        return write('E', tag, msg + ": " + tr);
    }

    private static int write(char level, String tag, String msg) {
        String line = level + "/" + tag + ": " + msg;
        System.err.println(line);
        synchronized (lines) {
            lines.add(line);
        }
        return line.length();
    }

    /** Every line written so far, as "I/tag: message". */
    public static List<String> linesForTests() {
        synchronized (lines) {
            return new ArrayList<>(lines);
        }
    }
}
