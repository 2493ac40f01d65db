/** A program that prints what the calculator would and nothing more: the JVM's own start, for java -jar. */
public final class StartOnly {
    private StartOnly() {}

    public static void main(String[] args) {
        System.out.println("42");
    }
}
