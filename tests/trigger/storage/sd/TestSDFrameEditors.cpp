// The SD trigger editors over the frame-field grid: the legacy SD editor of
// the UHS-II page (its 12-byte setting, the fields past its 40 bits), the
// trigger-object dialog of the SD 3.0 and eMMC pages (its 36-byte object,
// its lists), and the grid they share (captions, value menus, unreadable
// texts, room for the scroll bar).

#include "TestSuites.h"

#include "trigger/storage/sd/ui/SDFrameFieldArea.h"
#include "trigger/storage/sd/ui/SD_TrigObjDlg.h"
#include "trigger/storage/sd/ui/UHSII_SDTrigWidget.h"
#include "trigger/ui/cInputEdit.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <cstring>

namespace {

QByteArray Hex(const quint8 *bytes, int n)
{
    return QByteArray(reinterpret_cast<const char *>(bytes), n).toHex(' ').toUpper();
}

// The field whose caption or label starts with `label`.
int FieldNamed(const SDFrameFieldArea &area, const char *label)
{
    for (int i = 0; i < area.FieldCount(); ++i) {
        if (std::strncmp(area.Leaf(i)->row->label, label, std::strlen(label)) == 0)
            return i;
    }
    return -1;
}

// Types into field i as a user does: focus in, the text, focus out.
void Type(SDFrameFieldArea &area, int i, const QString &text)
{
    cInputEdit *edit = area.Field(i);
    QVERIFY(edit);
    emit edit->sig_SetFocus();
    area.HideMenu();
    edit->setText(text);
    emit edit->sig_KillFocus();
}

QByteArray Setting(std::initializer_list<int> bytes)
{
    QByteArray s(UHSII_SDTrigWidget::kSettingBytes, '\0');
    int i = 0;
    for (int b : bytes)
        s[i++] = char(b);
    return s;
}

} // namespace

