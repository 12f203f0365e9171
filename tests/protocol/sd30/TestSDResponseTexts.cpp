// The detail lines of the card status, CID, OCR and SDIO, RCA and
// interface-condition responses, and every register and response text over
// short, long and random tokens.

#include "SDRegisterFixtures.h"
#include "TestSuites.h"

#include "protocol/sd30/core/SDRegisterTexts.h"
#include "protocol/sd30/core/SDResponseTexts.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace SDRegisterFixtures;

namespace {

using Decoder = QString (*)(const QByteArray &, quint32);

// Gives the voltage window lines a decoder is expected to print for bits 23 down to lowest, so the
// OCR tests need not spell them out. In format, %1 takes the bit and %2 the window; text is the
// common ending, which means one call can only describe windows that are all set or all clear.
QStringList Windows(const char *format, int lowest, const char *text)
{
    QStringList lines;
    for (int bit = 23; bit >= lowest; --bit) {
        // The lower limit in tenths of a volt. Bit 23 gives 35, "3.5-3.6"; bit 17 gives 29, where
        // from + 1 = 30 carries over to "2.9-3.0"; bit 8 gives 20, "2.0-2.1".
        const int from = bit + 12;
        const QString window = QStringLiteral("%1.%2-%3.%4")
                                   .arg(from / 10)
                                   .arg(from % 10)
                                   .arg((from + 1) / 10)
                                   .arg((from + 1) % 10);
        // The bit is filled in first because arg() replaces the lowest numbered marker. The ending
        // is appended after both, so it is never searched for markers.
        lines << QString::fromLatin1(format).arg(bit).arg(window) + QString::fromLatin1(text);
    }
    return lines;
}

// Sets the columns that Check() fetches by name, so both must change together. Rows with whole
// true list the complete text, an empty list standing for an empty text; rows with whole false
// name just the lines they are about.
void Columns()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("whole");
}

// Shared body of the decoder tests. QFETCH reads the row Qt Test is running at the moment, so this
// works from a helper as long as the calling slot's data function began with Columns(). The
// decoder's second argument is 0 here; badInput() shows that its value does not matter.
void Check(Decoder decoder)
{
    QFETCH(QByteArray, raw);
    QFETCH(QStringList, lines);
    QFETCH(bool, whole);
    CheckLines(decoder(raw, 0), lines, whole);
}

} // namespace

