// Prints the prefix tables that libphonenumber's Java jars carry (carrier
// names, geocoding descriptions) as tab-separated lines:
//   calling code, language, prefix (with the calling code), regions, file region, description
// "regions" are the regions of the valid numbers that begin with the prefix
// (comma-separated, empty when no valid number was found); "file region" is the
// region the data file stands for (the area code's region for the split
// North American files, else the calling code's main region).
// Usage: java PhoneData <jar> [regex of data file names, e.g. 7_(ru|en)]
//
// With --members instead of a jar it prints, for every region that shares its
// calling code with others and is not the code's main region, the digits after
// the code that may pick it out, and the regions of the valid numbers that
// begin with them (empty when none was found):
//   calling code, region, digits, regions, "landline" or "other"
// The digits come from the region's leading digits where they are a plain
// list ("658|876", "528[89]"), else from the fixed digits its landline
// numbers begin with ("1481" for Guernsey); a region with neither (Canada)
// has no line.

import com.google.i18n.phonenumbers.PhoneNumberUtil;
import com.google.i18n.phonenumbers.Phonemetadata.PhoneMetadata;
import com.google.i18n.phonenumbers.Phonenumber.PhoneNumber;
import java.lang.reflect.Method;
import java.util.ArrayList;
import com.google.i18n.phonenumbers.prefixmapper.PhonePrefixMap;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.ObjectInputStream;
import java.io.PrintStream;
import java.util.Enumeration;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

public class PhoneData {
    private static final PhoneNumberUtil util = PhoneNumberUtil.getInstance();
    private static final Pattern DATA_FILE = Pattern.compile(".*/data/(\\d+)_(\\w+)");

    // The regions of the valid numbers filled from the digits: the rest of the
    // number is one repeated digit or, when deep, a digit followed by another
    // repeated one, over every length a number may have.
    private static TreeSet<String> filled(int cc, String national, boolean deep) {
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
                    // Italy's and the Vatican's landlines keep their leading 0.
                    PhoneNumber n = new PhoneNumber().setCountryCode(cc).setNationalNumber(
                        Long.parseLong(b.toString())).setItalianLeadingZero(b.charAt(0) == '0');
                    if (util.isValidNumber(n))
                        found.add(util.getRegionCodeForNumber(n));
                }
            }
        }
        return found;
    }

    // The library's example numbers of every type for the calling code's
    // regions, as national numbers with the region they are valid for.
    private static final Map<Integer, Map<String, String>> examples = new HashMap<>();

    private static Map<String, String> examplesOf(int cc) {
        return examples.computeIfAbsent(cc, code -> {
            Map<String, String> out = new TreeMap<>();
            for (String region : util.getRegionCodesForCountryCode(code)) {
                for (PhoneNumberUtil.PhoneNumberType type : PhoneNumberUtil.PhoneNumberType.values()) {
                    PhoneNumber n = util.getExampleNumberForType(region, type);
                    if (n != null && util.isValidNumber(n))
                        out.put(util.getNationalSignificantNumber(n), util.getRegionCodeForNumber(n));
                }
            }
            return out;
        });
    }

    // The regions of the valid numbers that begin with the national digits:
    // those filling finds, shallow and, when that finds none, deep, and those
    // of the example numbers that begin with them. Filling misses narrow
    // patterns (Anguilla's landlines are 264 292 ..., 264 46[12] ...); the
    // examples confirm them.
    private static TreeSet<String> regionsOf(int cc, String national) {
        TreeSet<String> found = filled(cc, national, false);
        if (found.isEmpty())
            found = filled(cc, national, true);
        for (Map.Entry<String, String> e : examplesOf(cc).entrySet())
            if (e.getKey().startsWith(national))
                found.add(e.getValue());
        return found;
    }

    // Whether a landline number of the region may begin with the digits: the
    // landline pattern matches them or runs out of input while still matching.
    private static boolean landline(PhoneMetadata m, String national) {
        Matcher fixed = Pattern.compile(m.getFixedLine().getNationalNumberPattern()).matcher(national);
        return fixed.matches() || fixed.hitEnd();
    }

    private static String regionsOfPrefix(int cc, String digits) {
        List<String> regions = util.getRegionCodesForCountryCode(cc);
        if (regions.size() == 1)
            return regions.get(0);
        return String.join(",", regionsOf(cc, digits.substring(String.valueOf(cc).length())));
    }

    private static String fileRegion(int cc, String file) {
        if (cc == 1 && file.length() > 1)
            return regionsOfPrefix(cc, file);
        return util.getRegionCodeForCountryCode(cc);
    }

    // "8001|8[024]9" as [8001, 809, 829, 849]; null for anything but
    // alternatives of digits and digit classes.
    private static List<String> expand(String pattern) {
        List<String> out = new ArrayList<>();
        for (String alternative : pattern.split("\\|", -1)) {
            List<String> partial = new ArrayList<>();
            partial.add("");
            for (int i = 0; i < alternative.length(); ++i) {
                char c = alternative.charAt(i);
                String choices;
                if (Character.isDigit(c)) {
                    choices = String.valueOf(c);
                } else if (c == '[') {
                    int end = alternative.indexOf(']', i);
                    if (end < 0)
                        return null;
                    StringBuilder b = new StringBuilder();
                    String set = alternative.substring(i + 1, end);
                    for (int j = 0; j < set.length(); ++j) {
                        if (j + 2 < set.length() && set.charAt(j + 1) == '-') {
                            for (char d = set.charAt(j); d <= set.charAt(j + 2); ++d)
                                b.append(d);
                            j += 2;
                        } else if (Character.isDigit(set.charAt(j))) {
                            b.append(set.charAt(j));
                        } else {
                            return null;
                        }
                    }
                    choices = b.toString();
                    i = end;
                } else {
                    return null;
                }
                List<String> next = new ArrayList<>();
                for (String p : partial)
                    for (char d : choices.toCharArray())
                        next.add(p + d);
                partial = next;
            }
            if (partial.size() == 1 && partial.get(0).isEmpty())
                return null;
            out.addAll(partial);
        }
        return out;
    }

    private static void members(PrintStream out) throws Exception {
        Method metadata = PhoneNumberUtil.class.getDeclaredMethod("getMetadataForRegion", String.class);
        metadata.setAccessible(true);
        for (String region : new TreeSet<>(util.getSupportedRegions())) {
            PhoneMetadata m = (PhoneMetadata) metadata.invoke(util, region);
            int cc = m.getCountryCode();
            if (util.getRegionCodesForCountryCode(cc).size() < 2 || m.getMainCountryForCode())
                continue;
            List<String> digits = m.hasLeadingDigits() ? expand(m.getLeadingDigits()) : null;
            if (digits == null) {
                Matcher fixed = Pattern.compile("^\\d+").matcher(
                    m.getFixedLine().getNationalNumberPattern());
                digits = new ArrayList<>();
                if (fixed.find())
                    digits.add(fixed.group());
            }
            for (String d : digits) {
                TreeSet<String> found = regionsOf(cc, d);
                out.println(cc + "\t" + region + "\t" + d + "\t" + String.join(",", found) + "\t"
                            + (landline(m, d) ? "landline" : "other"));
            }
        }
    }

    public static void main(String[] args) throws Exception {
        if (args.length == 1 && args[0].equals("--members")) {
            PrintStream out = new PrintStream(new FileOutputStream(FileDescriptor.out), false, "UTF-8");
            members(out);
            out.flush();
            return;
        }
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
