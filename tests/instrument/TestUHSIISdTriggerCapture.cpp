// A UHS-II capture triggered on a legacy SD command: the command set in the
// UHS-II settings page's legacy SD editor as a user sets it (a type from
// the list, a field typed, OK), the page's configuration block, and the
// stand-in's record stream of SD-TRAN commands, whose trigger lands on the
// first packet carrying that command (and nowhere when none does).

#include "ModalDriver.h"
#include "StorageLineRecords.h"
#include "TestSuites.h"

#include "instrument/PaStream.h"
#include "instrument/PaUHSIIFrames.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/uhsii/core/cUHSIIParam.h"
#include "protocol/uhsii/ui/cUHSIISetDlg.h"
#include "trigger/core/ProtocolTrigBlock.h"
#include "trigger/storage/sd/ui/SDFrameFieldArea.h"
#include "trigger/storage/sd/ui/SDStorageDialogs.h"
#include "trigger/storage/sd/ui/UHSII_SDTrigWidget.h"
#include "trigger/ui/cInputEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

namespace {

constexpr uint64_t kSampleRate = 2000000000;

using Word = StorageLineRecords::NarrowWord;

// An SD-TRAN CCMD on D0: the header, then the legacy token (reserved, APP
// and the command index, then the argument).
QString Ccmd(int command, quint32 argument)
{
    return QStringLiteral("h:01 00 40 %1 %2 %3 %4 %5 crc")
        .arg(command, 2, 16, QLatin1Char('0'))
        .arg(argument >> 24, 2, 16, QLatin1Char('0'))
        .arg((argument >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((argument >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg(argument & 0xFF, 2, 16, QLatin1Char('0'));
}

// The SOP words of the packets, in order.
std::vector<size_t> PacketStarts(const std::vector<Word> &words)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < words.size(); ++i) {
        if (!words[i].special && (words[i].data & PaUHSIIFrames::kControlFlag) &&
            (words[i].data & 0xFF) == PaUHSIIFrames::kSop)
            starts.push_back(i);
    }
    return starts;
}

} // namespace

class TestUHSIISdTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // As the program does at its start.
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        RegisterSDStorageDialogs();
    }

    void triggersOnTheLegacyCommand_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("address"); // the argument's last byte, as typed
        QTest::addColumn<int>("packet");      // the packet the trigger lands on, -1 none
        QTest::newRow("CMD 17 at 40h") << "CMD 17 - READ_SINGLE_BLOCK" << "40h" << 2;
        QTest::newRow("CMD 17 anywhere") << "CMD 17 - READ_SINGLE_BLOCK" << "" << 1;
        QTest::newRow("CMD 18") << "CMD 18 - READ_MULTIPLE_BLOCK" << "" << 0;
        QTest::newRow("CMD 24: not on the bus") << "CMD 24 - WRITE_BLOCK" << "" << -1;
    }
    void triggersOnTheLegacyCommand()
    {
        QFETCH(QString, type);
        QFETCH(QString, address);
        QFETCH(int, packet);
        cUHSIIParam param;
        param.SetDefaults();
        quint8 *b = param.Block();
        b[UHSIILayout::kTriggerOnOffset] = 1;
        b[UHSIILayout::kCondEnableOffset + UHSIILayout::SdCommandCondition] = 1;
        cUHSIISetDlg page(&param);
        QString title;
        onNextModalOf<UHSII_SDTrigWidget>([&](UHSII_SDTrigWidget *dialog) {
            title = dialog->windowTitle();
            QComboBox *types = dialog->Form().cbCmdType;
            types->setCurrentIndex(types->findText(type));
            SDFrameFieldArea &area = *dialog->Form().area;
            if (!address.isEmpty()) {
                for (int i = 0; i < area.FieldCount(); ++i) {
                    if (QByteArray(area.Leaf(i)->row->label) == "Data Address [7:0]") {
                        emit area.Field(i)->sig_SetFocus();
                        area.HideMenu();
                        area.Field(i)->setText(address);
                        emit area.Field(i)->sig_KillFocus();
                    }
                }
            }
            dialog->Button(1)->click();
        });
        page.findChild<QPushButton *>(QStringLiteral("m_TrigSD_CMD_Set"))->click();
        QCOMPARE(title, QStringLiteral("Legacy SD Trigger Settings"));
        page.SettingOK();

        QByteArray config;
        QVERIFY(param.BuildConfigBlock(0, &config) > 0);
        const std::vector<uint8_t> block(config.begin(), config.end());
        const QString line = QStringLiteral("pa-uhs2 CARD rate=125000000 frames=\"%1; %2; %3\"\n")
                                 .arg(Ccmd(18, 0x1000), Ccmd(17, 0x2041), Ccmd(17, 0x2040));
        PaStream stream;
        const std::vector<Word> words = StorageLineRecords::NarrowRun("uhs2", line, block, kSampleRate, &stream);
        const std::vector<size_t> starts = PacketStarts(words);
        QCOMPARE(starts.size(), size_t(3));
        uint64_t at = 0;
        const bool triggered = stream.FirstTrigger(0, 1u << 20, &at);
        QCOMPARE(triggered, packet >= 0);
        if (triggered)
            QCOMPARE(at, words[starts[size_t(packet)]].offset);
    }
};

LUMIDEX_TEST_MAIN(TestUHSIISdTriggerCapture)
#include "TestUHSIISdTriggerCapture.moc"
