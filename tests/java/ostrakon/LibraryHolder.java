package ostrakon;

import java.io.IOException;

/**
 * A JVM that loads the library from the jar, answers one request, says so on
 * standard output and then waits until its standard input ends: a host that
 * is still running, for the tests of the copies it leaves.
 */
final class LibraryHolder {
    private LibraryHolder() {}

    public static void main(String[] args) throws IOException {
        System.out.println(new Reckoner().reckonerXmlInterface(Documents.request("12", "+", "30")));
        System.out.flush();
        while (System.in.read() >= 0) {
            continue;
        }
    }
}
