package android.content;

import android.content.res.AssetManager;
import java.io.File;

/** Test stand-in: what the app asks of its context. */
public abstract class Context {
    public abstract File getFilesDir();

    public abstract AssetManager getAssets();
}
