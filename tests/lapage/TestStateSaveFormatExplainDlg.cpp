/*
 * Checks the dialog that explains the state save format, from its sample data up to the finished
 * pictures. The static functions are tested first: ExampleBytes gives 80 bytes of counting
 * records, FormatCells lays them out as a coloured hex dump, and PictureSize gives the room the
 * dump needs. The last test opens the dialog itself and looks at its labels, pictures and OK
 * button. A shared TestHome is created before the tests run and stays until the test object is
 * destroyed.
 */
#include "TestSuites.h"

#include "app/core/WorkingFolders.h"
#include "lapage/ui/StateSaveFormatExplainDlg.h"

#include "TestHome.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using Cell = StateSaveFormatExplainDlg::Cell;

class TestStateSaveFormatExplainDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exampleBytes_data();
    void exampleBytes();
    void sixteenChannelDump();
    void hundredTwentyEightChannelColours();
    void layout();
    void dialogShowsFolderAndPictures();

private:
    static QVector<Cell> byteCells(int channels);
    QScopedPointer<TestHome> m_home;
};

void TestStateSaveFormatExplainDlg::initTestCase()
{
    m_home.reset(new TestHome);
}

// The cells of the 80 bytes, without the row offsets.
QVector<Cell> TestStateSaveFormatExplainDlg::byteCells(int channels)
{
    QVector<Cell> bytes;
    const QVector<Cell> cells = StateSaveFormatExplainDlg::FormatCells(channels, 7, 15);
    for (const Cell &cell : cells) {
        // A byte is two hex digits while a row offset such as "00000010h:" has ten characters, so
        // the text length tells them apart.
        if (cell.text.size() == 2)
            bytes << cell;
    }
    return bytes;
}

void TestStateSaveFormatExplainDlg::exampleBytes_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("records");
    // 80 bytes divided by the record width: 16 channels take 2 bytes, giving 40 records.
    QTest::newRow("16") << 16 << 40;
    QTest::newRow("32") << 32 << 20;
    QTest::newRow("64") << 64 << 10;
    QTest::newRow("128") << 128 << 5;
}

void TestStateSaveFormatExplainDlg::exampleBytes()
{
    QFETCH(int, channels);
    QFETCH(int, records);
    const QByteArray bytes = StateSaveFormatExplainDlg::ExampleBytes(channels);
    QCOMPARE(bytes.size(), 80);
    // Each record holds its number, counted from 1, in its lowest byte, which comes first. With 32
    // channels the width is 4, so byte 8 holds 8 / 4 + 1 = 3 and bytes 9 to 11 are 0.
    const int width = channels / 8;
    for (int i = 0; i < 80; ++i)
        QCOMPARE(int(quint8(bytes[i])), i % width == 0 ? i / width + 1 : 0);
    // The last record starts one width before the end, and its number equals the record count.
    QCOMPARE(int(quint8(bytes[80 - width])), records);
}

void TestStateSaveFormatExplainDlg::sixteenChannelDump()
{
    const QVector<Cell> bytes = byteCells(16);
    QCOMPARE(bytes.size(), 80);
    QCOMPARE(bytes[0].text, QString("01"));
    QCOMPARE(bytes[1].text, QString("00"));
    QCOMPARE(bytes[2].text, QString("02"));
    // Record 40 starts at byte 78, and 40 is 28 in hex.
    QCOMPARE(bytes[78].text, QString("28"));
    QCOMPARE(bytes[79].text, QString("00"));
    // Each record in one colour, the first in blue, then green.
    QCOMPARE(bytes[0].colour, QColor(Qt::blue));
    QCOMPARE(bytes[1].colour, QColor(Qt::blue));
    QCOMPARE(bytes[2].colour, QColor(Qt::green));
    QCOMPARE(bytes[8].colour, QColor(Qt::red)); // the fifth record
}

void TestStateSaveFormatExplainDlg::hundredTwentyEightChannelColours()
{
    const QVector<Cell> bytes = byteCells(128);
    // At 16 bytes per record each dump row is one record, so the five colours appear in order, one
    // per row.
    const QColor rows[5] = {Qt::blue, Qt::green, QColor(255, 127, 39), QColor(128, 128, 255), Qt::red};
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(bytes[row * 16].text, QStringLiteral("0%1").arg(row + 1));
        for (int column = 0; column < 16; ++column)
            QCOMPARE(bytes[row * 16 + column].colour, rows[row]);
    }
}

void TestStateSaveFormatExplainDlg::layout()
{
    const QVector<Cell> cells = StateSaveFormatExplainDlg::FormatCells(32, 7, 15);
    // Five rows of one offset and 16 bytes: 5 * 17 = 85 cells.
    QCOMPARE(cells.size(), 85);
    QCOMPARE(cells[0].text, QString("00000000h:"));
    QCOMPARE(cells[0].colour, QColor(Qt::black));
    QCOMPARE(cells[0].box, QRect(10, 10, 63, 15));
    // With characters 7 wide, the bytes start at 10 + 63 + 20 = 93, and each takes three
    // characters, 21 pixels.
    QCOMPARE(cells[1].box, QRect(9 * 7 + 30, 10, 21, 15));
    QCOMPARE(cells[17].text, QString("00000010h:"));
    // Cell 17 is the offset of the second row, so cell 33 is that row's last byte: x = 93 + 15 *
    // 21 = 408, y = 10 + 15 = 25.
    QCOMPARE(cells[18 + 15].box, QRect(9 * 7 + 30 + 15 * 21, 25, 21, 15));
    // 57 characters are 9 for the offset and 16 * 3 for the bytes. The extra 40 are the two
    // margins of 10 and the gap of 20, so the last byte, ending at 429, keeps 10 pixels free in a
    // width of 439.
    QCOMPARE(StateSaveFormatExplainDlg::PictureSize(7, 15), QSize(57 * 7 + 40, 5 * 15 + 20));
}

void TestStateSaveFormatExplainDlg::dialogShowsFolderAndPictures()
{
    StateSaveFormatExplainDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("State Save File Format"));
    // The widgets are looked up by class and object name, so these names must stay the same as in
    // the dialog.
    QCOMPARE(dialog.findChild<QLabel *>("lbWorkDir")->text(), GetWorkingDirectory());
    for (const char *name : {"lb16Channel", "lb32Channel", "lb64Channel", "lb128Channel"}) {
        const QPixmap *picture = dialog.findChild<QLabel *>(name)->pixmap();
        QVERIFY(picture && !picture->isNull());
        // Pixel (1, 1) lies in the margin of 10 around the dump, where no text is drawn, so it
        // shows the background.
        QCOMPARE(picture->toImage().pixelColor(1, 1), QColor(Qt::white));
    }
    QCOMPARE(dialog.findChild<QGroupBox *>("gb64Channel")->title(), QString("64-Channel Format"));
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>("bnOK"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

LUMIDEX_TEST_MAIN(TestStateSaveFormatExplainDlg)
#include "TestStateSaveFormatExplainDlg.moc"
