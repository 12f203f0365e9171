/*
 * Checks the label texts and colours of SPMI decode results against hand-written expectations and
 * against a second formatter built on printf. PlainText turns a result type and value into a label
 * and calls PlainValue for the types whose number follows the display type and the Gray flags. The
 * test class holds one LA_DECODE_PARAM that init() resets. A test sets the display type and flags
 * in it, calls Convert or DataConv, and compares the text; the table-driven test also compares the
 * drawn state and the colour fields left in the block.
 */
#include "TestSuites.h"

#include "plugins/spmi/core/SpmiResultText.h"
#include "plugins/spmi/core/SpmiSettings.h"

#include <QtTest>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace {

// The label texts as printf formats them: the value in the display type
// (after the Gray transform of the flags), behind the type's name.
std::string PlainValue(uint32_t value, int displayType, uint32_t flags)
{
    // Showing wins when both flags are set. Example: 6 is 110, and 110 ^ 011 gives 101, which is
    // 5.
    if (flags & LA_FLAG_GRAY_SHOW) {
        value ^= value >> 1;
    } else if (flags & LA_FLAG_GRAY_DECODE) {
        // Bit n of the binary value is the parity of the Gray bits n and up.
        uint32_t decoded = value & (1u << 29);
        // Bit 29 passes through unchanged as the top bit, and bits 30 and 31 are dropped. Example:
        // for 5 (101) the parities of 1, 10 and 101 are 1, 1 and 0, so the result is 110, which is
        // 6.
        for (int n = 28; n >= 0; --n)
            decoded |= uint32_t(__builtin_parity((value & ((1u << 30) - 1)) >> n)) << n;
        value = decoded;
    }
    // Only decimal prints the whole value; the other formats see the low byte. 0x14A is "4A" in
    // hex but "330" in decimal.
    const unsigned low = value & 0xFF;
    // Zero filling terminates the eight binary digits and leaves the text empty for a display type
    // outside 0 to 4.
    char buf[64] = {};
    static const char *const control[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                          "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                          "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                          "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    switch (displayType) {
    case 0:
        std::snprintf(buf, sizeof buf, "%02X", low);
        break;
    case 1:
        std::snprintf(buf, sizeof buf, "%u", value);
        break;
    case 2:
        std::snprintf(buf, sizeof buf, "%03o", low);
        break;
    case 3:
        for (int b = 0; b < 8; ++b)
            buf[b] = (low >> (7 - b)) & 1 ? '1' : '0';
        break;
    case 4:
        if (low < 32)
            std::snprintf(buf, sizeof buf, "<%s>", control[low]);
        else if (low == 32)
            std::snprintf(buf, sizeof buf, "<Space>");
        else if (low < 127)
            std::snprintf(buf, sizeof buf, "'%c'", char(low));
        else if (low == 127)
            std::snprintf(buf, sizeof buf, "<DEL>");
        else
            std::snprintf(buf, sizeof buf, "<%02xh>", low);
        break;
    default:
        break;
    }
    return buf;
}

// The expected label before any cut to a buffer. An empty return matters to the group test, which
// leaves such members out together with their separator.
std::string PlainText(int type, int v, int displayType, uint32_t flags)
{
    static const char *const names[] = {"Start",      "C:",      "A:",  "SR:",
                                        "MPL",        "SA:",     "SSC", "Command Frame",
                                        "Data Frame", "P",       "BP",  "No Response Frame",
                                        "",           "",        "",    "",
                                        "MID:",       "Address", "Idle"};
    // Types 19 and 20 lie past the table, so the bound keeps the lookup inside it; 19 gets its
    // text from the switch and 20 ends up empty.
    const std::string name = type <= 18 ? names[type] : "";
    char buf[160];
    switch (type) {
    // These types print decimal whatever the display type, so 300 stays "300" where the hex format
    // would keep only "2C".
    case 1:
    case 2:
    case 3:
    case 5:
        std::snprintf(buf, sizeof buf, "%s%d", name.c_str(), v);
        return buf;
    case 4:
        if (v == 255)
            return "";
        std::snprintf(buf, sizeof buf, "%s%d", name.c_str(), v);
        return buf;
    // Types 7, 8, 17 and 18 do not use their table entry, so a change to the table leaves their
    // labels alone.
    case 7:
        return "CMD:" + PlainValue(uint32_t(v), displayType, flags);
    case 8:
        return PlainValue(uint32_t(v), displayType, flags);
    case 16:
        return name + PlainValue(uint32_t(v), displayType, flags);
    case 17:
        return "A:" + PlainValue(uint32_t(v), displayType, flags);
    case 18:
        return "IDLE";
    case 19:
        return v ? "ACK" : "NACK";
    default:
        return name;
    }
}

} // namespace

