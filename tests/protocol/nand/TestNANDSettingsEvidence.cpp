// A protocol-analyzer page set to NAND flash in the main window on a
// simulated instrument with the NAND probe: the user opens the protocol
// settings, chooses the part W29N01GV from the Winbond list, sets a
// CMD/ADDR/DATA trigger on its erase command and a busy-time check, ticks
// row addressing and confirms its dialog; Cancel leaves the settings as
// they were opened, OK stores them and the next capture names the commands
// after the part, splits the row addresses into its fields and marks the
// row the device triggered on. The page's screen is kept in
// build/<flavour>/screens.

#include "ModalDriver.h"
#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/core/PacketDetailText.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/cPANAND_FWData.h"
#include "protocol/ui/cCommonSetDlg.h"
#include "storage/ui/KDN_PAProtocolDlg.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace NANDLayout;

namespace {

constexpr int kNandId = kReportedId;

// A chip brought up, a page read, erases of two blocks with their status,
// a program: the erase of block 3 (row 0000C0h) is what the trigger takes.
QString EraseTraffic()
{
    const QStringList frames{
        QStringLiteral("C FF busy=5"),
        QStringLiteral("C 90 A 00 D EF F1 80 95"),
        QStringLiteral("C 00 A 00 00 05 00 00 C 30 busy=20 D rnd64"),
        QStringLiteral("C 60 A 40 00 00 C D0 busy=2000"),
        QStringLiteral("C 70 D E0"),
        QStringLiteral("C 60 A C0 00 00 C D0 busy=2100"),
        QStringLiteral("C 70 D E0"),
        QStringLiteral("C 80 A 00 00 06 00 00 D rnd64 C 10 busy=300"),
        QStringLiteral("C 70 D E0"),
    };
    return QStringLiteral("seed 47\npa-nand CHIP rate=40000000 frames=\"%1\" gap=20-200 repeat=0\n")
        .arg(frames.join(QStringLiteral("; ")));
}

template <typename T> T *Child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// Answers the next modal dialog of that object name: `fill` sets its
// controls, then its button of that name is clicked; the title it had is
// kept.
void AnswerDialog(const char *dialogName, std::function<void(QWidget *)> fill, const char *button,
                  QString *title)
{
    const QString name = QLatin1String(dialogName);
    const QString buttonName = QLatin1String(button);
    onNextModal(
        [fill, buttonName, title](QWidget *dialog) {
            *title = dialog->windowTitle();
            if (fill)
                fill(dialog);
            if (auto *b = dialog->findChild<QPushButton *>(buttonName))
                b->click();
            else if (auto *d = qobject_cast<QDialog *>(dialog))
                d->done(0); // no such button: the test fails on what follows
        },
        [name](QWidget *modal) { return modal->objectName() == name; });
}

void ChoosePart(QWidget *dialog)
{
    auto *vendors = Child<QComboBox>(dialog, "m_CB_Vendors");
    vendors->setCurrentIndex(vendors->findText(QStringLiteral("Winbond")));
    auto *models = Child<QListWidget>(dialog, "m_LV_Models");
    for (int i = 0; i < models->count(); ++i) {
        if (models->item(i)->text().contains(QLatin1String("W29N01GV")))
            models->setCurrentRow(i);
    }
}

// The user's choices on the page, each dialog answered with `button`.
void ChooseOnThePage(cCommonSetDlg *settings, const char *button, QStringList *titles)
{
    QString title;
    AnswerDialog("NANDSetVendorsDlg", &ChoosePart, button, &title);
    Child<QPushButton>(settings, "m_BN_Vendors")->click();
    *titles << title;

    auto *trigOn = Child<QGroupBox>(settings, "m_TrigOn");
    trigOn->setChecked(true);
    emit trigOn->clicked(true);
    Child<QCheckBox>(settings, "m_CK_Trigger")->click();
    AnswerDialog(
        "NANDSetTrigDlg",
        [](QWidget *dialog) {
            auto *cmd = Child<QLineEdit>(dialog, "m_ED_CMD");
            cmd->setText(QStringLiteral("60h"));
            emit cmd->textEdited(cmd->text());
            auto *row = Child<QLineEdit>(dialog, "m_ED_RowAddr");
            row->setText(QStringLiteral("0000C0h"));
            emit row->textEdited(row->text());
        },
        button, &title);
    Child<QPushButton>(settings, "m_Bn_TriggerOn")->click();
    *titles << title;

    Child<QCheckBox>(settings, "m_GP_BusyTimeCheck")->click();
    AnswerDialog(
        "NANDSetOptionDlg",
        [](QWidget *dialog) {
            auto *limit = Child<QLineEdit>(dialog, "m_ED_BusyTime");
            limit->setText(QStringLiteral("1"));
            emit limit->textEdited(limit->text());
        },
        button, &title);
    Child<QPushButton>(settings, "m_BN_BusyTimeCheck")->click();
    *titles << title;

    Child<QCheckBox>(settings, "m_CK_RowAddrDetails")->click();
    AnswerDialog("NANDSetRowAddrDetailsDlg", {}, button, &title);
    Child<QPushButton>(settings, "m_BN_SetRowAddrDetails")->click();
    *titles << title;
}

QByteArray BlockOf(PASubWindow *page)
{
    return QByteArray(reinterpret_cast<const char *>(page->ProtocolModule()->Param()->Block()), kParamSize);
}

} // namespace

