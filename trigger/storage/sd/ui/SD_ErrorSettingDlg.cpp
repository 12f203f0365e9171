/*
 * Builds the form in code, fills it from the clause's options and copies the controls back when
 * the user accepts. Each time limit is held in two parts, a number as text in a line edit and a
 * unit as an integer member shown on a tool button. A change to either part runs the check that
 * marks the edits, but the marks do not stop OK. The clause is kept as a raw pointer and must
 * outlive the dialog; with a null clause the form still opens, but loads and stores nothing.
 */
#include "trigger/storage/sd/ui/SD_ErrorSettingDlg.h"

#include "trigger/protocol/ui/ProtocolButtonRow.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/ui/SDTimeEntry.h"
#include "trigger/storage/sd/ui/SD_ClauseStruct.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Default puts these four into each of the three lists. The first one is also the fallback for a
// stored command that the boxes do not offer.
constexpr int kDefaultCommands[SD_ErrorSettingDlg::kListSize] = {17, 18, 24, 25};

// Keeps the command number as item data, so reading and selecting do not depend on the visible
// text or the row. A command index has six bits, hence 0 to 63.
QComboBox *CommandBox(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    for (int c = 0; c < 64; ++c)
        box->addItem(QStringLiteral("Cmd %1").arg(c), c);
    return box;
}

// A command outside 0 to 63 is not found and selects the fallback instead: for 70, findData
// returns -1 and the box shows Cmd 17. A row is therefore always selected afterwards, and OK would
// store 17 in place of the 70.
void SelectCommand(QComboBox *box, int command)
{
    const int at = box->findData(command);
    box->setCurrentIndex(at >= 0 ? at : box->findData(kDefaultCommands[0]));
}

} // namespace

// The order matters: all controls exist before the signals are connected, and the signals are
// connected before the values are loaded. Loading changes the edits, which calls CheckTimes, and
// that touches both edits.
SD_ErrorSettingDlg::SD_ErrorSettingDlg(SD_ClauseStruct *clause, QWidget *parent) : QDialog(parent), m_clause(clause)
{
    setObjectName(QStringLiteral("SD_ErrorSettingDlg"));
    setWindowTitle(tr("SD Error Trigger Settings"));
    // Removes the question mark button from the title bar and leaves the other window flags as
    // they are.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    auto *column = new QVBoxLayout(this);

    auto *crc = new QGroupBox(tr("CRC Error Trigger"), this);
    crc->setObjectName(QStringLiteral("gbCRCError"));
    auto *crcColumn = new QVBoxLayout(crc);
    ckCRC7_Err = new QCheckBox(tr("Trigger on CMD (CRC7) error"), crc);
    ckCRC7_Err->setObjectName(QStringLiteral("ckCRC7_Err"));
    ckCRC16_Err = new QCheckBox(tr("Trigger on DATA (CRC16) error"), crc);
    ckCRC16_Err->setObjectName(QStringLiteral("ckCRC16_Err"));
    ckAuxCRC = new QCheckBox(tr("Disable CRC check when AUX is low"), crc);
    ckAuxCRC->setObjectName(QStringLiteral("ckAuxCRC"));
    crcColumn->addWidget(ckCRC7_Err);
    crcColumn->addWidget(ckCRC16_Err);
    crcColumn->addWidget(ckAuxCRC);
    // Writes the new boxes into the member array passed as the last argument, which must have room
    // for kListSize pointers. Object names count from 1, so index 0 of cbWrCmd is named cbWrCmd1.
    auto addList = [this](QWidget *parent, QBoxLayout *into, const QString &title, const char *prefix,
                          QComboBox **boxes) {
        auto *group = new QGroupBox(title, parent);
        auto *row = new QHBoxLayout(group);
        for (int i = 0; i < kListSize; ++i) {
            boxes[i] = CommandBox(group, QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i + 1));
            row->addWidget(boxes[i]);
        }
        into->addWidget(group);
        Q_UNUSED(this);
    };
    addList(crc, crcColumn, tr("Write CMD list for CRC check"), "cbWrCmd", cbWrCmd);
    addList(crc, crcColumn, tr("Read CMD list for CRC check"), "cbRdCmd", cbRdCmd);
    column->addWidget(crc);

    auto *timeout = new QGroupBox(tr("Timeout Trigger"), this);
    timeout->setObjectName(QStringLiteral("gbTimeout"));
    auto *grid = new QGridLayout(timeout);
    // The control pointers are taken by reference, so the call assigns the dialog's members. They
    // hold no valid address until their row has been made.
    auto timeRow = [&](int row, QCheckBox *&check, const char *checkName, QLineEdit *&edit, const char *editName,
                       QToolButton *&unit, const char *unitName, const QString &after) {
        check = new QCheckBox(tr("Trigger on DATA0 idle time > "), timeout);
        check->setObjectName(QLatin1String(checkName));
        edit = new QLineEdit(timeout);
        edit->setObjectName(QLatin1String(editName));
        unit = new QToolButton(timeout);
        unit->setObjectName(QLatin1String(unitName));
        grid->addWidget(check, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(unit, row, 2);
        grid->addWidget(new QLabel(after, timeout), row, 3);
    };
    timeRow(0, ckData0CRC, "ckData0CRC", edData0CRCTime, "edData0CRCTime", bnData0CRCUnit, "bnData0CRCUnit",
            tr("after CRC status"));
    timeRow(1, ckData0Idle, "ckData0Idle", edData0IdleTime, "edData0IdleTime", bnData0IdleTimeUnit,
            "bnData0IdleTimeUnit", tr("after below commands"));
    ckByPassCmd13 = new QCheckBox(tr("Accept CMD13 as a valid command while waiting for DATA starting"), timeout);
    ckByPassCmd13->setObjectName(QStringLiteral("ckByPassCmd13"));
    grid->addWidget(ckByPassCmd13, 2, 0, 1, 4, Qt::AlignLeft);
    auto *idleRow = new QHBoxLayout;
    idleRow->setContentsMargins(20, 0, 0, 0);
    for (int i = 0; i < kListSize; ++i) {
        cbIdleCmd[i] = CommandBox(timeout, QStringLiteral("cbIdleCmd%1").arg(i + 1));
        idleRow->addWidget(cbIdleCmd[i]);
    }
    grid->addLayout(idleRow, 3, 0, 1, 4);
    column->addWidget(timeout);
    // Has to run before the connections below, which use the buttons by position: 0 is Default, 1
    // is OK and 2 is Cancel.
    column->addWidget(MakeProtocolButtonRow(this, buttons));

    connect(bnData0CRCUnit, &QToolButton::clicked, this, &SD_ErrorSettingDlg::on_bnData0CRCUnit_clicked);
    connect(bnData0IdleTimeUnit, &QToolButton::clicked, this, &SD_ErrorSettingDlg::on_bnData0IdleTimeUnit_clicked);
    // textChanged also fires when code sets the text, unlike textEdited, so loaded and default
    // values are checked just like typed ones.
    connect(edData0CRCTime, &QLineEdit::textChanged, this, &SD_ErrorSettingDlg::CheckTimes);
    connect(edData0IdleTime, &QLineEdit::textChanged, this, &SD_ErrorSettingDlg::CheckTimes);
    connect(buttons[0], &QPushButton::clicked, this, &SD_ErrorSettingDlg::on_bnDefault_clicked);
    connect(buttons[1], &QPushButton::clicked, this, &SD_ErrorSettingDlg::on_bnOK_clicked);
    connect(buttons[2], &QPushButton::clicked, this, &SD_ErrorSettingDlg::on_bnCancel_clicked);

    // Comes before LoadControls so that a clause without stored error settings shows its reset
    // values. OK sets the flag, which keeps accepted settings from being reset when the dialog is
    // next opened.
    if (m_clause && !m_clause->errorSettingsSet)
        m_clause->ResetErrorSettings();
    LoadControls();
}

