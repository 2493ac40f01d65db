package ostrakon;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.Set;
import java.util.TreeSet;
import java.util.jar.Attributes;
import java.util.jar.JarEntry;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.jar.JarFile;
import java.util.stream.Collectors;
import org.junit.jupiter.api.Test;

/**
 * ostrakon.jar's manifest, and the sources and Javadoc jars the build makes
 * beside it, found through the system property ostrakon.test.jar.
 */
class CompanionJarsTest {
    private final Path hostJar = Paths.get(System.getProperty("ostrakon.test.jar"));

    @Test
    void theManifestNamesTheModuleAndTheVersion() throws IOException {
        try (JarFile jar = new JarFile(hostJar.toFile())) {
            Attributes main = jar.getManifest().getMainAttributes();
            assertEquals("ostrakon", main.getValue("Automatic-Module-Name"));
            assertEquals(System.getProperty("ostrakon.test.version"), main.getValue("Implementation-Version"));
            assertEquals("ostrakon.cli.ReckonerCli", main.getValue("Main-Class"));
        }
    }

    @Test
    void theSourcesJarHoldsEverySourceOfThePublicApi() throws IOException {
        try (JarFile jar = new JarFile(beside("ostrakon-sources.jar"))) {
            for (String type : new String[] {"Reckoner", "Operation", "Answer", "RejectedRequestException"}) {
                assertNotNull(jar.getEntry("ostrakon/" + type + ".java"), type);
            }
            assertNotNull(jar.getEntry("ostrakon/package-info.java"));
        }
    }

    /** An IDE finds the source of each class at the class's own place, those for a later release too. */
    @Test
    void theSourcesJarHoldsTheSourceOfEveryClassAtItsPlace() throws IOException {
        try (JarFile classes = new JarFile(hostJar.toString());
                JarFile sources = new JarFile(beside("ostrakon-sources.jar"))) {
            Set<String> missing = classes.stream().map(JarEntry::getName)
                    .filter(name -> name.endsWith(".class") && !name.contains("$"))
                    .map(name -> name.substring(0, name.length() - ".class".length()) + ".java")
                    .filter(source -> sources.getEntry(source) == null)
                    .collect(Collectors.toCollection(TreeSet::new));
            assertEquals(new TreeSet<String>(), missing);
        }
    }

    @Test
    void theJavadocJarHoldsThePackageOverviewWithItsExample() throws IOException {
        try (JarFile jar = new JarFile(beside("ostrakon-javadoc.jar"))) {
            assertNotNull(jar.getEntry("ostrakon/Reckoner.html"));
            assertNotNull(jar.getEntry("ostrakon/RejectedRequestException.html"));
            String overview = text(jar, "ostrakon/package-summary.html");
            assertTrue(overview.contains("reckoner.compute(12, Operation.ADD, 30)"), "no example in the overview");
            assertTrue(overview.contains("catch (RejectedRequestException e)"), "no rejection in the overview");
        }
    }

    @Test
    void theJavadocShowsTheLibrarysApiAlone() throws IOException {
        try (JarFile jar = new JarFile(beside("ostrakon-javadoc.jar"))) {
            Set<String> pages = jar.stream().map(JarEntry::getName)
                    .filter(name -> name.matches("ostrakon/.*[A-Z][A-Za-z]*\\.html"))
                    .collect(Collectors.toCollection(TreeSet::new));
            assertEquals(new TreeSet<>(Arrays.asList("ostrakon/Answer.html", "ostrakon/LibraryPlatforms.html",
                    "ostrakon/Operation.html", "ostrakon/Reckoner.html", "ostrakon/RejectedRequestException.html")),
                    pages);
        }
    }

    /**
     * The overview names every platform a library is made for, as the jar's
     * folders name them, and no other.
     */
    @Test
    void theOverviewNamesEveryPlatformOfTheJar() throws IOException {
        try (JarFile jar = new JarFile(beside("ostrakon-javadoc.jar"))) {
            Matcher named = Pattern.compile("<code>([a-z]+-[a-z0-9_]+)</code>")
                    .matcher(text(jar, "ostrakon/package-summary.html"));
            Set<String> platforms = new TreeSet<>();
            while (named.find()) {
                platforms.add(named.group(1));
            }
            assertEquals(new TreeSet<>(Platforms.all()), platforms);
        }
    }

    private String beside(String name) {
        return hostJar.resolveSibling(name).toString();
    }

    private static String text(JarFile jar, String name) throws IOException {
        try (InputStream in = jar.getInputStream(jar.getEntry(name))) {
            StringBuilder text = new StringBuilder();
            byte[] chunk = new byte[8192];
            for (int n = in.read(chunk); n >= 0; n = in.read(chunk)) {
                text.append(new String(chunk, 0, n, StandardCharsets.UTF_8));
            }
            return text.toString();
        }
    }
}
