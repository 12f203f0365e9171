/*
 * Edits a time limit with its unit and a set of 8-bit command patterns, all held in a copy of the
 * caller's settings. The constructor builds the form, then fills it from the copy, or from
 * defaults when the options were never stored. While the dialog is open only the controls and
 * m_pendingUnit change; the copy is written again at OK, which reads the controls into it and
 * passes just these fields on to the caller.
 */
#include "protocol/nand/ui/NANDSetOptionDlg.h"

#include "app/kit/SetTextColor.h"
#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/NandSettingsTexts.h"
#include "storage/ui/StorageDialogButtons.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace NANDLayout;

namespace {

// The checker, the shown text and the reading at OK all use this width; they must agree, or a
// pattern would be judged by one width and stored by another.
constexpr int kBusyCmdBits = 8;

QString BusyTimeNumberText(double time)
{
    return QString::number(time, 'g', 6);
}

// The limit typed, false when the text is no finite number or below 0 (no
// busy period is shorter than nothing; a stored block repairs it too).
bool ReadBusyTime(const QString &text, double *time)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0)
        return false;
    *time = v;
    return true;
}

} // namespace

// A null param is allowed: the dialog then edits default settings, and OK has no target to write
// to.
NANDSetOptionDlg::NANDSetOptionDlg(cNANDParam *param, QWidget *parent)
    : QDialog(parent), m_target(param), m_param(param ? *param : cNANDParam())
{
    BuildForm();
    m_checker.RemoveAllEdits();
    for (QLineEdit *edit : m_ED_BusyCmd)
        m_checker.AddPatternEdit(edit, kBusyCmdBits);

    if (m_param.BusyOptionsSet()) {
        for (int k = 0; k < kBusyCmdSlots; ++k)
            m_ED_BusyCmd[k]->setText(NandPatternText(quint32(m_param.BusyCmdValue(k)),
                                                     quint32(m_param.BusyCmdMask(k)), kBusyCmdBits));
        m_ED_BusyTime->setText(BusyTimeNumberText(m_param.BusyTime()));
        // Whatever is stored other than 1 counts as 0 (ms), so the toggle and ShowUnit meet only 0
        // and 1.
        m_pendingUnit = m_param.BusyTimeUnit() == 1 ? 1 : 0;
    } else {
        // Never confirmed: the copy starts from the defaults.
        for (int k = 0; k < kBusyCmdSlots; ++k) {
            // Each slot takes four bytes, so slot 2 lies 8 bytes after the first. A zero mask
            // means that no bit is compared.
            m_param.SetInt(kBusyCmdValueOffset + 4 * k, 0);
            m_param.SetInt(kBusyCmdMaskOffset + 4 * k, 0);
            m_ED_BusyCmd[k]->setText(NandPatternText(0, 0, kBusyCmdBits));
        }
        m_param.SetInt(kBusyTimeUnitOffset, 0);
        m_param.SetReal(kBusyTimeOffset, kDefaultBusyTime);
        m_ED_BusyTime->setText(BusyTimeNumberText(kDefaultBusyTime));
        m_pendingUnit = 0;
    }
    // BuildForm has already shown a unit, but from the initial m_pendingUnit; the one just loaded
    // needs showing again.
    ShowUnit();
    // The signal is connected only after the first text was set, so that text has to be judged by
    // hand here.
    JudgeBusyTime();
    connect(m_ED_BusyTime, &QLineEdit::textChanged, this, &NANDSetOptionDlg::JudgeBusyTime);
}

