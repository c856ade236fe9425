package android.os;

/** Test stand-in: the process is not ended; the tests read that it was asked to be. */
public class Process {
    private static volatile int killed;

    public static final int myPid() {
        return 4242;
    }

    public static final void killProcess(int pid) {
        killed = pid;
    }

    /** The pid last asked to be killed; 0 for none. */
    public static int killedForTests() {
        return killed;
    }
}