class TestSpmiResultText : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LA_DECODE_PARAM> m_param{new LA_DECODE_PARAM};

private slots:
    void init()
    {
        // Qt Test calls init() before each test function and each data row, so colours and flags
        // left by one case do not reach the next. Clearing first gives a known value to whatever
        // ApplyDefaults leaves alone.
        std::memset(m_param.get(), 0, sizeof(LA_DECODE_PARAM));
        SpmiSettings::ApplyDefaults(m_param.get());
    }

    void testConvert_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("displayType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<int>("marker");
        QTest::addColumn<uint>("background");

        // Default colour settings: type 1 uses 10, 7 uses 3, 9 uses 11.
        QTest::newRow("C-bit") << 1 << 1 << 0 << "C:1" << true << 24 << 0x00FFFFu;
        // An empty text still counts as drawn here; it is the joining of a group that leaves it
        // out.
        QTest::newRow("MPL 255 has no text") << 4 << 255 << 0 << "" << true << 24 << 0xFFFFCCu;
        QTest::newRow("slave arbitration in decimal") << 5 << 300 << 0 << "SA:300" << true << 24 << 0xFFCC99u;
        QTest::newRow("command hex") << 7 << 0x4A << 0 << "CMD:4A" << true << 24 << 0xCCFFCCu;
        QTest::newRow("data decimal") << 8 << 0xA5 << 1 << "165" << true << 24 << 0x99FFFFu;
        QTest::newRow("data octal") << 8 << 8 << 2 << "010" << true << 24 << 0x99FFFFu;
        QTest::newRow("data binary") << 8 << 5 << 3 << "00000101" << true << 24 << 0x99FFFFu;
        QTest::newRow("data character") << 8 << 65 << 4 << "'A'" << true << 24 << 0x99FFFFu;
        QTest::newRow("data control character") << 8 << 13 << 4 << "<CR>" << true << 24 << 0x99FFFFu;
        QTest::newRow("data high character") << 8 << 0xC8 << 4 << "<c8h>" << true << 24 << 0x99FFFFu;
        // The text is the same in both parity rows, so the background alone tells the error from
        // the normal case.
        QTest::newRow("odd parity") << 9 << 5 << 0 << "P" << true << 24 << 0x00FF00u;
        QTest::newRow("even parity is an error") << 9 << 4 << 0 << "P" << true << 24 << 0x3333E1u;
        QTest::newRow("MID has no colours") << 16 << 2 << 0 << "MID:02" << true << 0 << 0u;
        QTest::newRow("address in the command colour") << 17 << 3 << 0 << "A:03" << true << 24 << 0xCCFFCCu;
        // The text is written although the result is not drawn, so a caller has to look at the
        // return value.
        QTest::newRow("idle is not drawn") << 18 << 0 << 0 << "IDLE" << false << 0 << 0u;
        QTest::newRow("ACK has no colours") << 19 << 1 << 0 << "ACK" << true << 0 << 0u;
        QTest::newRow("NACK in the error colour") << 19 << 0 << 0 << "NACK" << true << 24 << 0x3333E1u;
        QTest::newRow("types 12 to 15 have no name") << 13 << 0 << 0 << "" << true << 24 << 0x3099FFu;
    }
    void testConvert()
    {
        QFETCH(int, type);
        QFETCH(int, value);
        QFETCH(int, displayType);
        QFETCH(QString, text);
        QFETCH(bool, drawn);
        QFETCH(int, marker);
        QFETCH(uint, background);
        m_param->iValueType = displayType;
        char buffer[128];
        QCOMPARE(SpmiResultText::Convert(m_param.get(), LaResultCode(type, value), buffer, 128), drawn);
        QCOMPARE(QString::fromLatin1(buffer), text);
        QCOMPARE(m_param->iColorMarker, marker);
        // The background is compared only for marker 24; the zero in the other rows is a filler
        // that nothing checks.
        if (marker == 24)
            QCOMPARE(m_param->u32BackColor, background);
    }

    void testGrayCode()
    {
        QCOMPARE(SpmiResultText::FormatValue(6, 1, LA_FLAG_GRAY_SHOW), std::string("5"));
        QCOMPARE(SpmiResultText::FormatValue(5, 1, LA_FLAG_GRAY_DECODE), std::string("6"));
    }

    void testGroupJoinsDrawnMembers()
    {
        // The two master-arbitration results at one position: 255 (no text)
        // and 3.
        const int32_t group[] = {2, LaResultCode(4, 255), LaResultCode(4, 3)};
        // With this flag DataConv takes the address of an array: a count, then that many result
        // codes.
        m_param->u32Flags = LA_FLAG_GROUP_VALUE;
        char buffer[128];
        QVERIFY(SpmiResultText::DataConv(m_param.get(), reinterpret_cast<intptr_t>(group), buffer, 128));
        // There is no leading space: the separator belongs between members that have text, so the
        // empty first member adds nothing.
        QCOMPARE(QByteArray(buffer), QByteArray("MPL3"));
        const int32_t idle[] = {1, LaResultCode(18, 0)};
        QVERIFY(!SpmiResultText::DataConv(m_param.get(), reinterpret_cast<intptr_t>(idle), buffer, 128));
    }

    // Random codes of every type, in every display type and Gray mode, and
    // random groups of them, against printf-made texts.
    void testTextsAsPrintfMakesThem()
    {
        // The fixed seed gives the same cases on each run, so a failure can be repeated.
        std::mt19937 rng(7);
        const uint32_t grayModes[] = {0, LA_FLAG_GRAY_SHOW, LA_FLAG_GRAY_DECODE};
        for (int n = 0; n < 20000; ++n) {
            const int type = int(rng() % 21);
            // Every third value stays within one byte, so special ones such as 255 for type 4 come
            // up more often; the rest use 16 bits and exercise the low-byte cut.
            const int value = n % 3 == 0 ? int(rng() % 256) : int(rng() & 0xFFFF);
            // 5 is not a display type and has to give an empty value text.
            m_param->iValueType = int(rng() % 6);
            m_param->u32Flags = grayModes[rng() % 3];
            const std::string want = PlainText(type, value, m_param->iValueType, m_param->u32Flags);
            // Every fifth round cuts the text to at most 0 to 7 characters: the size counts the
            // terminator, so size 1 leaves an empty string.
            const int size = n % 5 == 0 ? 1 + int(rng() % 8) : 128;
            char buffer[128];
            SpmiResultText::Convert(m_param.get(), LaResultCode(type, value), buffer, size);
            QCOMPARE(QByteArray(buffer), QByteArray::fromStdString(want.substr(0, size_t(size - 1))));
            // A type 8 label is the bare value, so FormatValue can be checked directly, without
            // the buffer cut.
            if (type == 8)
                QCOMPARE(SpmiResultText::FormatValue(uint32_t(value), m_param->iValueType, m_param->u32Flags),
                         PlainValue(uint32_t(value), m_param->iValueType, m_param->u32Flags));
        }
        for (int n = 0; n < 3000; ++n) {
            m_param->iValueType = int(rng() % 5);
            // This assignment also clears the Gray flags left by the loop above, which is why
            // PlainText gets 0 for them below.
            m_param->u32Flags = LA_FLAG_GROUP_VALUE;
            int32_t group[LA_MAX_GROUP + 1];
            group[0] = 1 + int(rng() % LA_MAX_GROUP);
            std::string want;
            for (int i = 1; i <= group[0]; ++i) {
                const int type = int(rng() % 20);
                const int value = int(rng() & 0xFFFF);
                group[i] = LaResultCode(type, value);
                const std::string part = PlainText(type, value, m_param->iValueType, 0);
                // Idle has a text but is not drawn, so the type is tested as well as the empty
                // text.
                if (type == 18 || part.empty())
                    continue;
                want += (want.empty() ? "" : " ") + part;
            }
            char buffer[128];
            const bool drawn =
                SpmiResultText::DataConv(m_param.get(), reinterpret_cast<intptr_t>(group), buffer, 128);
            // A group with nothing to show, such as a single idle member, has to report false; its
            // buffer is then not compared.
            QCOMPARE(drawn, !want.empty());
            if (drawn)
                QCOMPARE(QByteArray(buffer), QByteArray::fromStdString(want.substr(0, 127)));
        }
    }

    void testTextIsCutToTheBuffer()
    {
        char buffer[4];
        // Three characters of "CMD:4A" and the terminator fill the four bytes.
        SpmiResultText::Convert(m_param.get(), LaResultCode(7, 0x4A), buffer, 4);
        QCOMPARE(QByteArray(buffer), QByteArray("CMD"));
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestSpmiResultText)
#include "TestSpmiResultText.moc"
