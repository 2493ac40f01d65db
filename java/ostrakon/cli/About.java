package ostrakon.cli;

import java.io.IOException;
import java.net.JarURLConnection;
import java.net.URLConnection;
import java.util.jar.Attributes;

/** What {@code --version} prints: the version and the license, from the jar's manifest, which the build writes. */
final class About {
    static final String LICENSE_ATTRIBUTE = "Ostrakon-License";

    private About() {}

    static String text() {
        Attributes manifest;
        try {
            URLConnection connection = ReckonerCli.class.getResource("ReckonerCli.class").openConnection();
            if (!(connection instanceof JarURLConnection)) {
                throw new IllegalStateException("the calculator runs outside its jar, whose manifest names the version");
            }
            manifest = ((JarURLConnection) connection).getManifest().getMainAttributes();
        } catch (IOException e) {
            throw new IllegalStateException("the jar's manifest cannot be read: " + e.getMessage(), e);
        }
        return "ostrakon " + manifest.getValue(Attributes.Name.IMPLEMENTATION_VERSION) + "\n"
                + "License: " + manifest.getValue(LICENSE_ATTRIBUTE);
    }
}