// Qt Test pairs each slot with the function of the same name plus "_data" and runs the slot once
// for each row added there. Apart from badInput, the slots just hand their decoder to Check(), so
// a new case is a new row.
class TestSDResponseTexts : public QObject
{
    Q_OBJECT
private slots:
    void cardStatus_data()
    {
        Columns();
        // 0x900 sets bits 11 and 8, so bits 12 to 9 read 0100b = 4, "tran". The ten lines here
        // appear whatever their bits hold. Plain error bits such as 31 or 19 get a line only when
        // set, which is why the list jumps from 25 to 21.
        QTest::newRow("tran, ready") << R48(0x00000900)
                                     << QStringList{" [26] WP_VIOLATION= not protected(0)\n",
                                                    " [25] CARD_IS_LOCKED= card unlocked(0)\n",
                                                    " [21] CARD_ECC_FAILED= success(0)\n",
                                                    " [15] WP_ERASE_SKIP= not protected(0)\n",
                                                    " [14] CARD_ECC_DISABLED= enabled(0)\n",
                                                    " [13] ERASE_RESET= cleared(0)\n",
                                                    " [12:9] CURRENT_STATE= tran(4)\n",
                                                    " [8] READY_FOR_DATA= ready(1)\n",
                                                    " [6] FX_EVENT= No event(0)\n",
                                                    " [5] APP_CMD= Disabled(0)\n"}
                                     << true;
        // Adds the lines that appear only for a set bit. Bits 18, 17, 7, 4 and 2 to 0 are set as
        // well and must still print nothing.
        QTest::newRow("every bit set") << R48(0xFFFFFFFF)
                                       << QStringList{" [31] OUT_OF_RANGE= error(1)\n",
                                                      " [30] ADDRESS_ERROR= error(1)\n",
                                                      " [29] BLOCK_LEN_ERROR= error(1)\n",
                                                      " [28] ERASE_SEQ_ERROR= error(1)\n",
                                                      " [27] ERASE_PARAM= error(1)\n",
                                                      " [26] WP_VIOLATION= protected(1)\n",
                                                      " [25] CARD_IS_LOCKED= card locked(1)\n",
                                                      " [24] LOCK_UNLOCK_FAILED= error(1)\n",
                                                      " [23] COM_CRC_ERROR= error(1)\n",
                                                      " [22] ILLEGAL_COMMAND= error(1)\n",
                                                      " [21] CARD_ECC_FAILED= failure(1)\n",
                                                      " [20] CC_ERROR= error(1)\n",
                                                      " [19] ERROR= error(1)\n",
                                                      " [16] CSD_OVERWRITE= error(1)\n",
                                                      " [15] WP_ERASE_SKIP= protected(1)\n",
                                                      " [14] CARD_ECC_DISABLED= disabled(1)\n",
                                                      " [13] ERASE_RESET= set(1)\n",
                                                      " [12:9] CURRENT_STATE= reserved for I/O mode(15)\n",
                                                      " [8] READY_FOR_DATA= ready(1)\n",
                                                      " [6] FX_EVENT= Event invoked(1)\n",
                                                      " [5] APP_CMD= Enabled(1)\n",
                                                      " [3] AKE_SEQ_ERROR= error(1)\n"}
                                       << true;
        // Five bytes are enough: the token's last byte is not needed for the text. The one error
        // line comes before the fixed ones, as lines run from high bits to low.
        QTest::newRow("out of range first, 5 bytes")
            << R48(0x80000000).left(5)
            << QStringList{" [31] OUT_OF_RANGE= error(1)\n",
                           " [26] WP_VIOLATION= not protected(0)\n",
                           " [25] CARD_IS_LOCKED= card unlocked(0)\n",
                           " [21] CARD_ECC_FAILED= success(0)\n",
                           " [15] WP_ERASE_SKIP= not protected(0)\n",
                           " [14] CARD_ECC_DISABLED= enabled(0)\n",
                           " [13] ERASE_RESET= cleared(0)\n",
                           " [12:9] CURRENT_STATE= idle(0)\n",
                           " [8] READY_FOR_DATA= not ready(0)\n",
                           " [6] FX_EVENT= No event(0)\n",
                           " [5] APP_CMD= Disabled(0)\n"}
            << true;
        // 0x1000 >> 9 = 8, the last state with a name of its own before the reserved ones.
        QTest::newRow("state 8") << R48(0x00001000) << QStringList{" [12:9] CURRENT_STATE= dis(8)\n"}
                                 << false;
        // 0x1200 >> 9 = 9, the first reserved state; its number is still printed.
        QTest::newRow("state 9") << R48(0x00001200) << QStringList{" [12:9] CURRENT_STATE= reserved(9)\n"}
                                 << false;
        // One byte under the minimum gives an empty text, not a partial one.
        QTest::newRow("4 bytes") << R48(0x00000900).left(4) << QStringList() << true;
    }
    void cardStatus() { Check(SD30CardStatusText); }

