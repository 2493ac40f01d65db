/**
 * Prints, in nanoseconds, how long the host class's initialisation takes in
 * this fresh JVM: the library's load from the jar, the first call's cost.
 */
public final class FirstCallProbe {
    private FirstCallProbe() {}

    public static void main(String[] args) throws ClassNotFoundException {
        long start = System.nanoTime();
        Class.forName("ostrakon.Reckoner");
        long end = System.nanoTime();
        System.out.println(end - start);
    }
}
