/*
 * Checks the binary property-set format both ways against a hand-built fixture: FixtureSet must
 * write exactly kFixture, and reading kFixture must give back its four entries with names matched
 * regardless of case. Further tests cover Write leaving out values equal to their default, fonts
 * and pictures surviving a write and a read as object streams, and FromBytes rejecting every
 * truncated or patched input with an Error whose text names the fault. The last test checks the
 * To* conversions and the error codes they raise.
 */
#include <gtest/gtest.h>

#include "Support.h"
#include "masklib/PropertySet.h"

using namespace masklib;

namespace {

// Hand-made from the layout: header, three entries with forward links (one padded by two
// bytes), and a last entry whose link points back to the first.
const unsigned char kFixture[] = {
    0x93, 0xB2, 0x00, 0x00, 0x94, 0x00, 0x00, 0x00,                          // magic, 148 bytes
    0x03, 0x00, 0x08, 0x00, 0x6C, 0x29, 0xBD, 0x21, 0x20, 0x00, 0x00, 0x00,  // int32, 8, hash, 32
    '_',  0,    'e',  0,    'x',  0,    't',  0,    'e',  0,    'n',  0,    't', 0, 'x', 0,  //
    0xED, 0x03, 0x00, 0x00,                                                                  // 1005
    0x03, 0x00, 0x09, 0x00, 0x7C, 0x60, 0xA9, 0x45, 0x24, 0x00, 0x00, 0x00,  // int32, 9, hash, 36
    'm',  0,    'a',  0,    's',  0,    'k',  0,    'c',  0,    'o',  0,    'l', 0, 'o', 0,
    'r',  0,                                                                 //
    0xBD, 0xBD, 0xBD, 0x00, 0x00, 0x00,                                      // 0xBDBDBD, padding
    0x08, 0x00, 0x08, 0x00, 0x89, 0x5E, 0x0E, 0x8D, 0x24, 0x00, 0x00, 0x00,  // string, 8, hash, 36
    'f',  0,    'o',  0,    'n',  0,    't',  0,    'n',  0,    'a',  0,    'm', 0, 'e', 0,  //
    0x02, 0x00, 0x00, 0x00, 'A',  0,    'b',  0,                                             // "Ab"
    0x0B, 0x00, 0x0B, 0x00, 0x1B, 0xDA, 0xEE, 0x74, 0x98, 0xFF, 0xFF, 0xFF,  // Boolean, 11, -104
    't',  0,    'r',  0,    'a',  0,    'n',  0,    's',  0,    'p',  0,    'a', 0, 'r', 0,
    'e',  0,    'n',  0,    't',  0,    0xFF, 0xFF,  // True
};

// Returns a fresh copy, so each caller can patch its own bytes.
QByteArray Fixture() {
    return QByteArray(reinterpret_cast<const char*>(kFixture), sizeof kFixture);
}

// The entries of kFixture in the same order; names given here in mixed case must come out
// lower-case in the bytes, as kFixture holds them.
PropertySet FixtureSet() {
    PropertySet set;
    set.Add("_extentx", std::int32_t{1005});
    set.Add("MaskColor", std::int32_t{0xBDBDBD});
    set.Add("FontName", QStringLiteral("Ab"));
    set.Add("Transparent", Boolean{true});
    return set;
}

// Passes only if FromBytes throws an Error with code BadPropertySet whose message contains phrase;
// a normal return records a failure.
void ExpectBad(const QByteArray& bytes, const char* phrase) {
    try {
        PropertySet::FromBytes(bytes);
        ADD_FAILURE() << "accepted a damaged set; expected: " << phrase;
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ErrorCode::BadPropertySet);
        EXPECT_NE(std::string(e.what()).find(phrase), std::string::npos) << e.what();
    }
}

}  // namespace

TEST(PropertySet, WritesTheLayoutByteForByte) {
    EXPECT_EQ(FixtureSet().ToBytes().toHex(' '), Fixture().toHex(' '));
}

