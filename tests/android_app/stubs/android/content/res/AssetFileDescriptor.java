package android.content.res;

import java.io.Closeable;
import java.io.File;
import java.io.FileDescriptor;
import java.io.IOException;
import java.io.RandomAccessFile;

/**
 * Test stand-in: an open asset file (the whole file, from offset 0), as
 * AssetManager.openFd gives it. nameForTests() and isClosedForTests() are the
 * tests' own.
 */
public class AssetFileDescriptor implements Closeable {
    private final RandomAccessFile file;
    private final String name;
    private final long length;
    private boolean closed;

    AssetFileDescriptor(File f, String name) throws IOException {
        this.file = new RandomAccessFile(f, "r");
        this.name = name;
        this.length = file.length();
    }

    public FileDescriptor getFileDescriptor() {
        try {
            return file.getFD();
        } catch (IOException e) {
            throw new IllegalStateException(e);
        }
    }

    public long getStartOffset() {
        return 0;
    }

    public long getLength() {
        return length;
    }

    public long getDeclaredLength() {
        return length;
    }

    @Override
    public synchronized void close() throws IOException {
        closed = true;
        file.close();
    }

    /** The asset name it was opened by. */
    public String nameForTests() {
        return name;
    }

    public synchronized boolean isClosedForTests() {
        return closed;
    }
}
