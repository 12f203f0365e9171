#include "plugins/spmi/core/SpmiResultText.h"
#include "plugins/spmi/core/SpmiSettings.h"

#include <QtTest>

#include <cstring>
#include <memory>

class TestSpmiResultText : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LA_DECODE_PARAM> m_param{new LA_DECODE_PARAM};

private slots:
    void init()
    {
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
        QTest::newRow("MPL 255 has no text") << 4 << 255 << 0 << "" << true << 24 << 0xFFFFCCu;
        QTest::newRow("slave arbitration in decimal") << 5 << 300 << 0 << "SA:300" << true << 24 << 0xFFCC99u;
        QTest::newRow("command hex") << 7 << 0x4A << 0 << "CMD:4A" << true << 24 << 0xCCFFCCu;
        QTest::newRow("data decimal") << 8 << 0xA5 << 1 << "165" << true << 24 << 0x99FFFFu;
        QTest::newRow("data octal") << 8 << 8 << 2 << "010" << true << 24 << 0x99FFFFu;
        QTest::newRow("data binary") << 8 << 5 << 3 << "00000101" << true << 24 << 0x99FFFFu;
        QTest::newRow("data character") << 8 << 65 << 4 << "'A'" << true << 24 << 0x99FFFFu;
        QTest::newRow("data control character") << 8 << 13 << 4 << "<CR>" << true << 24 << 0x99FFFFu;
        QTest::newRow("data high character") << 8 << 0xC8 << 4 << "<c8h>" << true << 24 << 0x99FFFFu;
        QTest::newRow("odd parity") << 9 << 5 << 0 << "P" << true << 24 << 0x00FF00u;
        QTest::newRow("even parity is an error") << 9 << 4 << 0 << "P" << true << 24 << 0x3333E1u;
        QTest::newRow("MID has no colours") << 16 << 2 << 0 << "MID:02" << true << 0 << 0u;
        QTest::newRow("address in the command colour") << 17 << 3 << 0 << "A:03" << true << 24 << 0xCCFFCCu;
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
        m_param->u32Flags = LA_FLAG_GROUP_VALUE;
        char buffer[128];
        QVERIFY(SpmiResultText::DataConv(m_param.get(), reinterpret_cast<intptr_t>(group), buffer, 128));
        QCOMPARE(QByteArray(buffer), QByteArray("MPL3"));
        const int32_t idle[] = {1, LaResultCode(18, 0)};
        QVERIFY(!SpmiResultText::DataConv(m_param.get(), reinterpret_cast<intptr_t>(idle), buffer, 128));
    }

    void testTextIsCutToTheBuffer()
    {
        char buffer[4];
        SpmiResultText::Convert(m_param.get(), LaResultCode(7, 0x4A), buffer, 4);
        QCOMPARE(QByteArray(buffer), QByteArray("CMD"));
    }
};

QTEST_GUILESS_MAIN(TestSpmiResultText)
#include "TestSpmiResultText.moc"
