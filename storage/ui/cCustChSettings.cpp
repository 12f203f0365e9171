/*
 * Edits which I/O lines are captured and on which probe channel, working on a copy of the caller's
 * record. The constructor settles the opening slot from the budget's row counts, and BuildRows
 * makes one check box and one channel box per row from m_record. The widgets hold the user's edits
 * until WriteRows brings them back, which happens on a slot change and on OK. A slot change swaps
 * m_record with the copy kept in m_saved for the other slot. GetRecord gives the edited record
 * once the dialog was accepted.
 */
#include "storage/ui/cCustChSettings.h"

#include "app/kit/VxSpinBox.h"
#include "protocol/ui/cThresWidget.h"
#include "storage/ui/StorageDialogButtons.h"
#include "storage/ui/cPACustPages.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace IoChannelDialogParts {
// 0 to 6000 mV in 10 mV steps.
constexpr int kIoThresholdType = 3;
// Map entry of an I/O line that is not captured; BuildRows shows it unticked.
constexpr quint16 kUnused = ProbeLines::kNone;
} // namespace IoChannelDialogParts

using namespace IoChannelDialogParts;

cCustChSettings::cCustChSettings(const LaChannelRecord &record, const ChannelBudget &budget, QWidget *parent)
    : QDialog(parent), m_budget(budget)
{
    setObjectName(QStringLiteral("cCustChSettings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    resize(759, 589);
    // Both saved slots start as initialized records, so the first change to the other slot opens
    // on these and not on the caller's rows.
    InitLaChannelRecord(m_record);
    InitLaChannelRecord(m_saved[0]);
    InitLaChannelRecord(m_saved[1]);
    m_record = record;

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_Sel_LA_A = new QRadioButton(this);
    m_Sel_LA_A->setObjectName(QStringLiteral("m_Sel_LA_A"));
    m_Sel_LA_B = new QRadioButton(this);
    m_Sel_LA_B->setObjectName(QStringLiteral("m_Sel_LA_B"));
    top->addWidget(m_Sel_LA_A);
    top->addWidget(m_Sel_LA_B);
    top->addStretch(1);
    layout->addLayout(top);
    // The presets above the rows, four columns of rows below.
    auto *presets = new QHBoxLayout;
    const auto preset = [this, presets](const char *name) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        presets->addWidget(b);
        return b;
    };
    m_SetAll = preset("m_SetAll");
    m_ClearAll = preset("m_ClearAll");
    m_Set8Ch = preset("m_Set8Ch");
    m_Set16Ch = preset("m_Set16Ch");
    presets->addStretch(1);
    layout->addLayout(presets);
    m_groupBox = new QGroupBox(this);
    m_groupBox->setObjectName(QStringLiteral("groupBox"));
    m_groupBox->setMinimumSize(730, 370);
    layout->addWidget(m_groupBox, 1);
    auto *thresGrid = new QGridLayout;
    thresGrid->setObjectName(QStringLiteral("m_ThresGridLayout"));
    layout->addLayout(thresGrid);
    const StorageDialogButtons buttons = AddStorageDialogButtons(this, layout);
    m_bnDefault = buttons.bnDefault;
    m_bnOK = buttons.bnOK;
    m_bnCancel = buttons.bnCancel;
    Retranslate();

    IoRows::SlotRows(m_budget, &m_slotARows, &m_slotBRows);
    if (m_slotARows == 0)
        m_Sel_LA_A->setEnabled(false);
    if (m_slotBRows == 0)
        m_Sel_LA_B->setEnabled(false);
    // The opening slot is worked out from the row counts of both slots, and it has to be settled
    // before the final Slot B row count, the radio buttons and BuildRows, which depend on it.
    m_record.head.iProbeSlot = IoRows::OpeningSlot(m_record.head.iProbeSlot, m_slotARows, m_slotBRows);
    m_slotBRows = IoRows::OpeningSlotBRows(m_record.head.iProbeSlot, m_slotBRows);
    (m_record.head.iProbeSlot == ChannelRecordHead::SlotB ? m_Sel_LA_B : m_Sel_LA_A)->setChecked(true);
    BuildRows();
    if (m_slotARows == 0 && m_slotBRows == 0) {
        m_noRows = new QLabel(m_groupBox);
        m_noRows->setObjectName(QStringLiteral("m_LB_NoChannels"));
        m_noRows->setGeometry(30, 40, 670, 60);
        m_noRows->setWordWrap(true);
        m_noRows->setText(tr("No channel is left for I/O lines at this sample rate and probe choice. "
                             "Choose a lower sample rate or another primary probe."));
        m_Sel_LA_A->setEnabled(false);
        m_Sel_LA_B->setEnabled(false);
    }
    m_thres = AddPageThreshold(this, thresGrid, kIoThresholdType, m_record.head.iThreshold);

    // These slots also fit the naming scheme of QMetaObject::connectSlotsByName; calling that as
    // well would run each of them twice per click.
    connect(m_bnDefault, &QPushButton::clicked, this, &cCustChSettings::on_bnDefault_clicked);
    connect(m_bnOK, &QPushButton::clicked, this, &cCustChSettings::on_bnOK_clicked);
    connect(m_bnCancel, &QPushButton::clicked, this, &cCustChSettings::on_bnCancel_clicked);
    connect(m_Set8Ch, &QPushButton::clicked, this, &cCustChSettings::on_m_Set8Ch_clicked);
    connect(m_Set16Ch, &QPushButton::clicked, this, &cCustChSettings::on_m_Set16Ch_clicked);
    connect(m_SetAll, &QPushButton::clicked, this, &cCustChSettings::on_m_SetAll_clicked);
    connect(m_ClearAll, &QPushButton::clicked, this, &cCustChSettings::on_m_ClearAll_clicked);
    connect(m_Sel_LA_A, &QRadioButton::clicked, this, &cCustChSettings::on_m_Sel_LA_A_clicked);
    connect(m_Sel_LA_B, &QRadioButton::clicked, this, &cCustChSettings::on_m_Sel_LA_B_clicked);
}

cCustChSettings::~cCustChSettings() = default;

QString cCustChSettings::NoChannelNote() const
{
    return m_noRows ? m_noRows->text() : QString();
}

void cCustChSettings::Retranslate()
{
    setWindowTitle(tr("I/O Channel Settings"));
    m_bnDefault->setText(tr("Default"));
    m_bnOK->setText(tr("OK"));
    m_bnCancel->setText(tr("Cancel"));
    m_SetAll->setText(tr("Select All"));
    m_ClearAll->setText(tr("Deselect All"));
    m_Set8Ch->setText(tr("Set 8 Channles"));
    m_Set16Ch->setText(tr("Set 16 Channles"));
    m_Sel_LA_A->setText(tr("LA Probe - Slot A"));
    m_Sel_LA_B->setText(tr("LA/Protocol Probe - Slot B"));
}

void cCustChSettings::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

// Makes the rows for the slot in m_record from scratch. Pointers got earlier from RowCheck and
// RowChannel are dangling afterwards, and edits not yet written by WriteRows are lost.
void cCustChSettings::BuildRows()
{
    const bool slotB = m_record.head.iProbeSlot == ChannelRecordHead::SlotB;
    m_range = IoRows::RowRange(m_record.head.iProbeSlot, slotB ? m_slotBRows : m_slotARows);
    m_rows = m_range.rows;
    // Runs before the boxes are filled, as they take their values from the map this call may
    // change and their limits from m_range.
    IoRows::FitToRange(m_record, m_range);
    // Once hidden, a preset stays hidden for the dialog's run.
    if (m_rows < 16)
        m_Set16Ch->hide();
    if (m_rows < 8)
        m_Set8Ch->hide();
    for (int i = 0; i < LaChannelRecord::kMapEntries; ++i) {
        delete m_checks[i];
        delete m_spins[i];
        m_checks[i] = nullptr;
        m_spins[i] = nullptr;
    }
    const QFont font(QStringLiteral("Arial"), 10);
    for (int i = 0; i < m_rows; ++i) {
        // Eight rows to a column: row 9 lands in column 1, second place, at x 205 and y 80.
        const int x = (i / 8) * 175 + 30;
        const int y = (i % 8) * 40 + 40;
        auto *check = new QCheckBox(QStringLiteral("I/O%1").arg(i), m_groupBox);
        check->setObjectName(QStringLiteral("m_CK_IO%1").arg(i));
        check->setGeometry(x, y, 85, 31);
        check->setFont(font);
        auto *spin = new VxSpinBox(m_groupBox);
        spin->setObjectName(QStringLiteral("m_SP_IO%1").arg(i));
        spin->setGeometry(x + 85, y, 65, 31);
        spin->setFont(font);
        spin->setRange(m_range.first, m_range.last);
        const bool used = m_record.u16Map[i] != kUnused;
        check->setChecked(used);
        spin->setValue(m_record.u16Map[i]);
        spin->setEnabled(used);
        connect(check, &QCheckBox::clicked, spin, &QWidget::setEnabled);
        check->show();
        spin->show();
        m_checks[i] = check;
        m_spins[i] = spin;
    }
}

// Copies the ticks and channels into the map for the first m_rows entries; later entries keep what
// they had. It needs the live row widgets, so it has to run before BuildRows replaces them.
void cCustChSettings::WriteRows()
{
    for (int i = 0; i < m_rows; ++i)
        m_record.u16Map[i] = m_checks[i]->isChecked() ? quint16(m_spins[i]->value()) : kUnused;
}

// Changing from A to B stores the edited rows in m_saved[0], loads m_saved[1] and builds its rows;
// going back reverses this. A click on the slot already chosen does nothing, so its edits stay in
// the widgets.
void cCustChSettings::ChangeSlot(qint32 slot)
{
    if (m_record.head.iProbeSlot == slot)
        return;
    WriteRows();
    const bool leavingB = m_record.head.iProbeSlot == ChannelRecordHead::SlotB;
    m_saved[leavingB ? 1 : 0] = m_record;
    m_record = m_saved[slot == ChannelRecordHead::SlotB ? 1 : 0];
    m_record.head.iProbeSlot = slot;
    BuildRows();
}

void cCustChSettings::on_m_Sel_LA_A_clicked()
{
    ChangeSlot(ChannelRecordHead::SlotA);
}

void cCustChSettings::on_m_Sel_LA_B_clicked()
{
    ChangeSlot(ChannelRecordHead::SlotB);
}

// Ticks the first rows and unticks the rest: with 16 rows, 8 ticks 0 to 7 and clears 8 to 15.
// Channel numbers are not touched.
void cCustChSettings::CheckFirst(int rows)
{
    for (int i = 0; i < m_rows; ++i)
        m_checks[i]->setChecked(i < rows);
}

void cCustChSettings::on_m_Set8Ch_clicked()
{
    CheckFirst(8);
}

void cCustChSettings::on_m_Set16Ch_clicked()
{
    CheckFirst(16);
}

void cCustChSettings::on_m_SetAll_clicked()
{
    CheckFirst(m_rows);
}

void cCustChSettings::on_m_ClearAll_clicked()
{
    CheckFirst(0);
}

// Gives the rows consecutive channels from the start of the range, so with a first channel of 32
// row 3 gets 35. The ticks stay as they are.
void cCustChSettings::on_bnDefault_clicked()
{
    for (int i = 0; i < m_rows; ++i)
        m_spins[i]->setValue(m_range.first + i);
    m_thres->SetThreshold(1600);
}

void cCustChSettings::on_bnOK_clicked()
{
    WriteRows();
    // A slot change may have swapped in a saved head, so slot and threshold are written from the
    // widgets.
    m_record.head.iProbeSlot = m_Sel_LA_B->isChecked() ? ChannelRecordHead::SlotB : ChannelRecordHead::SlotA;
    m_record.head.iThreshold = m_thres->Threshold();
    accept();
}

// Closing rejects the dialog. m_record may already differ from the caller's record by then, so
// GetRecord is meaningful only after OK.
void cCustChSettings::on_bnCancel_clicked()
{
    close();
}