    void cid_data()
    {
        Columns();
        // Covers the whole layout: after the first byte come MID in byte 1, OID in 2-3, PNM in
        // 4-8, PRV in 9, PSN in 10-13, MDT in 14-15, then CRC and end bit in 16. MDT 15Ah splits
        // into year 15h = 21, counted from 2000, and month Ah = 10, October.
        QTest::newRow("card") << QByteArray::fromHex(kCid)
                              << QStringList{" [127:120] MID= 00000011b\n",
                                             " [119:104] OID= SM (534Dh)\n",
                                             " [103:64] PNM= SU08G (5355303847h)\n",
                                             " [63:56] PRV= 8.0 (80h)\n",
                                             " [55:24] PSN= 00010010001101000101011001111000b\n",
                                             " [19:8] MDT= 2021 OCTOBER (15Ah)\n",
                                             " [7:1] CRC= 37h\n",
                                             " [0] END= 1\n"}
                              << true;
        // The CID needs all 17 bytes, because the CRC and the end bit sit in the last one.
        QTest::newRow("16 bytes") << QByteArray::fromHex(kCid).left(16) << QStringList() << true;
        // Each of these rows changes a few bytes of the card's CID, from the given byte offset on,
        // and looks at the one line that shows them.
        const auto row = [](const char *name, const QByteArray &raw, const QString &line) {
            QTest::newRow(name) << raw << QStringList{line} << false;
        };
        // Card bytes are text, never places to fill or markup.
        row("place holders in OID", Cid(2, "2532"), QStringLiteral(" [119:104] OID= %2 (2532h)\n"));
        // The bytes spell "%1<b>". The marker and the brackets stay as they are, while the letter
        // comes out in upper case, as all letters of the name do.
        row("place holder and markup in PNM", Cid(4, "25313C623E"),
            QStringLiteral(" [103:64] PNM= %1<B> (25313C623Eh)\n"));
        // The text stops at the first zero byte, but the hexadecimal form still shows all five
        // bytes, including the 43h and 44h behind it.
        row("PNM to its zero byte", Cid(4, "4142004344"),
            QStringLiteral(" [103:64] PNM= AB (4142004344h)\n"));
        // A zero in front leaves no text at all, hence the two spaces before the bracket.
        row("OID of a zero first byte", Cid(2, "004D"), QStringLiteral(" [119:104] OID=  (004Dh)\n"));
        // C3 A9 is a valid UTF-8 pair for a small e with acute; upper case turns it into C3 89.
        row("PNM in UTF-8", Cid(4, "C3A9534400"),
            QString::fromUtf8(" [103:64] PNM= \xC3\x89SD (C3A9534400h)\n"));
        // E9 followed by 42 is not valid UTF-8, so each byte is read as Latin-1: E9 becomes the
        // accented letter in upper case and 80 the control character U+0080. The literal is split
        // because B and C are hexadecimal digits and would otherwise be taken into the escape
        // before them.
        row("PNM no UTF-8", Cid(4, "41E9428043"),
            QString::fromUtf8(" [103:64] PNM= A\xC3\x89"
                              "B\xC2\x80"
                              "C (41E9428043h)\n"));
        // A lead byte with nothing after it makes the name invalid as UTF-8, so C3 is shown as its
        // Latin-1 letter and not dropped.
        row("PNM cut in a UTF-8 character", Cid(4, "41424344C3"),
            QString::fromUtf8(" [103:64] PNM= ABCD\xC3\x83 (41424344C3h)\n"));
        // Upper case can leave the Latin-1 range: FF is a small y with diaeresis, whose capital is
        // U+0178, C5 B8 in UTF-8.
        row("OID of high bytes", Cid(2, "FF80"),
            QString::fromUtf8(" [119:104] OID= \xC5\xB8\xC2\x80 (FF80h)\n"));
        row("PRV 1.0", Cid(9, "10"), QStringLiteral(" [63:56] PRV= 1.0 (10h)\n"));
        // Each half of the byte is printed as a hexadecimal digit, so values above 9 show as
        // letters.
        row("PRV in hexadecimal digits", Cid(9, "AB"), QStringLiteral(" [63:56] PRV= A.B (ABh)\n"));
        // Months outside 1 to 12 have no name; three spaces remain between the year and the
        // bracket.
        row("month 0", Cid(14, "0150"), QStringLiteral(" [19:8] MDT= 2021   (150h)\n"));
        row("month 13", Cid(14, "015D"), QStringLiteral(" [19:8] MDT= 2021   (15Dh)\n"));
        // The highest year: FFh = 255 gives 2255, with month Ch = 12.
        row("December of 2255", Cid(14, "0FFC"), QStringLiteral(" [19:8] MDT= 2255 DECEMBER (FFCh)\n"));
        // 6Eh is 37h shifted left by one with bit 0 clear, so the CRC stays the same and just the
        // end bit fails.
        row("END 0", Cid(16, "6E"), QStringLiteral(" [0] END= 0, error\n"));
    }
    void cid() { Check(SD30CidText); }

