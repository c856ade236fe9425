package javax.microedition.khronos.opengles;

/** Test stand-in: the GL handle a renderer is given (the game draws through its own library). */
public interface GL10 {
}
