// Prints libphonenumber's time-zone map (geocoder.jar's timezones/data/map_data)
// as tab-separated lines: prefix with the calling code, then its IANA zones
// separated by "&".
// Usage: java -cp prefixmapper.jar:geocoder.jar:libphonenumber.jar:. TimeZones

import com.google.i18n.phonenumbers.prefixmapper.PrefixTimeZonesMap;
import java.io.InputStream;
import java.io.ObjectInputStream;

public class TimeZones {
    private static final String MAP = "/com/google/i18n/phonenumbers/timezones/data/map_data";

    public static void main(String[] args) throws Exception {
        InputStream in = PrefixTimeZonesMap.class.getResourceAsStream(MAP);
        if (in == null)
            throw new IllegalStateException(MAP + " is missing");
        PrefixTimeZonesMap map = new PrefixTimeZonesMap();
        map.readExternal(new ObjectInputStream(in));
        // toString() writes "prefix|zone&zone" a line.
        for (String line : map.toString().split("\n"))
            if (!line.isEmpty())
                System.out.println(line.replaceFirst("\\|", "\t"));
    }
}