void NANDSetOptionDlg::BuildForm()
{
    setObjectName(QStringLiteral("NANDSetOptionDlg"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    auto *column = new QVBoxLayout(this);

    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *limitRow = new QHBoxLayout(groupBox);
    label = new QLabel(groupBox);
    label->setObjectName(QStringLiteral("label"));
    QFont bold = font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    m_ED_BusyTime = new QLineEdit(groupBox);
    m_ED_BusyTime->setObjectName(QStringLiteral("m_ED_BusyTime"));
    m_ED_BusyTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_Bn_BusyTimeUnit = new QPushButton(groupBox);
    m_Bn_BusyTimeUnit->setObjectName(QStringLiteral("m_Bn_BusyTimeUnit"));
    // A dialog's push buttons are auto-default unless told otherwise; Enter in an edit could then
    // switch the unit.
    m_Bn_BusyTimeUnit->setAutoDefault(false);
    limitRow->addWidget(label);
    limitRow->addWidget(m_ED_BusyTime, 1);
    limitRow->addWidget(m_Bn_BusyTimeUnit);
    column->addWidget(groupBox);

    groupBox_2 = new QGroupBox(this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto *commands = new QGridLayout(groupBox_2);
    static const char *const numberNames[4] = {"label_2", "label_3", "label_4", "label_5"};
    static const char *const editNames[4] = {"m_ED_BusyCmd0", "m_ED_BusyCmd1", "m_ED_BusyCmd2",
                                             "m_ED_BusyCmd3"};
    // The form has four edits, while loading and storing run to kBusyCmdSlots, which must
    // therefore not exceed 4.
    for (int k = 0; k < 4; ++k) {
        auto *number = new QLabel(QString::number(k + 1), groupBox_2);
        number->setObjectName(QLatin1String(numberNames[k]));
        m_ED_BusyCmd[k] = new QLineEdit(groupBox_2);
        m_ED_BusyCmd[k]->setObjectName(QLatin1String(editNames[k]));
        m_ED_BusyCmd[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        commands->addWidget(number, k, 0);
        commands->addWidget(m_ED_BusyCmd[k], k, 1);
    }
    column->addWidget(groupBox_2);

    const StorageDialogButtons buttons = AddStorageDialogButtons(this, column);
    bnDefault = buttons.bnDefault;
    bnOK = buttons.bnOK;
    bnCancel = buttons.bnCancel;

    Retranslate();
    QMetaObject::connectSlotsByName(this);
}

void NANDSetOptionDlg::Retranslate()
{
    setWindowTitle(tr("Dialog"));
    groupBox->setTitle(tr("tBusy ( Range: 0.1 us - 250 ms )"));
    label->setText(tr(">="));
    groupBox_2->setTitle(tr("Command"));
    bnDefault->setText(tr("Default"));
    bnOK->setText(tr("OK"));
    bnCancel->setText(tr("Cancel"));
    // The unit's name is translated as well but depends on m_pendingUnit, so it is set through
    // ShowUnit.
    ShowUnit();
}

void NANDSetOptionDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void NANDSetOptionDlg::ShowUnit()
{
    m_Bn_BusyTimeUnit->setText(m_pendingUnit == 1 ? tr("us") : tr("ms"));
}

// Only colours the text. OK stays possible with an unreadable limit and deals with it itself.
void NANDSetOptionDlg::JudgeBusyTime()
{
    double unused = 0;
    SetTextColor(m_ED_BusyTime, ReadBusyTime(m_ED_BusyTime->text(), &unused)
                                    ? cEditValueChecker::ValidColor()
                                    : cEditValueChecker::InvalidColor());
}

void NANDSetOptionDlg::on_m_Bn_BusyTimeUnit_clicked()
{
    // The number is kept as typed: only the unit changes.
    m_pendingUnit = (m_pendingUnit + 1) % 2;
    ShowUnit();
}

void NANDSetOptionDlg::on_bnDefault_clicked()
{
    for (QLineEdit *edit : m_ED_BusyCmd)
        edit->setText(NandPatternText(0, 0, kBusyCmdBits));
    m_pendingUnit = 0;
    ShowUnit();
    // If the text changes, textChanged runs JudgeBusyTime, so a red limit turns valid again
    // without a call here.
    m_ED_BusyTime->setText(BusyTimeNumberText(kDefaultBusyTime));
}

void NANDSetOptionDlg::on_bnCancel_clicked()
{
    reject();
}

void NANDSetOptionDlg::on_bnOK_clicked()
{
    for (int k = 0; k < kBusyCmdSlots; ++k) {
        // Declared inside the loop so that nothing of one slot's pattern carries over to the next.
        quint64 value = 0, mask = 0;
        NandReadPattern(m_ED_BusyCmd[k]->text(), kBusyCmdBits, &value, &mask);
        m_param.SetWord(kBusyCmdValueOffset + 4 * k, quint32(value));
        m_param.SetWord(kBusyCmdMaskOffset + 4 * k, quint32(mask));
    }
    // With 5 stored and abc typed the read fails, SetReal is skipped and the copy's 5 goes on to
    // the caller.
    double time = m_param.BusyTime();
    if (ReadBusyTime(m_ED_BusyTime->text(), &time))
        m_param.SetReal(kBusyTimeOffset, time);
    m_param.SetInt(kBusyTimeUnitOffset, m_pendingUnit);
    // From now on the constructor takes the stored values instead of the defaults, even if all
    // four patterns are don't care.
    m_param.SetByte(kBusyOptionsSetOffset, 1);
    // Copies the busy fields one by one, not the whole block: the copy dates from the opening of
    // the dialog and would overwrite other settings changed in the caller's block since.
    if (m_target) {
        for (int k = 0; k < kBusyCmdSlots; ++k) {
            m_target->SetWord(kBusyCmdValueOffset + 4 * k, m_param.Word(kBusyCmdValueOffset + 4 * k));
            m_target->SetWord(kBusyCmdMaskOffset + 4 * k, m_param.Word(kBusyCmdMaskOffset + 4 * k));
        }
        m_target->SetReal(kBusyTimeOffset, m_param.BusyTime());
        m_target->SetInt(kBusyTimeUnitOffset, m_param.BusyTimeUnit());
        m_target->SetByte(kBusyOptionsSetOffset, 1);
    }
    accept();
}
