/*
 * Builds the two fixed tone lists of the editors and converts a Tone to and from the two bytes it
 * takes in a channel block. Both lists come from the tables below; each is built on its first
 * request and handed out by reference afterwards. encodeTone() and decodeTone() mirror each other:
 * the top nibble of the high byte tells DCS from CTCSS, and the digits sit one to a nibble.
 */
#include "core/values/Tones.h"

namespace {

const char *const CtcssTones[] = {
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
    "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "162.2", "167.9", "173.8", "179.9",
    "186.2", "192.8", "203.5", "210.7", "218.1", "225.7", "233.6", "241.8", "250.3"};

const char *const DcsCodes[] = {
    "023", "025", "026", "031", "032", "043", "047", "051", "054", "065", "071", "072",
    "073", "074", "114", "115", "116", "125", "131", "132", "134", "143", "152", "155",
    "156", "162", "165", "172", "174", "205", "223", "226", "243", "244", "245", "251",
    "261", "263", "265", "271", "306", "311", "315", "331", "343", "346", "351", "364",
    "365", "371", "411", "412", "413", "423", "431", "432", "445", "464", "465", "466",
    "503", "506", "516", "532", "546", "565", "606", "612", "624", "627", "631", "632",
    "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};

// Holds the 39 tones of CtcssTones plus 206.5, 229.1 and 254.1. The leading number is the entry's
// position in hexadecimal, so 2A is the 42nd; a tone put in the middle would shift the numbers
// after it.
const char *const PickerCtcss[] = {
    "01-67.0-XZ",  "02-69.3-WZ",  "03-71.9-XA",  "04-74.4-WA",  "05-77.0-XB",  "06-79.7-WB",
    "07-82.5-YZ",  "08-85.4-YA",  "09-88.5-YB",  "0A-91.5-ZZ",  "0B-94.8-ZA",  "0C-97.4-ZB",
    "0D-100.0-1Z", "0E-103.5-1A", "0F-107.2-1B", "10-110.9-2Z", "11-114.8-2A", "12-118.8-2B",
    "13-123.0-3Z", "14-127.3-3A", "15-131.8-3B", "16-136.5-4Z", "17-141.3-4A", "18-146.2-4B",
    "19-151.4-5Z", "1A-156.7-5A", "1B-162.2-5B", "1C-167.9-6Z", "1D-173.8-6A", "1E-179.9-6B",
    "1F-186.2-7Z", "20-192.8-7A", "21-203.5-M1", "22-206.5-8Z", "23-210.7-M2", "24-218.1-M3",
    "25-225.7-M4", "26-229.1-9Z", "27-233.6-M5", "28-241.8-M6", "29-250.3-M7", "2A-254.1-0Z"};

} // namespace

const QStringList &Tones::toneList()
{
    static const QStringList list = [] {
        QStringList l{QStringLiteral("None")};
        for (const char *tone : CtcssTones)
            l.append(QString::fromLatin1(tone));
        for (const char *code : DcsCodes)
            l.append(u'D' + QString::fromLatin1(code) + u'N');
        for (const char *code : DcsCodes)
            l.append(u'D' + QString::fromLatin1(code) + u'I');
        return l;
    }();
    return list;
}

const QStringList &Tones::pickerList()
{
    static const QStringList list = [] {
        QStringList l;
        for (const char *entry : PickerCtcss)
            l.append(QString::fromLatin1(entry));
        l << QString() << QString() << QString();
        QStringList codes;
        for (const char *code : DcsCodes)
            codes.append(QString::fromLatin1(code));
        // These two codes are in the picker only; toneList() does not offer them. The sort moves
        // them from the end into their places before the entries are numbered. All codes have
        // three digits, so text order is numeric order.
        codes << QStringLiteral("525") << QStringLiteral("645");
        codes.sort();
        for (int i = 0; i < codes.size(); ++i)
            l.append(QString::number(i + 1) + QStringLiteral("-D") + codes[i]);
        l << QString() << QString() << QString();
        return l;
    }();
    return list;
}

// The word is set to FF FF before anything else, so a tone that does not fit leaves the no-tone
// word behind along with the false result.
bool Tones::encodeTone(Tone tone, ToneWord *word)
{
    *word = ToneWord{};
    switch (tone.kind()) {
    case Tone::Kind::None:
        return true;
    case Tone::Kind::Dcs: {
        const int digits = tone.dcsDigits();
        if (digits < 0 || digits > 0xFFF)
            return false;
        // D023N gives high 0x80 and low 0x23, D754I gives 0xC7 and 0x54: the first digit shares
        // the high byte with the polarity.
        const int kind = tone.polarity() == Tone::Polarity::Inverted ? 0xC : 0x8;
        word->high = quint8(kind << 4 | digits >> 8);
        word->low = quint8(digits & 0xFF);
        return true;
    }
    case Tone::Kind::Ctcss: {
        // 67.0 Hz is 670 tenths, digits 0 6 7 0, so high becomes 0x06 and low 0x70. Four digits
        // hold 9999 at most.
        const int tenths = tone.ctcssTenths();
        if (tenths < 0 || tenths > 9999)
            return false;
        // Four decimal digits, each in a nibble.
        word->high = quint8((tenths / 1000) << 4 | (tenths / 100 % 10));
        word->low = quint8((tenths / 10 % 10) << 4 | (tenths % 10));
        return true;
    }
    }
    return false;
}

Tone Tones::decodeTone(quint8 low, quint8 high)
{
    if (low == 0xFF && high == 0xFF)
        return Tone();
    const int kind = high >> 4;
    const int digits = (high & 0x0F) << 8 | low;
    // DCS has to be tested before the decimal reading: 8 is a decimal digit too, and 0x80 0x23
    // would otherwise read as 802.3 Hz. The digits are passed on without a check that they are
    // octal.
    if (kind == 0x8)
        return Tone::dcs(digits, Tone::Polarity::Normal);
    if (kind == 0xC)
        return Tone::dcs(digits, Tone::Polarity::Inverted);
    // CTCSS: four decimal nibbles; a word with another nibble holds no tone.
    const int nibbles[] = {high >> 4, high & 0xF, low >> 4, low & 0xF};
    int tenths = 0;
    // For high 0x10 and low 0x35 the value grows 1, 10, 103, 1035, which is 103.5 Hz. A word of 00
    // 00 comes out as CTCSS 0, not as no tone.
    for (const int n : nibbles) {
        if (n > 9)
            return Tone();
        tenths = tenths * 10 + n;
    }
    return Tone::ctcss(tenths);
}