    void ocr_data()
    {
        Columns();
        // C0h sets bits 31 and 30 but not 24; FF80h sets bits 23 to 15, the nine windows from
        // 3.5-3.6 down to 2.7-2.8.
        QTest::newRow("powered up, every window")
            << R48(0xC0FF8000)
            << QStringList{" [31] Card power up= OK (1)\n", " [30] Card capacity= high capacity (1)\n",
                           " [24] Switch to 1.8V (S18A)= 0\n"} +
                   Windows(" [%1] Voltage Range %2= ", 15, "support (1)\n")
            << true;
        // The opposite of the row above: bits 31, 30 and 23 to 15 are clear and the others set.
        // Bits 29 to 25 and 14 to 0 must not produce a line.
        QTest::newRow("busy, S18A, the unshown bits set")
            << R48(0x3F007FFF)
            << QStringList{" [31] Card power up= busy (0)\n", " [30] Card capacity= standard  capacity (0)\n",
                           " [24] Switch to 1.8V (S18A)= 1\n"} +
                   Windows(" [%1] Voltage Range %2= ", 15, "not support (0)\n")
            << true;
        // 0x180000 sets bits 20 and 19, and 20 + 12 = 32 gives "3.2-3.3". The clear bit 18 next to
        // them catches a window shifted by one.
        QTest::newRow("windows 20 and 19") << R48(0x00180000)
                                           << QStringList{" [20] Voltage Range 3.2-3.3= support (1)\n",
                                                          " [19] Voltage Range 3.1-3.2= support (1)\n",
                                                          " [18] Voltage Range 3.0-3.1= not support (0)\n"}
                                           << false;
        QTest::newRow("4 bytes") << R48(0xC0FF8000).left(4) << QStringList() << true;
    }
    void ocr() { Check(SD30OcrText); }

    void ioOcr_data()
    {
        Columns();
        // This response shows windows down to bit 8, 16 lines in all, where the memory card's OCR
        // stops at bit 15.
        QTest::newRow("only S18A") << R48(0x01000000)
                                   << QStringList{" [31] C= Not ready to operate after init. (0)\n",
                                                  " [30:28] Number of I/O functions= 0\n",
                                                  " [27] Memory Present= I/O only (0)\n",
                                                  " [24] S18A= support (1)\n"} +
                                          Windows(" [%1] %2= ", 8, "not support (0)\n")
                                   << true;
        // BEh is 10111110b: bit 31 ready, bits 30 to 28 = 011b = 3 functions, bit 27 memory, bit
        // 24 clear. Bits 26, 25 and 7 to 0 are set without getting a line.
        QTest::newRow("ready, 3 functions, memory, every window")
            << R48(0xBEFFFFFF)
            << QStringList{" [31] C= ready to operate after init. (1)\n",
                           " [30:28] Number of I/O functions= 3\n",
                           " [27] Memory Present= also contains SD memory (1)\n",
                           " [24] S18A= not support (0)\n"} +
                   Windows(" [%1] %2= ", 8, "support (1)\n")
            << true;
        // 0x20300 sets bits 17, 9 and 8. Bit 17 checks the carry from 2.9 to 3.0, bits 9 and 8 the
        // lower end of the range.
        QTest::newRow("windows 17, 9 and 8")
            << R48(0x00020300)
            << QStringList{" [17] 2.9-3.0= support (1)\n", " [9] 2.1-2.2= support (1)\n",
                           " [8] 2.0-2.1= support (1)\n", " [10] 2.2-2.3= not support (0)\n"}
            << false;
        QTest::newRow("7 functions") << R48(0x70000000)
                                     << QStringList{" [30:28] Number of I/O functions= 7\n"} << false;
        QTest::newRow("4 bytes") << R48(0x01000000).left(4) << QStringList() << true;
    }
    void ioOcr() { Check(SD30IoOcrText); }