TEST(PropertySet, ReadsTheLayoutAndMatchesNamesWithoutCase) {
    const PropertySet set = PropertySet::FromBytes(Fixture());
    ASSERT_EQ(set.Entries().size(), 4u);
    // Names read from bytes stay as stored, in lower case, and Read matches them whatever the case
    // of the key.
    EXPECT_EQ(set.Entries()[1].Name, "maskcolor");
    EXPECT_TRUE(ValuesEqual(set.Read("MaskColor", std::int32_t{0}), std::int32_t{0xBDBDBD}));
    EXPECT_EQ(std::get<QString>(set.Read("FONTNAME", QString())), "Ab");
    EXPECT_TRUE(std::get<Boolean>(set.Read("Transparent", Boolean{false})).Value);
    // Stretch is absent, so Read returns the default it was given.
    EXPECT_TRUE(ValuesEqual(set.Read("Stretch", Boolean{false}), Boolean{false}));  // default
}

TEST(PropertySet, WriteDropsEntriesEqualToTheirDefault) {
    PropertySet set;
    // Write compares the value with the default across types: Boolean true equals -1 and false
    // equals 0, so both are left out, as is an empty Object beside another; an Object holding
    // Picture::Empty() is kept, leaving FontSize and Picture in the order written.
    set.Write("Stretch", Boolean{true}, std::int16_t{-1});     // True equals -1
    set.Write("Enabled", Boolean{false}, std::int16_t{0});     // False equals 0
    set.Write("FontSize", 8.25f, 0.0f);                        // kept
    set.Write("Picture", Object{}, Object{});                  // nothing equals nothing
    set.Write("Picture", Object{Picture::Empty()}, Object{});  // an empty picture is no nothing
    ASSERT_EQ(set.Entries().size(), 2u);
    EXPECT_EQ(set.Entries()[0].Name, "FontSize");
    EXPECT_EQ(set.Entries()[1].Name, "Picture");
}

TEST(PropertySet, ObjectsRoundTripWithTheirStreams) {
    masklib_test::EnsureApp();
    Font font;
    font.Italic = true;
    font.Strikethru = true;
    font.Weight = 700;
    const Picture bitmap = Picture::FromImage(masklib_test::Quadrants(6, 4));
    // A cursor with hot spot (3, 5); its kind, hot spot and size are checked after the round trip.
    const Picture cursor = Picture::FromCursor(masklib_test::Solid(16, 16, 0xFF102030), {3, 5});
    PropertySet set;
    set.Add("Font", Object{font});
    set.Add("Picture", Object{bitmap});
    set.Add("MouseIcon", Object{cursor});
    set.Add("Empty", Object{Picture::Empty()});
    const QByteArray bytes = set.ToBytes();
    const PropertySet back = PropertySet::FromBytes(bytes);
    EXPECT_EQ(ToFont(back.Entries()[0].Val), font);
    const Picture p = ToPicture(back.Entries()[1].Val);
    EXPECT_EQ(p.File(), bitmap.File());
    EXPECT_EQ(p.Image().pixel(5, 3), 0xFF808080u);
    EXPECT_EQ(p.File().at(28), 24) << "a 24-bit BMP";
    const Picture c = ToPicture(back.Entries()[2].Val);
    EXPECT_EQ(c.GetKind(), Picture::Kind::Cursor);
    EXPECT_EQ(c.HotSpot(), QPoint(3, 5));
    EXPECT_EQ(c.Image().size(), QSize(16, 16));
    EXPECT_EQ(ToPicture(back.Entries()[3].Val).Handle(), 0u);
    // Writing what was read gives back the same bytes.
    EXPECT_EQ(back.ToBytes(), bytes);

    // The font stream as laid out: version, charset, flags, weight, size x 10000, name.
    const QByteArray fontBytes = bytes.mid(8 + 12 + 8 + 16, 4 + 1 + 13 + 1 + 2 + 1 + 2);
    EXPECT_EQ(fontBytes.toHex(), QByteArray("0100000abc0244420100") + QByteArray("0d") +
                                     QByteArray("MS Sans Serif").toHex());
}

