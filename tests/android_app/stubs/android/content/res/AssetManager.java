package android.content.res;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.util.Arrays;

/**
 * Test stand-in for the app's packaged assets: the files of one folder, read
 * by the same relative names an app uses ("sounds/button_click.mp3").
 * Only the constructor and folderForTests() are the tests' own; the rest has
 * Android's signatures.
 */
public final class AssetManager {
    public static final int ACCESS_UNKNOWN = 0;
    public static final int ACCESS_RANDOM = 1;
    public static final int ACCESS_STREAMING = 2;
    public static final int ACCESS_BUFFER = 3;

    private final String folder;

    /** The assets are the files under folder. */
    public AssetManager(String folder) {
        if (folder == null) throw new NullPointerException("folder");
        this.folder = folder;
    }

    /** The folder these assets are read from. */
    public String folderForTests() {
        return folder;
    }

    public final InputStream open(String fileName) throws IOException {
        return open(fileName, ACCESS_STREAMING);
    }

    public final InputStream open(String fileName, int accessMode) throws IOException {
        return new FileInputStream(file(fileName));
    }

    public final AssetFileDescriptor openFd(String fileName) throws IOException {
        return new AssetFileDescriptor(file(fileName), fileName);
    }

    /** The names in a folder of the assets, sorted; none for a file or a missing folder. */
    public final String[] list(String path) throws IOException {
        File dir = path.isEmpty() ? new File(folder) : resolve(path);
        String[] names = dir.list();
        if (names == null) return new String[0];
        Arrays.sort(names);
        return names;
    }

    private File file(String fileName) throws FileNotFoundException {
        File f = resolve(fileName);
        if (!f.isFile()) throw new FileNotFoundException(fileName);
        return f;
    }

    // Asset names are relative and stay inside the assets, as in an APK.
    private File resolve(String name) throws FileNotFoundException {
        if (name == null) throw new NullPointerException("fileName");
        if (name.startsWith("/") || Arrays.asList(name.split("/")).contains("..")) {
            throw new FileNotFoundException(name);
        }
        return new File(folder, name);
    }
}