    void ioRwResponse_data()
    {
        Columns();
        // The state, bit 10 and the data byte have a line even when they are zero; the error flags
        // have none while clear.
        QTest::newRow("no flags") << R48(0x0000005A)
                                  << QStringList{" [13:12] IO_CURRENT_STATE= DIS (0)\n", " [10] RFU= 0\n",
                                                 " [7:0] READ OR WRITE DATA= 5Ah\n"}
                                  << true;
        // Data 00h under set flags shows that the flags do not spill into the low byte. The upper
        // 16 bits are set too and print nothing.
        QTest::newRow("every flag") << R48(0xFFFFFF00)
                                    << QStringList{" [15] COM_CRC_ERROR= error (1)\n",
                                                   " [14] ILLEGAL_COMMAND= error (1)\n",
                                                   " [13:12] IO_CURRENT_STATE= RFU (3)\n",
                                                   " [11] ERROR= error (1)\n",
                                                   " [10] RFU= 1\n",
                                                   " [9] FUNCTION_NUMBER= error (1)\n",
                                                   " [8] OUT_OF_RANGE= error (1)\n",
                                                   " [7:0] READ OR WRITE DATA= 00h\n"}
                                    << true;
        // 0x10C3 holds 01b in bits 13 and 12, and C3h in the data byte.
        QTest::newRow("CMD state") << R48(0x000010C3)
                                   << QStringList{" [13:12] IO_CURRENT_STATE= CMD (1)\n",
                                                  " [7:0] READ OR WRITE DATA= C3h\n"}
                                   << false;
        QTest::newRow("TRN state") << R48(0x00002000) << QStringList{" [13:12] IO_CURRENT_STATE= TRN (2)\n"}
                                   << false;
        QTest::newRow("4 bytes") << R48(0x0000005A).left(4) << QStringList() << true;
    }
    void ioRwResponse() { Check(SD30IoRwResponseText); }

    void rcaResponse_data()
    {
        Columns();
        // Only the low half 0920h is decoded: bits 12 to 9 give 4, bit 8 ready, bit 5 application
        // command.
        QTest::newRow("tran, ready, application command")
            << R48(0x12340920)
            << QStringList{" [12:9] CURRENT_STATE= TRAN (4h)\n", " [8] READ_FOR_DATA= ready (1)\n",
                           " [5] APP_CMD= Enabled (1)\n"}
            << true;
        // The low half has its own bit meanings here: bit 13 is ERROR, where the card status text
        // has ERASE_RESET at that position. The two decoders cannot share one table.
        QTest::newRow("every bit set")
            << R48(0xFFFFFFFF)
            << QStringList{" [15] COM_CRC_ERROR= error (1)\n", " [14] ILLEGAL_COMMAND= error (1)\n",
                           " [13] ERROR= error (1)\n",         " [12:9] CURRENT_STATE= RESERVED (Fh)\n",
                           " [8] READ_FOR_DATA= ready (1)\n",  " [5] APP_CMD= Enabled (1)\n",
                           " [3] AKE_SEQ_ERROR= error (1)\n"}
            << true;
        // With the low half zero, just the three fixed lines are left, however many bits of the
        // upper half are set.
        QTest::newRow("the RCA has no line")
            << R48(0xFFFF0000)
            << QStringList{" [12:9] CURRENT_STATE= IDLE (0h)\n", " [8] READ_FOR_DATA= not ready (0)\n",
                           " [5] APP_CMD= Disabled (0)\n"}
            << true;
        QTest::newRow("state 8") << R48(0x00001000) << QStringList{" [12:9] CURRENT_STATE= DIS (8h)\n"}
                                 << false;
        QTest::newRow("state 9") << R48(0x00001200) << QStringList{" [12:9] CURRENT_STATE= RESERVED (9h)\n"}
                                 << false;
        QTest::newRow("4 bytes") << R48(0x12340920).left(4) << QStringList() << true;
    }
    void rcaResponse() { Check(SD30RcaResponseText); }