// Every prefix of the fixture, from 0 bytes to one short of all 148, must throw.
TEST(PropertySet, EveryTruncationIsRejected) {
    const QByteArray whole = Fixture();
    for (qsizetype n = 0; n < whole.size(); ++n) {
        QByteArray cut = whole.left(n);
        EXPECT_THROW(PropertySet::FromBytes(cut), Error) << n << " bytes";
        // The same cut with a header that claims only what is there.
        if (n > 8) {  // (8 bytes with a length of 8 are a valid empty set)
            // Patching byte 4 alone is enough: kFixture's length field has its upper three bytes
            // zero, and n stays below 148, so it fits in one byte.
            cut[4] = static_cast<char>(n);
            EXPECT_THROW(PropertySet::FromBytes(cut), Error) << n << " bytes, fixed length";
        }
    }
}

TEST(PropertySet, DamagedSetsNameTheirFault) {
    // Copies the fixture and overwrites bytes from offset at onward.
    const auto patched = [](qsizetype at, std::initializer_list<unsigned char> bytes) {
        QByteArray b = Fixture();
        for (unsigned char c : bytes) {
            b[at++] = static_cast<char>(c);
        }
        return b;
    };
    ExpectBad(patched(0, {0x94}), "magic number");
    ExpectBad(patched(4, {0x98}), "gives a length of 152 bytes");
    // Offset 16 is the first entry's link, after the header and the entry's type, name length and
    // hash; that entry is 12 + 16 + 4 = 32 bytes long.
    ExpectBad(patched(16, {0x22}), "link 34");               // not a multiple of 4
    ExpectBad(patched(16, {0x24}), "but its link says 36");  // entry is 32 bytes
    // Offset 120 is the last entry's link: entries of 32, 36 and 36 bytes after the 8-byte header
    // start that entry at 112.
    ExpectBad(patched(120, {0x9C}), "does not point back");  // last link -100
    ExpectBad(patched(8, {0x07}), "unknown value type 7");
    // Offset 104 is the length of the text Ab, after the third entry's 12-byte header and 16-byte
    // name, starting at 76.
    ExpectBad(patched(104, {0xFF, 0xFF, 0xFF, 0x7F}), "a text runs past");
    // Offset 10 is the first entry's name length.
    ExpectBad(patched(8 + 2, {0xFF, 0x7F}), "name runs past");
    // A picture whose stream claims more bytes than the entry holds, and one that is no
    // picture file.
    PropertySet set;
    set.Add("Picture", Object{Picture::FromImage(masklib_test::Solid(2, 2, 0xFF000000))});
    QByteArray bytes = set.ToBytes();
    // The picture's stream starts after the 8-byte header, the 12-byte entry header, the 14 bytes
    // of the name picture and 16 further bytes; byte 7 of it is raised to claim too much, byte 8
    // is overwritten to spoil the file.
    const qsizetype stream = 8 + 12 + 14 + 16;
    QByteArray huge = bytes;
    huge[stream + 7] = 0x10;
    ExpectBad(huge, "run past the end of its entry");
    QByteArray notBmp = bytes;
    notBmp[stream + 8] = 'X';
    ExpectBad(notBmp, "Invalid picture");
}

TEST(Values, ConvertAsTheTargetTypeNeeds) {
    EXPECT_EQ(ToInt16(Boolean{true}), -1);
    EXPECT_EQ(ToInt16(2.5f), 2);  // half to even
    EXPECT_EQ(ToInt16(3.5f), 4);
    EXPECT_EQ(ToInt32(QStringLiteral(" 42 ")), 42);
    EXPECT_TRUE(ToBool(std::int32_t{7}));
    EXPECT_EQ(ToString(8.25f), "8.25");
    EXPECT_EQ(ToFloat(std::int16_t{-3}), -3.0f);
    // Runs f and returns the code of the Error it throws; BadPropertySet marks a call that threw
    // nothing, a code none of the checks below expects.
    const auto code = [](auto f) {
        try {
            f();
        } catch (const Error& e) {
            return e.Code();
        }
        return ErrorCode::BadPropertySet;
    };
    // 40000 is above the int16 maximum of 32767.
    EXPECT_EQ(code([] { ToInt16(std::int32_t{40000}); }), ErrorCode::Overflow);
    EXPECT_EQ(code([] { ToInt16(QStringLiteral("abc")); }), ErrorCode::TypeMismatch);
    EXPECT_EQ(code([] { ToPicture(std::int16_t{1}); }), ErrorCode::TypeMismatch);
    EXPECT_EQ(code([] { ToFont(Object{}); }), ErrorCode::TypeMismatch);
}
