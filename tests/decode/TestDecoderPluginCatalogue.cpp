/*
 * Exercises the decoder plug-in catalogue with Qt Test: normalising and sorting, lookup by name,
 * quick-set values, and details read straight from a library file. A list of five entries goes in
 * through SetDecoderPlugins before each test function and data row, so the reordering in one test
 * cannot shift the indexes another expects. The last entry points at the test plug-in, which
 * supplies the values that need a loaded library.
 */
#include "TestHome.h"
#include "TestSuites.h"
#include "decode/core/DecoderPluginCatalogue.h"

#include <QtTest>

namespace {
const QString kFixture = QStringLiteral(LUMIDEX_TEST_PLUGIN_DIR "/Test Decoder@Test Display.so");
const QString kNotAPlugin = QStringLiteral(LUMIDEX_TEST_PLUGIN_DIR "/NotAPlugin.so");
} // namespace

class TestDecoderPluginCatalogue : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;

private slots:
    void init()
    {
        SetDecoderPlugins({{"Nand Flash", "Flash", "/p/nand.so"},
                           {"I2C", "I2C Bus", "/p/i2c.so"},
                           {"spi", "SPI", "/p/spi1.so"},
                           {"SPI", "Quad SPI", "/p/spi2.so"},
                           {"Test Decoder", "Test Display", kFixture}});
    }

    void testNormaliseAndSort()
    {
        NormalizePluginNames();
        SortPluginLists();
        // The order ignores case: NAND Flash comes before spi, and spi and SPI tie and keep their
        // incoming order. Comparing the paths as well catches a sort that moves names without
        // their files.
        QCOMPARE(DecoderPluginNames(), QStringList({"I2C", "NAND Flash", "spi", "SPI", "Test Decoder"}));
        QCOMPARE(DecoderPluginPaths(),
                 QStringList({"/p/i2c.so", "/p/nand.so", "/p/spi1.so", "/p/spi2.so", kFixture}));
    }

    void testFind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("index");
        QTest::newRow("name") << "I2C"
                              << "/p/i2c.so" << 1;
        QTest::newRow("display name only") << "Quad SPI"
                                           << "/p/spi2.so" << 3;
        // The file lookup takes the exact name SPI of entry 3 over entry 2, whose display name is
        // SPI. The index lookup ignores case and stops at entry 2, so the two calls may point at
        // different entries.
        QTest::newRow("names before display names") << "SPI"
                                                    << "/p/spi2.so" << 2;
        QTest::newRow("index without case") << "i2c bus"
                                            << "" << 1;
        QTest::newRow("none") << "CAN"
                              << "" << -1;
    }
    void testFind()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(int, index);
        QCOMPARE(FindPluginFile(name), file);
        QCOMPARE(FindPluginIndex(name), index);
    }

    void testQuickSetInfo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("rate");
        // This name is not in the list, so its values cannot depend on an installed plug-in.
        QTest::newRow("sdio without a plug-in") << "sdio" << true << 6 << 800 << 0;
        QTest::newRow("USB PD") << "usb pd 3.0" << true << 0 << 900 << 200000000;
        QTest::newRow("from the plug-in") << "Test Decoder" << true << 3 << 1200 << 50000000;
        QTest::newRow("plug-in without the export") << "I2C" << false << -1 << -1 << -1;
    }
    void testQuickSetInfo()
    {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QFETCH(int, mode);
        QFETCH(int, threshold);
        QFETCH(int, rate);
        // Starting from -1 shows whether a call wrote to the record: the I2C row expects false and
        // three untouched values.
        LaQuickSetRecord record = {-1, -1, -1};
        QCOMPARE(GetPluginQuickSetInfo(name, record), ok);
        QCOMPARE(record.iCaptureMode, mode);
        QCOMPARE(record.iThresholdMv, threshold);
        QCOMPARE(record.iSampleRateHz, rate);
    }

    void testReadNames()
    {
        QCOMPARE(ReadPluginName(kFixture), QString("Test Decoder"));
        QCOMPARE(ReadPluginDisplayName(kFixture), QString("Test Display"));
        QCOMPARE(GetPluginChannelCount(kFixture), 1);
        QString error;
        QCOMPARE(ReadPluginName(kNotAPlugin, &error), QString());
        // The message has to name the export that could not be found.
        QVERIFY(error.contains("GetPluginInfo"));
        QCOMPARE(GetPluginChannelCount(kNotAPlugin), 0);
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestDecoderPluginCatalogue)
#include "TestDecoderPluginCatalogue.moc"