    void ifCond_data()
    {
        Columns();
        // 1AAh splits into 1 for the voltage in bits 11 to 8 and the echoed AAh in the low byte.
        QTest::newRow("2.7-3.6V, AAh")
            << R48(0x000001AA)
            << QStringList{" [11:8] VOLT. ACCEPTED= 2.7-3.6V (1h)\n", " [7:0] Echo-back of chk= AA\n"}
            << true;
        // F4h in byte 3 must read as 4: the high half of that byte and the two bytes before it are
        // ignored.
        QTest::newRow("only the low nibble of byte 3")
            << R48(0xFFFFF45A)
            << QStringList{" [11:8] VOLT. ACCEPTED= RESERVED (4h)\n", " [7:0] Echo-back of chk= 5A\n"}
            << true;
        QTest::newRow("8") << R48(0x00000800) << QStringList{" [11:8] VOLT. ACCEPTED= RESERVED (8h)\n"}
                           << false;
        // Values with more than one bit set, such as 3 and 15, are "NOT DEFINED"; the single bits
        // 4 and 8 are "RESERVED".
        QTest::newRow("3") << R48(0x00000300) << QStringList{" [11:8] VOLT. ACCEPTED= NOT DEFINED (3h)\n"}
                           << false;
        QTest::newRow("15") << R48(0x00000F00) << QStringList{" [11:8] VOLT. ACCEPTED= NOT DEFINED (Fh)\n"}
                            << false;
        QTest::newRow("4 bytes") << R48(0x000001AA).left(4) << QStringList() << true;
    }
    void ifCond() { Check(SD30IfCondText); }

    // Any bytes: the empty text below a decoder's length, else lines that
    // end in "\n" and depend on neither the bytes past the token nor the
    // word.
    void badInput_data()
    {
        // The function pointer travels as an integer, a type Qt's meta types already know;
        // badInput() casts it back before the call.
        QTest::addColumn<quintptr>("decoder");
        QTest::addColumn<int>("length");
        const auto row = [](const char *name, Decoder decoder, int length) {
            QTest::newRow(name) << quintptr(decoder) << length;
        };
        // The length is the shortest token the decoder accepts: 17 bytes for the two registers, 5
        // for the short responses. A decoder that starts to need another byte must have its length
        // changed here.
        row("CSD", SD30CsdText, 17);
        row("card status", SD30CardStatusText, 5);
        row("CID", SD30CidText, 17);
        row("OCR", SD30OcrText, 5);
        row("I/O OCR", SD30IoOcrText, 5);
        row("I/O read/write", SD30IoRwResponseText, 5);
        row("RCA", SD30RcaResponseText, 5);
        row("interface condition", SD30IfCondText, 5);
    }
    void badInput()
    {
        QFETCH(quintptr, decoder);
        QFETCH(int, length);
        const Decoder decode = reinterpret_cast<Decoder>(decoder);
        // The fixed seed gives the same tokens on every run and for every decoder, so a failure
        // can be repeated.
        QRandomGenerator random(42);
        QVector<QByteArray> inputs;
        // Every size from empty to a full long response, each with all bits clear, all bits set
        // and random content. This crosses both minimum lengths, 5 and 17, from below.
        for (int size = 0; size <= 17; ++size) {
            inputs << QByteArray(size, '\0') << QByteArray(size, '\xFF');
            QByteArray bytes(size, '\0');
            for (char &byte : bytes)
                byte = char(random.bounded(256));
            inputs << bytes;
        }
        // Size 8 exceeds the short responses but is too short for CSD and CID; 64 exceeds both.
        for (int size : {8, 64}) {
            for (int i = 0; i < 200; ++i) {
                QByteArray bytes(size, '\0');
                for (char &byte : bytes)
                    byte = char(random.bounded(256));
                inputs << bytes;
            }
        }
        for (const QByteArray &raw : inputs) {
            // A copy of the exact size, so a read past it shows under the sanitizers.
            const QByteArray exact(raw.constData(), raw.size());
            const QString text = decode(exact, random.generate());
            // Kept in a variable because the checks take a plain pointer into it as their message;
            // it names the failing token.
            const QByteArray hex = raw.toHex();
            if (raw.size() < length) {
                QVERIFY2(text.isEmpty(), hex.constData());
                continue;
            }
            // A token of sufficient length may still give an empty text, but never a last line
            // without its end.
            QVERIFY2(text.isEmpty() || text.endsWith(QLatin1Char('\n')), hex.constData());
            // Compares a decode of the bare minimum length and word 0 with the one above, which
            // had the full token and a random word. A difference means the decoder used bytes past
            // its length or the word.
            QCOMPARE(decode(raw.left(length), 0), text);
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc has to be included
// after it, or the program does not link.
LUMIDEX_TEST_MAIN(TestSDResponseTexts)
#include "TestSDResponseTexts.moc"