class TestNANDSettingsEvidence : public StandInSuite
{
    Q_OBJECT

private slots:
    void cancelAfterAcceptedDialogsKeepsTheOpenedSettings()
    {
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        QString error;
        BusWindowRun run;
        PASubWindow *page =
            run.Open(standIn, kNandId, EraseTraffic(), &error, 320, {}, QStringLiteral("probes = 1,6\n"));
        QVERIFY2(page, qPrintable(error));
        const QByteArray opened = BlockOf(page);
        {
            KDN_PAProtocolDlg dialog(page, page);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            cCommonSetDlg *settings = dialog.SettingsPage();
            QVERIFY(settings);
            QStringList titles;
            ChooseOnThePage(settings, "bnOK", &titles);
            QCOMPARE(titles, (QStringList{"Vendors Settings", "Trigger Settings", "Busy Time Check Settings",
                                          "Set Row Addressing"}));
            // The accepted dialogs wrote into the settings ...
            QVERIFY(BlockOf(page) != opened);
            dialog.findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
            QCOMPARE(dialog.State(), int(KDN_PAProtocolDlg::Cancelled));
        }
        // ... and Cancel puts them back byte for byte.
        QVERIFY(BlockOf(page) == opened);
    }

    void chosenPartTriggerAndRowFieldsReachTheCapture()
    {
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        QString error;
        BusWindowRun run;
        PASubWindow *page =
            run.Open(standIn, kNandId, EraseTraffic(), &error, 320, {}, QStringLiteral("probes = 1,6\n"));
        QVERIFY2(page, qPrintable(error));
        {
            KDN_PAProtocolDlg dialog(page, page);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            cCommonSetDlg *settings = dialog.SettingsPage();
            QVERIFY(settings);
            QCOMPARE(settings->metaObject()->className(), "cNANDSetDlg");
            QStringList titles;
            ChooseOnThePage(settings, "bnOK", &titles);
            QCOMPARE(Child<QPushButton>(settings, "m_BN_Vendors")->text(),
                     QStringLiteral("Winbond-W29N01GV"));
            QCOMPARE(Child<QPushButton>(settings, "m_Bn_TriggerOn")->text(), QStringLiteral("CMD:60h"));
            QCOMPARE(Child<QPushButton>(settings, "m_BN_BusyTimeCheck")->text(), QStringLiteral(" >= 1 ms"));
            QTest::qWait(100);
            QDir().mkpath(QStringLiteral(LUMIDEX_SCREENS_DIR));
            QVERIFY(settings->grab().save(QStringLiteral(LUMIDEX_SCREENS_DIR "/nand-settings.png")));
            dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
            QCOMPARE(dialog.State(), int(KDN_PAProtocolDlg::Confirmed));
        }
        const cProtocolParam *param = page->ProtocolModule()->Param();
        const quint8 *b = param->Block();
        QCOMPARE(int(b[kTriggerOnOffset]), 1);
        QCOMPARE(int(b[kCmdAddrDataTriggerOffset]), 1);
        QCOMPARE(int(b[kBusyCheckOnOffset]), 1);
        QCOMPARE(int(b[kRowAddrDetailsOffset]), 1);

        QVERIFY2(BusCaptureEvidence::RunRows(standIn, page, 8, &error), qPrintable(error));
        // The device got the block with the trigger object: the erase
        // command 60h and the three row address cycles of 0000C0h, fully
        // cared; the busy-time word on.
        const QByteArray sent = BusCaptureEvidence::SentBlock(standIn, kConfigSize);
        QCOMPARE(sent.size(), kConfigSize);
        const auto *object = reinterpret_cast<const quint8 *>(sent.constData()) + kConfigObjectOffset;
        const QByteArray entries(reinterpret_cast<const char *>(object), kConfigObjectSize);
        QCOMPARE(entries.mid(kObjCmdCount, 5).toHex(' '), QByteArray("04 60 c0 00 00"));
        QCOMPARE(entries.mid(kObjCmdMasks, 4).toHex(' '), QByteArray("ff ff ff ff"));
        quint32 busyWord = 0;
        std::memcpy(&busyWord, sent.constData() + kConfigPartOffset + kPartBusyWord, sizeof busyWord);
        QVERIFY(busyWord & kBusyWordOn);

        // The rows: the part's command names, the row address split into
        // its fields, the triggered erase marked.
        PADataModel *model = page->DataModel();
        QStringList texts;
        bool triggered = false;
        QStringList paneDetails;
        for (qint64 i = 0; i < model->RecordCount(); ++i) {
            const PAReportRecord row = model->CopyRecord(i);
            QStringList values;
            for (const QVariant &v : row.values)
                values << v.toString();
            texts << values.join(QLatin1Char(','));
            QString detail;
            ProtocolModule_PacketDetail(page->ProtocolModule(), row,
                                        ProtocolModule_DetailField(page->ProtocolModule()), &detail, 0);
            texts << detail;
            // The detail pane's text of the row's data cell: the fields one
            // a line, as the pane shows the markup.
            const QString pane = RichTextToPlain(
                model->data(model->index(int(i), cPANAND_FWData::DataValue + 1), PADataModel::DetailRole).toString());
            if (pane.contains(QLatin1String("Block = ")))
                paneDetails << pane;
            if (row.flags & PAReportRecord::TriggerIcon)
                triggered = true;
        }
        const QString all = texts.join(QLatin1Char('|'));
        QVERIFY2(all.contains(QLatin1String("[15:6]Block = ")), qPrintable(all.left(600)));
        QVERIFY(!paneDetails.isEmpty());
        QVERIFY2(paneDetails.first().contains(QLatin1String("\nRow Address\n[5:0]Page = ")),
                 qPrintable(paneDetails.first()));
        QVERIFY2(paneDetails.first().contains(QLatin1String("\n[15:6]Block = ")), qPrintable(paneDetails.first()));
        // The export names the commands after the part.
        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-nand-settings"), EraseTraffic(), &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        const QByteArray exported = lines.join('\n');
        for (const char *text : {"BLOCK ERASE", "READ STATUS", "PAGE PROGRAM", "READ ID"})
            QVERIFY2(exported.contains(text),
                     qPrintable(QString::fromLatin1(text) + " in " + exported.left(800)));
        QVERIFY(triggered);
    }
};

LUMIDEX_TEST_MAIN(TestNANDSettingsEvidence)
#include "TestNANDSettingsEvidence.moc"
