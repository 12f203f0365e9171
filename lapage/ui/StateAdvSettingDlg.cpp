/*
 * Edits the state clock settings through one shared object, m_edit, which holds the clock rows and
 * the save-raw flag; each row widget works on its row in m_edit directly. SetSettingBlock loads it
 * and GetSettingBlock reads it back, so the caller's block stays untouched when the dialog is
 * cancelled. The widgets do not watch m_edit: whoever changes it as a whole must refresh the units
 * and call ShowSaveRaw. OK is refused while no clock is enabled.
 */
#include "lapage/ui/StateAdvSettingDlg.h"

#include "app/kit/DialogButtons.h"
#include "lapage/ui/StateSaveFormatExplainDlg.h"
#include "lapage/ui/StateSettingUnit.h"
#include "page/ui/LaPageResources.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

StateAdvSettingDlg::StateAdvSettingDlg(int clocks, QWidget *parent) : QDialog(parent), m_edit(clocks)
{
    initLaPageResources();
    setObjectName(QStringLiteral("StateAdvSettingDlg"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Advanced State Mode Settings (Synchronous Sampling Mode)"));
    auto *layout = new QVBoxLayout(this);

    m_header = new QHBoxLayout;
    auto *edge = new QLabel(tr("Edge"), this);
    edge->setObjectName(QStringLiteral("lbEdge"));
    auto *qualifier = new QLabel(tr("Qualifier"), this);
    qualifier->setObjectName(QStringLiteral("lbQualifier"));
    m_header->addWidget(edge, 1);
    m_header->addWidget(qualifier, 3);
    layout->addLayout(m_header);
    // Clocks() is the count after clamping, so asking for 12 clocks gives 8 rows.
    for (int u = 0; u < m_edit.Clocks(); ++u) {
        auto *unit = new StateSettingUnit(m_edit.Row(u), this);
        connect(unit, &StateSettingUnit::sigSettingChanged, this, &StateAdvSettingDlg::onSubUnitSettingChanged);
        m_units.append(unit);
        layout->addWidget(unit);
    }

    auto *saveRow = new QHBoxLayout;
    m_saveRaw = new QCheckBox(tr("Save all sampled data without timestamp to working directory"), this);
    m_saveRaw->setObjectName(QStringLiteral("ckSaveRawData"));
    m_saveInfo = new QToolButton(this);
    m_saveInfo->setObjectName(QStringLiteral("tbSaveStateInfo"));
    m_saveInfo->setIcon(QIcon(QStringLiteral(":/image/res/KDN/Info.png")));
    saveRow->addWidget(m_saveRaw);
    saveRow->addWidget(m_saveInfo);
    saveRow->addStretch();
    layout->addLayout(saveRow);
    m_noWaveform = new QLabel(tr("Displayed waveform size limited to 1G Bytes due to memory limitation!"), this);
    m_noWaveform->setObjectName(QStringLiteral("lbNoWavWarning"));
    m_noWaveform->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
    layout->addWidget(m_noWaveform);

    auto *buttons = new QHBoxLayout;
    m_invalid = new QLabel(tr("Invalid Settings"), this);
    m_invalid->setObjectName(QStringLiteral("lbInvalidWarning"));
    m_invalid->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    auto *reset = new QPushButton(tr("Default"), this);
    reset->setObjectName(QStringLiteral("bnDefault"));
    buttons->addWidget(m_invalid);
    buttons->addStretch();
    buttons->addWidget(reset);
    const DialogButtons closing = DialogButtons::AddTo(this, buttons, "bnOK", "bnCancel");
    layout->addLayout(buttons);

    connect(reset, &QPushButton::clicked, this, &StateAdvSettingDlg::on_bnDefault_clicked);
    connect(closing.ok, &QPushButton::clicked, this, &StateAdvSettingDlg::on_bnOK_clicked);
    connect(closing.cancel, &QPushButton::clicked, this, &StateAdvSettingDlg::on_bnCancel_clicked);
    connect(m_saveInfo, &QToolButton::clicked, this, &StateAdvSettingDlg::on_tbSaveStateInfo_clicked);
    // clicked comes from the user only, not from setChecked, so ShowSaveRaw can set the box
    // without calling this slot back.
    connect(m_saveRaw, &QCheckBox::clicked, this, &StateAdvSettingDlg::on_ckSaveRawData_clicked);

    // The flag passes through unchanged unless Default clears it.
    m_invalid->hide();
    m_saveRaw->hide();
    m_saveInfo->hide();
    ShowSaveRaw();
}

StateAdvSettingDlg::~StateAdvSettingDlg() = default;

// Derives all three widgets from the flag in m_edit, so the box, the info button and the warning
// cannot disagree.
void StateAdvSettingDlg::ShowSaveRaw()
{
    m_saveRaw->setChecked(m_edit.SaveRaw());
    m_saveInfo->setEnabled(m_edit.SaveRaw());
    m_noWaveform->setVisible(m_edit.SaveRaw());
}

void StateAdvSettingDlg::SetSettingBlock(const StateClockSetting &block, bool saveRaw)
{
    m_edit.SetBlock(block, saveRaw);
    for (StateSettingUnit *unit : m_units)
        unit->Refresh();
    ShowSaveRaw();
}

// The result is the save-raw choice, not a success code; the block is filled in either case.
bool StateAdvSettingDlg::GetSettingBlock(StateClockSetting &block, bool &saveRaw) const
{
    block = m_edit.Block();
    saveRaw = m_edit.SaveRaw();
    return saveRaw;
}

void StateAdvSettingDlg::on_bnDefault_clicked()
{
    m_edit.LoadDefault();
    for (StateSettingUnit *unit : m_units)
        unit->Refresh();
    ShowSaveRaw();
    // Refreshing the units emits no sigSettingChanged, so the warning has to be updated by hand.
    onSubUnitSettingChanged();
}

void StateAdvSettingDlg::on_bnOK_clicked()
{
    // Without an enabled clock nothing would sample, so the dialog stays open and shows the
    // reason.
    if (!m_edit.AnyEnabled()) {
        m_invalid->show();
        return;
    }
    accept();
}

void StateAdvSettingDlg::on_bnCancel_clicked()
{
    reject();
}

// Follows the clock boxes as they are clicked, so the warning goes away once one clock is enabled
// again.
void StateAdvSettingDlg::onSubUnitSettingChanged()
{
    m_invalid->setVisible(!m_edit.AnyEnabled());
}

void StateAdvSettingDlg::on_tbSaveStateInfo_clicked()
{
    StateSaveFormatExplainDlg explain(this);
    explain.exec();
}

void StateAdvSettingDlg::on_ckSaveRawData_clicked()
{
    m_edit.SetSaveRaw(m_saveRaw->isChecked());
    ShowSaveRaw();
}

// The stretches 1 and 3 from the constructor hold until the first resize. Then the parts of the
// first row set them: hints of 90 and 410 pixels give "Edge" about 18 % of the header's width.
void StateAdvSettingDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // "Edge" and "Qualifier" stand over the matching parts of the rows.
    if (m_units.isEmpty())
        return;
    // At least 1, because a stretch of 0 next to a positive one would leave the label no share of
    // the spare width.
    m_header->setStretch(0, qMax(1, m_units.first()->EdgeWidthHint()));
    m_header->setStretch(1, qMax(1, m_units.first()->QualifierWidthHint()));
}