void SD_ErrorSettingDlg::LoadControls()
{
    if (!m_clause)
        return;
    const SDTrigOptions &o = m_clause->options;
    // Without AUX the option has no effect: shown as stored but disabled,
    // and cleared only when the user accepts.
    ckAuxCRC->setEnabled(o.auxUsed);
    ckAuxCRC->setChecked(o.auxLowCrcOff);
    ckCRC7_Err->setChecked(o.crc7);
    ckCRC16_Err->setChecked(o.crc16);
    ckData0CRC->setChecked(o.idleAfterCrc);
    ckData0Idle->setChecked(o.idleAfterCommands);
    ckByPassCmd13->setChecked(o.acceptCmd13);
    for (int i = 0; i < kListSize; ++i) {
        SelectCommand(cbWrCmd[i], o.writeList[i]);
        SelectCommand(cbRdCmd[i], o.readList[i]);
        SelectCommand(cbIdleCmd[i], o.idleList[i]);
    }
    // A unit outside 1 to 4 becomes 2 while the number stays as stored, so a value of 5 with unit
    // 0 is shown as 5 in unit 2. Both units are set before the texts because setText triggers a
    // check that reads them.
    m_crcUnit = o.idleCrc.unit >= 1 && o.idleCrc.unit <= 4 ? o.idleCrc.unit : 2;
    m_idleUnit = o.idleCommands.unit >= 1 && o.idleCommands.unit <= 4 ? o.idleCommands.unit : 2;
    // Six significant digits are shown, so 12.34567 appears as 12.3457. OK reads the text back, so
    // the rounded number is what gets stored even if the user changed nothing.
    edData0CRCTime->setText(QString::number(o.idleCrc.value, 'g', 6));
    edData0IdleTime->setText(QString::number(o.idleCommands.value, 'g', 6));
    bnData0CRCUnit->setText(SDTimeEntry::UnitText(m_crcUnit));
    bnData0IdleTimeUnit->setText(SDTimeEntry::UnitText(m_idleUnit));
    CheckTimes();
}

