// Prints the prefix tables that libphonenumber's Java jars carry (carrier
// names, geocoding descriptions) as tab-separated lines:
//   calling code, language, prefix (with the calling code), regions, file region, description
// "regions" are the regions of the valid numbers that begin with the prefix
// (comma-separated, empty when no valid number was found); "file region" is the
// region the data file stands for (the area code's region for the split
// North American files, else the calling code's main region).
// Usage: java PhoneData <jar> [regex of data file names, e.g. 7_(ru|en)]

import com.google.i18n.phonenumbers.PhoneNumberUtil;
import com.google.i18n.phonenumbers.Phonenumber.PhoneNumber;
import com.google.i18n.phonenumbers.prefixmapper.PhonePrefixMap;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.ObjectInputStream;
import java.io.PrintStream;
import java.util.Enumeration;
import java.util.List;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

public class PhoneData {
    private static final PhoneNumberUtil util = PhoneNumberUtil.getInstance();
    private static final Pattern DATA_FILE = Pattern.compile(".*/data/(\\d+)_(\\w+)");

    // Fills the rest of the number with one repeated digit or, when deep, with
    // a digit followed by another repeated one, over every length a number
    // may have, and collects the regions of the valid numbers.
    private static TreeSet<String> regionsOf(int cc, String national, boolean deep) {
        TreeSet<String> found = new TreeSet<>();
        for (int len = Math.max(national.length(), 4); len <= 17; ++len) {
            for (char a = '0'; a <= '9'; ++a) {
                for (char d = '0'; d <= '9'; ++d) {
                    if (!deep && d != a)
                        continue;
                    StringBuilder b = new StringBuilder(national);
                    if (b.length() < len)
                        b.append(a);
                    while (b.length() < len)
                        b.append(d);
                    PhoneNumber n = new PhoneNumber().setCountryCode(cc).setNationalNumber(
                        Long.parseLong(b.toString()));
                    if (util.isValidNumber(n))
                        found.add(util.getRegionCodeForNumber(n));
                }
            }
        }
        return found;
    }

    private static String regionsOfPrefix(int cc, String digits) {
        List<String> regions = util.getRegionCodesForCountryCode(cc);
        if (regions.size() == 1)
            return regions.get(0);
        String national = digits.substring(String.valueOf(cc).length());
        TreeSet<String> found = regionsOf(cc, national, false);
        if (found.isEmpty())
            found = regionsOf(cc, national, true);
        return String.join(",", found);
    }

    private static String fileRegion(int cc, String file) {
        if (cc == 1 && file.length() > 1)
            return regionsOfPrefix(cc, file);
        return util.getRegionCodeForCountryCode(cc);
    }

    public static void main(String[] args) throws Exception {
        if (args.length < 1) {
            System.err.println("usage: PhoneData <jar> [file-name-regex]");
            System.exit(2);
        }
        PrintStream out = new PrintStream(new FileOutputStream(FileDescriptor.out), false, "UTF-8");
        Pattern wanted = args.length > 1 ? Pattern.compile(args[1]) : null;
        int files = 0;
        try (ZipFile zip = new ZipFile(args[0])) {
            for (Enumeration<? extends ZipEntry> e = zip.entries(); e.hasMoreElements();) {
                ZipEntry entry = e.nextElement();
                Matcher m = DATA_FILE.matcher(entry.getName());
                if (!m.matches())
                    continue;
                String file = m.group(1);
                String lang = m.group(2);
                if (wanted != null && !wanted.matcher(file + "_" + lang).matches())
                    continue;
                int cc = file.startsWith("1") ? 1 : Integer.parseInt(file);
                PhonePrefixMap map = new PhonePrefixMap();
                try (ObjectInputStream in = new ObjectInputStream(zip.getInputStream(entry))) {
                    map.readExternal(in);
                }
                String ofFile = fileRegion(cc, file);
                // The map prints itself as "prefix|description" lines.
                for (String line : map.toString().split("\n")) {
                    if (line.isEmpty())
                        continue;
                    int bar = line.indexOf('|');
                    String prefix = line.substring(0, bar);
                    out.println(cc + "\t" + lang + "\t" + prefix + "\t" + regionsOfPrefix(cc, prefix)
                                + "\t" + ofFile + "\t" + line.substring(bar + 1));
                }
                ++files;
            }
        }
        out.flush();
        if (files == 0) {
            System.err.println("no data files found in " + args[0]);
            System.exit(1);
        }
    }
}