class TestSDFrameEditors : public QObject
{
    Q_OBJECT

private slots:
    // The legacy SD editor: a type chosen, some fields typed, OK; the 12
    // bytes it hands back.
    void legacySetting_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray fresh = Setting({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0});
        // reserved 0, APP 0, Command 010001: 11h with every bit cared.
        QTest::newRow("CMD 17") << fresh << 13 << QString() << QString()
                                << QByteArray("11 00 00 00 00 FF 00 00 00 00 0D 00");
        QTest::newRow("CMD 17 at an address")
            << fresh << 13 << "Data Address[31:24]" << "12h" << QByteArray("11 12 00 00 00 FF FF 00 00 00 0D 00");
        // APP is fixed 1 for the application commands.
        QTest::newRow("ACMD 41") << fresh << 31 << QString() << QString()
                                 << QByteArray("69 00 00 00 00 FF 00 00 00 00 1F 00");
        QTest::newRow("fresh, Any Command")
            << fresh << -1 << QString() << QString() << QByteArray("00 00 00 00 00 80 00 00 00 00 00 00");
        // A 128-bit response: only its first 40 bits are kept, the list
        // selector stays.
        QTest::newRow("R2(CID) head") << Setting({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}) << 1 << "Manufacturer ID"
                                      << "A5h" << QByteArray("A5 00 00 00 00 FF 00 00 00 00 01 01");
        QTest::newRow("200 characters are don't care")
            << fresh << 13 << "Data Address[31:24]" << QString(200, QLatin1Char('1'))
            << QByteArray("11 00 00 00 00 FF 00 00 00 00 0D 00");
        QTest::newRow("an unreadable text is don't care")
            << fresh << 13 << "Data Address[31:24]" << "1G" << QByteArray("11 00 00 00 00 FF 00 00 00 00 0D 00");
    }
    void legacySetting()
    {
        QFETCH(QByteArray, setting);
        QFETCH(int, type);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        UHSII_SDTrigWidget dialog(reinterpret_cast<const quint8 *>(setting.constData()));
        if (type >= 0)
            dialog.Form().cbCmdType->setCurrentIndex(type);
        SDFrameFieldArea &area = *dialog.Form().area;
        if (!field.isEmpty()) {
            const int i = FieldNamed(area, field.toLatin1().constData());
            QVERIFY(i >= 0);
            Type(area, i, text);
        }
        dialog.Button(1)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        quint8 out[UHSII_SDTrigWidget::kSettingBytes];
        dialog.GetTrigSetting(out);
        QCOMPARE(Hex(out, 12), expected);
    }

    // Choosing a type clears the stored bits until the next store; a
    // stored setting shows its bits, don't care where the mask is 0, fixed
    // fields included, and OK writes the fixed fields again.
    void legacyStoredSettingShowsItsBits()
    {
        const QByteArray stored = Setting({0x11, 0x12, 0, 0, 0, 0x3F, 0xFF, 0, 0, 0, 13, 0});
        UHSII_SDTrigWidget dialog(reinterpret_cast<const quint8 *>(stored.constData()));
        QCOMPARE(dialog.GetCommandText(), QStringLiteral("CMD 17 - READ_SINGLE_BLOCK"));
        SDFrameFieldArea &area = *dialog.Form().area;
        QCOMPARE(area.Field(0)->text(), QStringLiteral("X")); // reserved, mask 0
        QCOMPARE(area.Field(FieldNamed(area, "Command"))->text(), QStringLiteral("17"));
        QCOMPARE(area.Field(FieldNamed(area, "Data Address[31:24]"))->text(), QStringLiteral("12h"));
        dialog.Button(1)->click();
        quint8 out[12];
        dialog.GetTrigSetting(out);
        QCOMPARE(Hex(out, 12), QByteArray("11 12 00 00 00 FF FF 00 00 00 0D 00"));

        dialog.Form().cbCmdType->setCurrentIndex(14);
        dialog.GetTrigSetting(out);
        QCOMPARE(Hex(out, 12), QByteArray("00 00 00 00 00 00 00 00 00 00 0D 00"));
    }

    void legacyLists_data()
    {
        QTest::addColumn<int>("selector");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::newRow("commands") << 0 << 34 << "Any Command";
        QTest::newRow("responses") << 1 << 11 << "SD R1";
        QTest::newRow("any other selector") << 7 << 11 << "SD R1";
    }
    void legacyLists()
    {
        QFETCH(int, selector);
        QFETCH(int, count);
        QFETCH(QString, first);
        // A stored index past the list opens on its first entry.
        const QByteArray s = Setting({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, selector});
        UHSII_SDTrigWidget dialog(reinterpret_cast<const quint8 *>(s.constData()));
        QCOMPARE(dialog.Form().cbCmdType->count(), count);
        QCOMPARE(dialog.GetCommandText(), first);
    }

    // The fields of a 128-bit response past the setting's 40 bits: shown
    // don't care, disabled, never written (bytes 10 and 11 stay).
    void legacyFieldsPastTheSetting()
    {
        const QByteArray s = Setting({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1});
        UHSII_SDTrigWidget dialog(reinterpret_cast<const quint8 *>(s.constData()));
        SDFrameFieldArea &area = *dialog.Form().area;
        QCOMPARE(dialog.GetCommandText(), QStringLiteral("SD R2(CSD Ver.1)"));
        int past = 0;
        for (int i = 0; i < area.FieldCount(); ++i) {
            const StorageFieldLeaf &leaf = *area.Leaf(i);
            if (leaf.position < UHSII_SDTrigWidget::kStoredBits)
                continue;
            ++past;
            QVERIFY2(!area.Field(i)->isEnabled(), leaf.row->label);
            QVERIFY2(area.Field(i)->text().startsWith(QLatin1Char('X')), leaf.row->label);
        }
        QVERIFY(past > 0);
        dialog.Button(1)->click();
        quint8 out[12];
        dialog.GetTrigSetting(out);
        QCOMPARE(int(out[10]), 2);
        QCOMPARE(int(out[11]), 1);
    }

    // The value menu under a field: what it offers and what a choice enters.
    void valueMenu_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("head");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("entered");
        QTest::newRow("1 bit, any") << 33 << "APP" << QStringList{"Xh (Any)", "0h", "1h"} << 3 << 0 << "X";
        QTest::newRow("1 bit, 1h") << 33 << "APP" << QStringList{"Xh (Any)", "0h", "1h"} << 3 << 2 << "1";
        QTest::newRow("no menu") << 33 << "[37:32]" << QStringList{} << 0 << -1 << QString();
        QTest::newRow("fixed") << 13 << "reserved" << QStringList{} << 0 << -1 << QString();
    }
    void valueMenu()
    {
        QFETCH(int, type);
        QFETCH(QString, field);
        QFETCH(QStringList, head);
        QFETCH(int, count);
        QFETCH(int, choice);
        QFETCH(QString, entered);
        const QByteArray s = Setting({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, quint8(type), 0});
        UHSII_SDTrigWidget dialog(reinterpret_cast<const quint8 *>(s.constData()));
        SDFrameFieldArea &area = *dialog.Form().area;
        const int i = FieldNamed(area, field.toLatin1().constData());
        QVERIFY(i >= 0);
        emit area.Field(i)->sig_SetFocus();
        const QList<QAction *> actions = area.ValueMenu()->actions();
        QCOMPARE(actions.size(), count);
        for (int k = 0; k < head.size(); ++k)
            QCOMPARE(actions[k]->text(), head[k]);
        QVERIFY(area.Detail()->text().startsWith(QString::fromLatin1(area.Leaf(i)->row->label)));
        if (choice >= 0) {
            actions[choice]->trigger();
            QCOMPARE(area.Field(i)->text(), entered);
        }
        area.HideMenu();
    }

    // The trigger-object dialog of the SD 3.0 and eMMC pages.
    void objectDialogLists_data()
    {
        QTest::addColumn<bool>("eMMC");
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::newRow("SD commands") << false << false << 36 << "Any Command";
        QTest::newRow("eMMC commands") << true << false << 50 << "Any Command";
        QTest::newRow("SD, restricted") << false << true << 34 << "CMD 0 - GO_IDLE_STATE";
        QTest::newRow("eMMC, restricted") << true << true << 48 << "CMD 0 - GO_IDLE_STATE";
    }
    void objectDialogLists()
    {
        QFETCH(bool, eMMC);
        QFETCH(bool, restricted);
        QFETCH(int, count);
        QFETCH(QString, first);
        const quint8 entry[SD_TrigObjDlg::kEntryBytes] = {};
        SD_TrigObjDlg dialog(entry, -1, eMMC, true, restricted);
        QComboBox *types = dialog.Form().cbCmdType;
        QCOMPARE(types->count(), count);
        QCOMPARE(types->itemText(0), first);
        QCOMPARE(types->findText(QStringLiteral("Filter")), -1);
        QVERIFY(!dialog.Form().raCmd->isVisibleTo(&dialog));
        QVERIFY(!dialog.Form().wdData0Cond->isVisibleTo(&dialog));
        // Opening on defaults: every free field don't care.
        const SDFrameFieldArea &area = *dialog.Form().area;
        for (int i = 0; i < area.FieldCount(); ++i) {
            if (!FieldIsFixed(*area.Leaf(i)->row) && !(area.Leaf(i)->row->flags & PresetFromEntryNumber))
                QVERIFY2(area.Field(i)->text().startsWith(QLatin1Char('X')), area.Leaf(i)->row->label);
        }
    }

    void objectDialogStores_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<int>("byte1");
        // S 0, T 1, Command 010001: 51h; the CRC don't care, the end bit
        // left out.
        QTest::newRow("CMD 17") << 16 << QString() << QString() << QByteArray("51 00 00 00 00 00 | FF 00 00 00 00 00")
                                << 1;
        QTest::newRow("CMD 17, address")
            << 16 << "Data Address [7:0]" << "34h" << QByteArray("51 00 00 00 34 00 | FF 00 00 00 FF 00") << 5;
        QTest::newRow("an invalid text") << 16 << "Data Address [7:0]" << "XYZ"
                                         << QByteArray("51 00 00 00 00 00 | FF 00 00 00 00 00") << 1;
    }
    void objectDialogStores()
    {
        QFETCH(int, type);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QByteArray, pattern);
        QFETCH(int, byte1);
        quint8 entry[SD_TrigObjDlg::kEntryBytes];
        std::memset(entry, 0xEE, sizeof entry); // a type change clears the bits
        entry[1] = 0x20 | 0xC0;
        SD_TrigObjDlg dialog(entry, -1, false, true, false);
        dialog.Form().cbCmdType->setCurrentIndex(type);
        SDFrameFieldArea &area = *dialog.Form().area;
        QCOMPARE(area.Field(FieldNamed(area, "Command"))->text(), QStringLiteral("17"));
        if (!field.isEmpty()) {
            const int i = FieldNamed(area, field.toLatin1().constData());
            QVERIFY(i >= 0);
            Type(area, i, text);
            // An unreadable text is red, with the reason as its tip.
            const bool invalid = text == QLatin1String("XYZ");
            QCOMPARE(area.Field(i)->styleSheet().contains(QLatin1String("255, 0, 0")), invalid);
            QCOMPARE(area.Field(i)->toolTip().isEmpty(), !invalid);
        }
        dialog.Button(1)->click();
        quint8 out[SD_TrigObjDlg::kEntryBytes];
        qint8 index = -1;
        dialog.GetCmdTrigSetting(out, &index);
        QCOMPARE(int(index), type);
        QCOMPARE(Hex(out + 2, 6) + " | " + Hex(out + 19, 6), pattern);
        QCOMPARE(Hex(out + 8, 11), QByteArray("00 00 00 00 00 00 00 00 00 00 00"));
        QCOMPARE(int(out[1]), 0x20 | byte1); // DATA0 bits cleared, bit 5 kept
        QCOMPARE(int(out[0]), 0xEE & ~0xC1);
    }

    // A stored response object reopens on the response list with its bits.
    void objectDialogReopensAResponse()
    {
        quint8 entry[SD_TrigObjDlg::kEntryBytes] = {};
        entry[2] = 0x00; // S 0, T 0
        entry[3] = 0x80;
        entry[19] = 0xC0;
        entry[20] = 0x80;
        SD_TrigObjDlg dialog(entry, 0, false, false, false);
        QVERIFY(dialog.Form().raResp->isChecked());
        QCOMPARE(dialog.CurrentTypeText(), QStringLiteral("SD R1"));
        SDFrameFieldArea &area = *dialog.Form().area;
        QCOMPARE(area.Field(FieldNamed(area, "OUT_OF_RANGE"))->text(), QStringLiteral("1"));
        QCOMPARE(area.Field(FieldNamed(area, "ADDRESS_ERROR"))->text(), QStringLiteral("X"));
        dialog.Button(2)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Captions take the eight colours in turn; fixed fields the ninth, and
    // are disabled. A frame above 48 bits leaves room for the scroll bar.
    void captionsAndWidths()
    {
        SDFrameFieldArea area;
        area.resize(600, 300);
        area.SetTable(SdR1Fields, "SD R1", "SD R1");
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        const QString fixed = QStringLiteral("background-color: %1;").arg(SDFrameFieldArea::FieldColour(8).name());
        QCOMPARE(SDFrameFieldArea::FieldColour(8), QColor(180, 180, 180));
        QCOMPARE(area.CaptionOf(0)->styleSheet(), fixed);
        QVERIFY(!area.CaptionOf(0)->isEnabled());
        QCOMPARE(area.CaptionOf(2)->styleSheet(),
                 QStringLiteral("background-color: %1;").arg(SDFrameFieldArea::FieldColour(0).name()));
        QCOMPARE(area.CaptionOf(3)->styleSheet(),
                 QStringLiteral("background-color: %1;").arg(SDFrameFieldArea::FieldColour(1).name()));
        const int usable = area.Container()->width() - 2 * area.Container()->frameWidth();
        QCOMPARE(area.BitWidth(), usable / 8);
        QCOMPARE(area.Field(2)->width(), 6 * area.BitWidth());
        area.SetTable(SdR2CidFields, "SD R2(CID)", {});
        QCOMPARE(area.BitWidth(), (usable - area.Container()->verticalScrollBar()->sizeHint().width()) / 8);
        QCOMPARE(area.FieldCount(), CountFrameFields(SdR2CidFields));
    }

    // A nested list counts by its leaves.
    void countFrameFields()
    {
        QCOMPARE(CountFrameFields(UserDefined48Fields), 4 + CountFrameFields(CommonArgBytes));
        QCOMPARE(CountFrameFields(nullptr), 0);
    }
};

LUMIDEX_TEST_MAIN(TestSDFrameEditors)
#include "TestSDFrameEditors.moc"