// Only marks the edits; it changes no value and does not disable OK. Both edits are checked on
// each call, whichever one changed.
void SD_ErrorSettingDlg::CheckTimes()
{
    // The limits depend on the sample rate, so it is read from the clause's record at each check.
    // Without a clause the rate is passed as 0.
    const quint64 rate = m_clause ? m_clause->Record().SampleRate : 0;
    // After a CRC status the count is one less than the periods; after the
    // commands the largest count is the one below the "off" value.
    SDTimeEntry::Mark(edData0CRCTime, SDTimeEntry::Fits(edData0CRCTime->text(), m_crcUnit, rate, 1,
                                                        SDTriggerLayout::kTicks28));
    SDTimeEntry::Mark(edData0IdleTime, SDTimeEntry::Fits(edData0IdleTime->text(), m_idleUnit, rate, 0,
                                                         SDTriggerLayout::kIdleCmdMax));
}

// Steps to the next unit without converting the number: a 5 stays a 5 and now means a different
// time. The text does not change, so no textChanged arrives and the check must be called here.
void SD_ErrorSettingDlg::on_bnData0CRCUnit_clicked()
{
    m_crcUnit = SDTimeEntry::NextUnit(m_crcUnit);
    bnData0CRCUnit->setText(SDTimeEntry::UnitText(m_crcUnit));
    CheckTimes();
}

// Works like the CRC unit button but on its own member, so the two times can have different units.
void SD_ErrorSettingDlg::on_bnData0IdleTimeUnit_clicked()
{
    m_idleUnit = SDTimeEntry::NextUnit(m_idleUnit);
    bnData0IdleTimeUnit->setText(SDTimeEntry::UnitText(m_idleUnit));
    CheckTimes();
}

// Changes controls and the two unit members but not the clause, so Cancel still discards the
// defaults.
void SD_ErrorSettingDlg::on_bnDefault_clicked()
{
    ckAuxCRC->setChecked(false);
    ckCRC7_Err->setChecked(false);
    ckCRC16_Err->setChecked(false);
    ckData0CRC->setChecked(false);
    ckData0Idle->setChecked(false);
    for (int i = 0; i < kListSize; ++i) {
        SelectCommand(cbWrCmd[i], kDefaultCommands[i]);
        SelectCommand(cbRdCmd[i], kDefaultCommands[i]);
        SelectCommand(cbIdleCmd[i], kDefaultCommands[i]);
    }
    // The units are set before the texts, since each setText may run the check at once.
    m_crcUnit = m_idleUnit = 2;
    edData0CRCTime->setText(QStringLiteral("5"));
    edData0IdleTime->setText(QStringLiteral("5"));
    bnData0CRCUnit->setText(SDTimeEntry::UnitText(m_crcUnit));
    bnData0IdleTimeUnit->setText(SDTimeEntry::UnitText(m_idleUnit));
    // Needed although the edits are connected: if both already read 5 and only a unit changed,
    // setText emits nothing and old marks would remain.
    CheckTimes();
}

void SD_ErrorSettingDlg::on_bnOK_clicked()
{
    if (m_clause) {
        SDTrigOptions &o = m_clause->options;
        o.crc7 = ckCRC7_Err->isChecked();
        o.crc16 = ckCRC16_Err->isChecked();
        o.auxLowCrcOff = o.auxUsed && ckAuxCRC->isChecked();
        o.idleAfterCrc = ckData0CRC->isChecked();
        o.idleAfterCommands = ckData0Idle->isChecked();
        o.acceptCmd13 = ckByPassCmd13->isChecked();
        for (int i = 0; i < kListSize; ++i) {
            // Reads the command number from the item data. toInt would give 0 with no row
            // selected, but SelectCommand leaves a valid row in every box.
            o.writeList[i] = cbWrCmd[i]->currentData().toInt();
            o.readList[i] = cbRdCmd[i]->currentData().toInt();
            o.idleList[i] = cbIdleCmd[i]->currentData().toInt();
        }
        // A text that is not a number reads as 0, a time beyond 10 s as
        // 10 s; one too long for its field saturates in the block.
        o.idleCrc.value = SDTimeEntry::StoredValue(edData0CRCTime->text(), m_crcUnit);
        o.idleCrc.unit = m_crcUnit;
        o.idleCommands.value = SDTimeEntry::StoredValue(edData0IdleTime->text(), m_idleUnit);
        o.idleCommands.unit = m_idleUnit;
        // Set even if no trigger is ticked, so a deliberately empty choice also counts as stored
        // settings.
        m_clause->errorSettingsSet = true;
    }
    // Runs without a clause too; the dialog then reports acceptance although nothing was stored.
    accept();
}

void SD_ErrorSettingDlg::on_bnCancel_clicked()
{
    reject();
}
