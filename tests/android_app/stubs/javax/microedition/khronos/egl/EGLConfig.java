package javax.microedition.khronos.egl;

/** Test stand-in: the EGL configuration of a new surface. */
public abstract class EGLConfig {
}
