package ostrakon;

import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;

/**
 * A JVM that loads the library from the jar, answers one request and says
 * so on standard output, then waits until its standard input ends: a host
 * that is still running, for the tests of the copies it leaves. Given the
 * jar, it loads the library through two class loaders of its own instead,
 * as two applications of one server might, each answering once.
 */
final class LibraryHolder {
    private LibraryHolder() {}

    public static void main(String[] args) throws Exception {
        if (args.length == 0) {
            System.out.println(new Reckoner().reckonerXmlInterface(Documents.request("12", "+", "30")));
        } else {
            for (int i = 0; i < 2; i++) {
                System.out.println(answerThroughALoaderOfItsOwn(Path.of(args[0]).toUri().toURL()));
            }
        }
        System.out.flush();
        while (System.in.read() >= 0) {
            continue;
        }
    }

    private static String answerThroughALoaderOfItsOwn(URL jar) throws Exception {
        // Above the class path, so that the jar's classes come from this loader alone.
        ClassLoader loader = new URLClassLoader(new URL[] {jar}, ClassLoader.getPlatformClassLoader());
        Class<?> reckoner = Class.forName("ostrakon.Reckoner", true, loader);
        Object instance = reckoner.getConstructor().newInstance();
        return (String) reckoner.getMethod("reckonerXmlInterface", String.class)
                .invoke(instance, Documents.request("12", "+", "30"));
    }
}
