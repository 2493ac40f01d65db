package ostrakon;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.security.MessageDigest;
import java.util.HexFormat;
import java.util.Properties;
import java.util.jar.JarFile;
import java.util.zip.ZipEntry;
import javax.xml.parsers.DocumentBuilderFactory;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import org.w3c.dom.Document;
import org.w3c.dom.Element;
import org.w3c.dom.Node;

/**
 * The release as a Maven repository folder, found through the properties
 * ostrakon.test.maven.repository and ostrakon.test.maven.coordinates: the
 * standard layout, a pom a public repository takes for a release, the jar's
 * own copy of it, the license in every jar, and checksums that hold.
 */
class MavenReleaseTest {
    private static final String VERSION = System.getProperty("ostrakon.test.version");
    private static final String GROUP = System.getProperty("ostrakon.test.maven.coordinates").split(":")[0];
    private static final String ARTIFACT = System.getProperty("ostrakon.test.maven.coordinates").split(":")[1];
    private static final Path FOLDER = Paths.get(System.getProperty("ostrakon.test.maven.repository"),
            GROUP.replace('.', '/'), ARTIFACT, VERSION);
    private static final String BASE = ARTIFACT + "-" + VERSION;

    @Test
    void thePomNamesTheCoordinatesAndAllARepositoryAsksOfARelease() throws Exception {
        Element pom = parse(Files.readAllBytes(FOLDER.resolve(BASE + ".pom")));
        assertAll(
                () -> assertEquals(GROUP, text(pom, "groupId")),
                () -> assertEquals(ARTIFACT, text(pom, "artifactId")),
                () -> assertEquals(VERSION, text(pom, "version")),
                () -> assertFalse(VERSION.endsWith("-SNAPSHOT"), VERSION),
                () -> assertEquals("jar", text(pom, "packaging")),
                () -> assertEquals(0, pom.getElementsByTagName("dependencies").getLength(), "the jar needs nothing"));
        for (String path : new String[] {"name", "description", "url", "licenses/license/name",
                "licenses/license/url", "developers/developer/name", "scm/connection",
                "scm/developerConnection", "scm/url"}) {
            assertFalse(text(pom, path).isBlank(), path);
        }
        assertTrue(text(pom, "licenses/license/name").contains("Apache"), text(pom, "licenses/license/name"));
    }

    @Test
    void theJarCarriesItsPomAndItsCoordinates() throws IOException {
        try (JarFile jar = new JarFile(FOLDER.resolve(BASE + ".jar").toFile())) {
            String described = "META-INF/maven/" + GROUP + "/" + ARTIFACT + "/";
            assertArrayEquals(Files.readAllBytes(FOLDER.resolve(BASE + ".pom")), bytes(jar, described + "pom.xml"));
            Properties properties = new Properties();
            properties.load(new ByteArrayInputStream(bytes(jar, described + "pom.properties")));
            assertAll(
                    () -> assertEquals(GROUP, properties.getProperty("groupId")),
                    () -> assertEquals(ARTIFACT, properties.getProperty("artifactId")),
                    () -> assertEquals(VERSION, properties.getProperty("version")),
                    () -> assertEquals(VERSION, jar.getManifest().getMainAttributes().getValue("Implementation-Version")));
        }
    }

    @ParameterizedTest
    @ValueSource(strings = {".jar", "-sources.jar", "-javadoc.jar"})
    void everyJarCarriesTheLicense(String suffix) throws IOException {
        byte[] license = Files.readAllBytes(Paths.get(System.getProperty("ostrakon.test.license")));
        try (JarFile jar = new JarFile(FOLDER.resolve(BASE + suffix).toFile())) {
            assertArrayEquals(license, bytes(jar, "META-INF/LICENSE"));
        }
    }

    /** Each file a repository serves, its checksums recomputed here. */
    @ParameterizedTest
    @ValueSource(strings = {".jar", "-sources.jar", "-javadoc.jar", ".pom"})
    void everyChecksumHolds(String suffix) throws Exception {
        byte[] artifact = Files.readAllBytes(FOLDER.resolve(BASE + suffix));
        String[][] algorithms = {{"MD5", "md5"}, {"SHA-1", "sha1"}, {"SHA-256", "sha256"}, {"SHA-512", "sha512"}};
        for (String[] algorithm : algorithms) {
            String expected = HexFormat.of().formatHex(MessageDigest.getInstance(algorithm[0]).digest(artifact));
            Path checksum = FOLDER.resolve(BASE + suffix + "." + algorithm[1]);
            assertEquals(expected, new String(Files.readAllBytes(checksum), StandardCharsets.US_ASCII).trim(),
                    checksum.toString());
        }
    }

    /** The release's jar is the build's, with every platform's library. */
    @Test
    void theReleasedJarIsTheBuildsJar() throws IOException {
        assertArrayEquals(Files.readAllBytes(Paths.get(System.getProperty("ostrakon.test.jar"))),
                Files.readAllBytes(FOLDER.resolve(BASE + ".jar")));
    }

    private static Element parse(byte[] xml) throws Exception {
        DocumentBuilderFactory factory = DocumentBuilderFactory.newInstance();
        factory.setNamespaceAware(true);
        Document document = factory.newDocumentBuilder().parse(new ByteArrayInputStream(xml));
        return document.getDocumentElement();
    }

    /** The text of the element a path of child names leads to from the root; "" when there is none. */
    private static String text(Element root, String path) {
        Element at = root;
        for (String name : path.split("/")) {
            Element next = null;
            for (Node child = at.getFirstChild(); child != null; child = child.getNextSibling()) {
                if (child instanceof Element && name.equals(child.getLocalName())) {
                    next = (Element) child;
                    break;
                }
            }
            if (next == null) {
                return "";
            }
            at = next;
        }
        return at.getTextContent().trim();
    }

    private static byte[] bytes(JarFile jar, String name) throws IOException {
        ZipEntry entry = jar.getEntry(name);
        assertNotNull(entry, name);
        try (InputStream in = jar.getInputStream(entry)) {
            return in.readAllBytes();
        }
    }
}
