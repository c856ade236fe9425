package android.os;

/** Test stand-in: the saved state an activity is created with (the game keeps none). */
public final class Bundle {
}
