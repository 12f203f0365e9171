/*
 * Turns a vendor's part file into list rows, and the chosen row into texts, flags and tables of a
 * settings copy, m_edit. FillPartList parses the file into m_list, TakePart copies the bus and
 * busy-time data of one part into m_edit, and ShowPart moves the controls to that part's timings;
 * they rely on list row n being part n of m_list. Where the code itself moves the vendor box or
 * refills the list, it blocks signals and calls the next step directly, so a change is not handled
 * twice. OK parses the file once more, writes the remaining fields from it and the controls, and
 * then hands m_edit to the caller.
 */
#include "protocol/nand/ui/NANDSetVendorsDlg.h"

#include "platform/SystemEditor.h"
#include "storage/ui/StorageDialogButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace NANDLayout;

namespace NandVendorsDialog {

// The highest slider position, not the number of positions: 0 to 14 stands for 5 to 75 ns.
constexpr int kTReaSteps = 14;
// Also a highest position: 0 to 29 stands for 0.5 to 15.0 ns.
constexpr int kTDqsqSteps = 29;
// Position 9 is 0.5 * (9 + 1) = 5.0 ns.
constexpr int kDefaultTDqsqStep = 9;
constexpr int kCaptionSize = 64;
constexpr int kSummarySize = 32;
// The text may use the bytes up to where the control channels begin, so the size follows from the
// two offsets.
constexpr int kQuickSetupTextSize = kCbControlChannels - kCbQuickSetupText;
constexpr int kMaxRowText = 127;
// Per byte count at most 64 commands; rows before "Unknown Cmd(%1)".
constexpr int kMaxCommandsOfLength = 64;
// One entry fewer than the table holds, which keeps a place for the "Unknown Cmd(%1)" row.
constexpr int kMaxCommandRows = kCommandTexts - 1;

// Writes bytes into a zero-padded field of size bytes at offset, cut to
// size - 1 so the terminator always stays.
void PutField(cNANDParam &param, int offset, int size, const QByteArray &bytes)
{
    // A 40-byte text in a 32-byte field keeps its first 31 bytes. The loop still writes the whole
    // field, so a shorter text leaves no tail of a longer one before it.
    const int length = std::min(int(bytes.size()), size - 1);
    for (int i = 0; i < size; ++i)
        param.SetByte(offset + i, i < length ? quint8(bytes.at(i)) : 0);
}

void ClearField(cNANDParam &param, int offset, int size)
{
    for (int i = 0; i < size; ++i)
        param.SetByte(offset + i, 0);
}

// The value a part's selector picks (values[0] is 1-3), or NaN when it
// gives none.
double SelectedValue(const double (&values)[4])
{
    // The range test is written as a negation so that a NaN selector fails it too, and the floor
    // test turns away fractions such as 2.5. Only then is the selector used as an index: {2, 20,
    // 25, 30} gives 25.
    const double selector = values[0];
    if (!(selector >= 1 && selector <= 3) || selector != std::floor(selector))
        return std::nan("");
    const double v = values[int(selector)];
    return std::isfinite(v) ? v : std::nan("");
}

int TReaNs(int step)
{
    // Position 3 is 20 ns. ShowPart holds the inverse of this formula, so the two have to change
    // together.
    return 5 * step + 5;
}

double TDqsqNs(int step)
{
    // Position 3 is 2.0 ns. ShowPart inverts this one as well.
    return 0.5 * (step + 1);
}

QString TReaTitle(int step)
{
    return QStringLiteral("tREA >= %1ns").arg(TReaNs(step));
}

QString TDqsqTitle(int step)
{
    return QStringLiteral("tDQSQ >= %1ns").arg(TDqsqNs(step), 0, 'f', 1);
}

int Clamped(qint32 v, int high)
{
    return std::min(std::max(int(v), 0), high);
}

// A part's value as a slider position, held to the slider's range.
int SliderStep(double position, int high)
{
    // The limits are applied while the value is still a double, because converting a double
    // outside the range of int is undefined. A position of -1, from a time below the first step,
    // becomes 0.
    return int(std::min(std::max(position, 0.0), double(high)));
}

} // namespace NandVendorsDialog

using namespace NandVendorsDialog;

// A null param opens the dialog on default-constructed settings, and OK then has nowhere to store
// the result.
NANDSetVendorsDlg::NANDSetVendorsDlg(cNANDParam *param, QWidget *parent)
    : QDialog(parent), m_param(param), m_edit(param ? *param : cNANDParam())
{
    BuildForm();

    // A stored vendor or part outside the lists opens on 0.
    const int vendor = m_edit.VendorIndex();
    const int part = m_edit.PartIndex();
    {
        // BuildForm has already connected the slots. Unblocked, this change would load part 0 of
        // the vendor over the stored choice.
        const QSignalBlocker block(m_vendors);
        m_vendors->setCurrentIndex(vendor);
    }
    FillPartList(vendor);
    TakePart(part);
    ShowPart(part);
    // The page has set the one-shot flag for this first row change.
    m_models->setCurrentRow(part);
    if (QListWidgetItem *item = m_models->item(part))
        m_models->scrollToItem(item);

    // What the settings hold is shown, not the part's own values.
    m_tRea->setValue(Clamped(m_edit.TReaStep(), kTReaSteps));
    m_tDqsq->setValue(Clamped(m_edit.TDqsqStep(), kTDqsqSteps));
    // setValue emits nothing when the slider already stands on the value, so one that opens on 0
    // would have no title without these direct calls.
    on_m_SD_tREA_valueChanged(m_tRea->value());
    on_m_SD_tDQSQ_valueChanged(m_tDqsq->value());
    m_ddr->setChecked(m_edit.StartupDdr());
    // The stored mode has the last word here over the one ShowPart took from the list.
    ShowSyncControls(m_edit.PartSyncMode());
}

// The object names are part of the wiring: connectSlotsByName pairs a widget named X with a slot
// on_X_signal, so renaming one without the other disconnects it with no compile error.
void NANDSetVendorsDlg::BuildForm()
{
    setObjectName(QStringLiteral("NANDSetVendorsDlg"));
    resize(469, 550);
    setFont(QFont(QStringLiteral("Arial"), 10));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *column = new QVBoxLayout(this);

    auto *vendorRow = new QHBoxLayout;
    m_vendorsLabel = new QLabel(this);
    m_vendorsLabel->setObjectName(QStringLiteral("label_8"));
    m_vendors = new QComboBox(this);
    m_vendors->setObjectName(QStringLiteral("m_CB_Vendors"));
    // The custom file is the last entry, and each box index is the vendor index passed to
    // NandPartListPath.
    for (int i = 0; i <= kCustomVendorIndex; ++i)
        m_vendors->addItem(NandVendorName(i));
    vendorRow->addWidget(m_vendorsLabel);
    vendorRow->addWidget(m_vendors, 1);
    column->addLayout(vendorRow);

    m_models = new QListWidget(this);
    m_models->setObjectName(QStringLiteral("m_LV_Models"));
    column->addWidget(m_models, 1);

    auto *customRow = new QHBoxLayout;
    m_editCustom = new QPushButton(this);
    m_editCustom->setObjectName(QStringLiteral("m_bnEditCustom"));
    m_refreshCustom = new QPushButton(this);
    m_refreshCustom->setObjectName(QStringLiteral("m_bnRefreshCustom"));
    // Enter in the list is not Edit: the dialog has no default button.
    m_editCustom->setAutoDefault(false);
    m_refreshCustom->setAutoDefault(false);
    customRow->addStretch(1);
    customRow->addWidget(m_editCustom);
    customRow->addWidget(m_refreshCustom);
    column->addLayout(customRow);

    m_configuration = new QGroupBox(this);
    m_configuration->setObjectName(QStringLiteral("groupBox"));
    auto *configuration = new QVBoxLayout(m_configuration);
    m_startup = new QGroupBox(m_configuration);
    m_startup->setObjectName(QStringLiteral("m_GP_STARTUP"));
    auto *startup = new QVBoxLayout(m_startup);
    m_ddr = new QCheckBox(m_startup);
    m_ddr->setObjectName(QStringLiteral("m_CK_DDR"));
    startup->addWidget(m_ddr);
    configuration->addWidget(m_startup);

    m_option = new QGroupBox(m_configuration);
    m_option->setObjectName(QStringLiteral("groupBox_3"));
    auto *option = new QVBoxLayout(m_option);
    // Group and slider come in as references to the member pointers, so the call itself sets the
    // members.
    const auto addSlider = [this, option](QGroupBox *&group, QSlider *&slider, const char *groupName,
                                          const char *sliderName, int maximum) {
        group = new QGroupBox(m_option);
        group->setObjectName(QLatin1String(groupName));
        auto *inner = new QVBoxLayout(group);
        slider = new QSlider(Qt::Horizontal, group);
        slider->setObjectName(QLatin1String(sliderName));
        slider->setRange(0, maximum);
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setPageStep(1);
        inner->addWidget(slider);
        option->addWidget(group);
    };
    addSlider(m_tReaGroup, m_tRea, "m_GP_tREA", "m_SD_tREA", kTReaSteps);
    addSlider(m_tDqsqGroup, m_tDqsq, "m_GP_tDQSQ", "m_SD_tDQSQ", kTDqsqSteps);
    configuration->addWidget(m_option);
    column->addWidget(m_configuration);

    const StorageDialogButtons buttons = AddStorageDialogButtons(this, column);
    m_default = buttons.bnDefault;
    m_ok = buttons.bnOK;
    m_cancel = buttons.bnCancel;

    Retranslate();
    // Comes last, since it finds only children that already exist. It also keeps the vendor box
    // quiet during building: the first item added to an empty box changes its current index, which
    // would run the slot before the list widget is there.
    QMetaObject::connectSlotsByName(this);
}

void NANDSetVendorsDlg::Retranslate()
{
    // A title set by the caller survives a language change; the fallback is used only while the
    // title is empty.
    setWindowTitle(windowTitle().isEmpty() ? tr("Dialog") : windowTitle());
    m_vendorsLabel->setText(tr("Vendors"));
    m_editCustom->setText(tr("Edit..."));
    m_refreshCustom->setText(tr("Refresh"));
    m_configuration->setTitle(tr("Configuration"));
    m_startup->setTitle(tr("The flash startup mode"));
    m_ddr->setText(tr("Toggle / ONFI DDR Mode"));
    m_option->setTitle(tr("Option"));
    m_default->setText(tr("Default"));
    m_ok->setText(tr("OK"));
    m_cancel->setText(tr("Cancel"));
}

void NANDSetVendorsDlg::changeEvent(QEvent *event)
{
    // m_ok is null until BuildForm has made the buttons, which keeps Retranslate away from labels
    // not yet created.
    if (event->type() == QEvent::LanguageChange && m_ok)
        Retranslate();
    QDialog::changeEvent(event);
}

// Replaces m_list, m_rowTexts and the widget rows together, so one index fits all three. No row is
// selected afterwards; a caller that needs one sets it.
void NANDSetVendorsDlg::FillPartList(int vendor)
{
    const bool custom = vendor == kCustomVendorIndex;
    m_editCustom->setVisible(custom);
    m_refreshCustom->setVisible(custom);
    {
        const QSignalBlocker block(m_models);
        m_models->clear();
    }
    ParseNandPartFile(m_list, NandPartListPath(vendor));
    m_rowTexts.clear();
    for (const NandPartRecord &part : m_list.parts) {
        // Built-in lists show the bare part number. Custom rows put the manufacturer and a dash in
        // front and are cut to 127 bytes.
        QByteArray text = NandFieldText(part.partNumber);
        if (custom)
            text = (NandFieldText(part.manufacturer) + '-' + text).left(kMaxRowText);
        m_rowTexts << text;
    }
    AddPartRows();
}

void NANDSetVendorsDlg::AddPartRows()
{
    const QSignalBlocker block(m_models);
    for (const QByteArray &text : qAsConst(m_rowTexts))
        m_models->addItem(QString::fromLocal8Bit(text));
}

bool NANDSetVendorsDlg::TakePart(int n)
{
    // Also covers an empty list, where even part 0 is refused.
    if (n < 0 || n >= m_list.partCount)
        return false;
    const NandPartRecord &part = m_list.parts[size_t(n)];
    // Any width other than 16 counts as 8, so WriteBusWidth sets exactly one of its two flags.
    m_busWidth = part.busWidth == 16 ? 16 : 8;
    m_sync = part.syncInterface;
    m_edit.SetCbFlag(kCbDiffDqs, part.diffDqs);

    // The busy-time table of this part alone: what another part left would
    // be watched under this one's name.
    ClearField(m_edit, kChannelsOffset + kCbBusyCommandBytes, kCbBusyCommands);
    ClearField(m_edit, kChannelsOffset + kCbBusyNames, kCbBusyCommands * kCbBusyTextSize);
    ClearField(m_edit, kChannelsOffset + kCbBusyTimeTexts, kCbBusyCommands * kCbBusyTextSize);
    // The commands of all parts lie in one array; a part owns the run of count entries from this
    // offset.
    const int first = m_list.CommandOffset(n);
    const int count = m_list.partCommandCounts[size_t(n)];
    // Counts the entries filled across all commands of the part, and ends both loops when the
    // table is full.
    int entry = 0;
    for (int c = first; c < first + count && entry < kCbBusyCommands; ++c) {
        const NandCommandRecord &command = m_list.commands[size_t(c)];
        // Held to the size of the byte array, so the indexing below stays inside it whatever count
        // the file gives.
        const int bytes = std::min(std::max(int(command.byteCount), 0), int(NandCommandRecord::kMaxBytes));
        const quint8 last = bytes > 0 ? command.bytes[bytes - 1] : 0;
        // busyTexts holds two name and time pairs, at 0 and 1 and at 2 and 3. A pair without a
        // name uses no entry, so the table has no gaps. For a command of bytes A B C D, the first
        // pair is filed under B and the second under D.
        for (int pair = 0; pair < 2 && entry < kCbBusyCommands; ++pair) {
            const QByteArray name = NandFieldText(command.busyTexts[2 * pair]);
            if (name.isEmpty())
                continue;
            // A four-byte command's first busy period follows its second byte.
            const quint8 after = pair == 0 && bytes == 4 ? command.bytes[1] : last;
            m_edit.SetByte(kChannelsOffset + kCbBusyCommandBytes + entry, after);
            PutField(m_edit, kChannelsOffset + kCbBusyNames + entry * kCbBusyTextSize, kCbBusyTextSize, name);
            PutField(m_edit, kChannelsOffset + kCbBusyTimeTexts + entry * kCbBusyTextSize, kCbBusyTextSize,
                     NandFieldText(command.busyTexts[2 * pair + 1]));
            ++entry;
        }
    }
    return true;
}

void NANDSetVendorsDlg::ShowPart(int n)
{
    if (n < 0 || n >= m_list.partCount)
        return;
    const NandPartRecord &part = m_list.parts[size_t(n)];
    if (!part.syncInterface)
        m_ddr->setChecked(false);
    ShowSyncControls(part.syncInterface);
    m_ddr->setChecked(part.startupDdr);
    const double tRea = SelectedValue(part.tReaValues);
    // Inverse of TReaNs, rounding down: 23 ns gives trunc(4.6) - 1 = 3, which is shown as 20 ns.
    // Without a usable value the slider stays where it is.
    if (!std::isnan(tRea))
        m_tRea->setValue(SliderStep(std::trunc(tRea / 5) - 1, kTReaSteps));
    // Rounds down in the same way: 2.3 ns gives trunc(4.6) - 1 = 3, shown as 2.0 ns.
    const double tDqsq = SelectedValue(part.tDqsqValues);
    if (!std::isnan(tDqsq))
        m_tDqsq->setValue(SliderStep(std::trunc(2 * tDqsq) - 1, kTDqsqSteps));
}

void NANDSetVendorsDlg::ShowSyncControls(bool sync)
{
    // The casts give the braced list a single element type, without which the loop does not
    // compile. The tREA slider is not in it and stays usable for every part.
    for (QWidget *w : {static_cast<QWidget *>(m_ddr), static_cast<QWidget *>(m_startup),
                       static_cast<QWidget *>(m_tDqsqGroup), static_cast<QWidget *>(m_tDqsq)})
        w->setEnabled(sync);
}

void NANDSetVendorsDlg::on_m_SD_tREA_valueChanged(int value)
{
    m_tReaGroup->setTitle(TReaTitle(value));
}

void NANDSetVendorsDlg::on_m_SD_tDQSQ_valueChanged(int value)
{
    m_tDqsqGroup->setTitle(TDqsqTitle(value));
}

void NANDSetVendorsDlg::on_m_CB_Vendors_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    FillPartList(index);
    // With no parts in the list, the copy and the controls keep what the previous part left in
    // them.
    if (m_models->count() == 0)
        return;
    {
        // Blocked because the row slot would parse the file a second time.
        const QSignalBlocker block(m_models);
        m_models->setCurrentRow(0);
    }
    TakePart(0);
    ShowPart(0);
}

void NANDSetVendorsDlg::on_m_LV_Models_currentRowChanged(int row)
{
    // The flag is read and cleared before any return, so it swallows one row change and no more.
    const bool suppressed = m_edit.Flag(kSuppressModelRowChangeOffset);
    m_edit.SetByte(kSuppressModelRowChangeOffset, 0);
    if (row < 0 || suppressed)
        return;
    // The list is read again: the custom file may have been edited since.
    FillPartList(m_vendors->currentIndex());
    {
        const QSignalBlocker block(m_models);
        m_models->setCurrentRow(row);
    }
    // If the file has become shorter than this row, both calls return without effect and the
    // previous part's values stay.
    TakePart(row);
    ShowPart(row);
}

void NANDSetVendorsDlg::on_bnDefault_clicked()
{
    {
        const QSignalBlocker block(m_vendors);
        m_vendors->setCurrentIndex(0);
    }
    // Called directly, because the signal is blocked and would not come anyway if the box already
    // stood on 0.
    on_m_CB_Vendors_currentIndexChanged(0);
    m_edit.SetCbInt(kCbPartIndex, 0);
    // The call above has put the first part's own mode and timings into the controls; these fixed
    // defaults must follow it to win.
    m_ddr->setChecked(false);
    m_tRea->setValue(kDefaultTReaStep);
    m_tDqsq->setValue(kDefaultTDqsqStep);
    on_m_SD_tREA_valueChanged(m_tRea->value());
    on_m_SD_tDQSQ_valueChanged(m_tDqsq->value());
}

void NANDSetVendorsDlg::on_m_bnEditCustom_clicked()
{
    // The working directory's copy, seeded when missing: the file Refresh,
    // OK and the decoder read. An editor that cannot be started is no error
    // of the dialog's.
    platform::openInSystemEditor(NandCustomPartFilePath());
}

void NANDSetVendorsDlg::on_m_bnRefreshCustom_clicked()
{
    // Leaves no row selected. Until the user picks one, OK goes by the part index in m_edit.
    FillPartList(kCustomVendorIndex);
}

void NANDSetVendorsDlg::on_bnCancel_clicked()
{
    reject();
}

void NANDSetVendorsDlg::on_bnOK_clicked()
{
    const int vendor = m_vendors->currentIndex();
    const QList<QListWidgetItem *> selected = m_models->selectedItems();
    // The row has to be worked out before FillPartList below, which clears the list and deletes
    // the items these pointers refer to.
    const int row = selected.isEmpty() ? m_edit.PartIndex() : m_models->row(selected.front());

    const bool ddr = m_ddr->isChecked();
    m_edit.SetCbFlag(kCbStartupDdr, ddr);
    // Mode, tREA step and tDQSQ step are each stored a second time, at offsets 0, 4 and 8 from
    // kCbSecondCopies. Both copies must be written together.
    m_edit.SetCbInt(kCbSecondCopies, ddr ? 1 : 0);
    m_edit.SetCbInt(kCbTReaStep, m_tRea->value());
    m_edit.SetCbInt(kCbSecondCopies + 4, m_tRea->value());
    m_edit.SetCbInt(kCbTDqsqStep, m_tDqsq->value());
    m_edit.SetCbInt(kCbSecondCopies + 8, m_tDqsq->value());

    // The list as the file reads now, the same the decoder will read. A
    // part it no longer has (or an empty list) keeps the part chosen before.
    FillPartList(vendor);
    if (TakePart(row)) {
        {
            const QSignalBlocker block(m_models);
            m_models->setCurrentRow(row);
        }
        // Vendor and part index are stored only once the part was found, so they change together
        // with the caption, command and row texts below.
        m_edit.SetCbInt(kCbVendorIndex, vendor);
        m_edit.SetCbInt(kCbPartIndex, row);
        m_edit.SetCbFlag(kCbPartSyncMode, m_sync);
        WriteBusWidth();
        PutField(m_edit, kChannelsOffset + kCbPartCaption, kCaptionSize,
                 m_vendors->currentText().toLocal8Bit() + '-' + m_rowTexts.at(row));
        WriteCommandTexts(row);
        WriteRowFields(row);
        for (int i = 0; i < kRowBitMapEntries; ++i)
            m_edit.SetInt(kRowBitMapOffset + 4 * i, -1);
    }
    // The summary texts follow the controls and are written even if no part was taken. The tDQSQ
    // one reads PartSyncMode, so it must come after the flag is stored above.
    PutField(m_edit, kChannelsOffset + kCbStartupText, kSummarySize,
             ddr ? QByteArrayLiteral("Startup mode: DDR") : QByteArrayLiteral("Startup mode: SDR"));
    PutField(m_edit, kChannelsOffset + kCbTReaText, kSummarySize, TReaTitle(m_tRea->value()).toLatin1());
    PutField(m_edit, kChannelsOffset + kCbTDqsqText, kSummarySize,
             m_edit.PartSyncMode() ? TDqsqTitle(m_tDqsq->value()).toLatin1()
                                   : QByteArrayLiteral("tDQSQ : ---"));
    m_edit.SetCbFlag(kCbPartChosen, true);

    if (m_param)
        *m_param = m_edit;
    accept();
}

void NANDSetVendorsDlg::WriteBusWidth()
{
    m_edit.SetCbInt(kCbBusX8, m_busWidth == 8 ? 1 : 0);
    m_edit.SetCbInt(kCbBusX16, m_busWidth == 16 ? 1 : 0);
    // The I/O text is rewritten only under quick setup; otherwise the stored text stays as it is.
    if (!m_edit.QuickSetup())
        return;
    const int first = m_edit.FirstIoChannel();
    // Channels from 32 up get the letter B and count from 0 again. First channel 40 with a 16-bit
    // bus gives base 8 and the text "I/O [B23:B8]".
    const bool slotA = first < 32;
    const int base = slotA ? first : first - 32;
    const QString text = QStringLiteral("I/O [%1%2:%1%3]")
                             .arg(QLatin1Char(slotA ? 'A' : 'B'))
                             .arg(base + m_busWidth - 1)
                             .arg(base);
    PutField(m_edit, kChannelsOffset + kCbQuickSetupText, kQuickSetupTextSize, text.toLatin1());
}

// Lists the part's commands by length, shortest first, and in file order within a length. A
// command of n bytes takes n rows.
void NANDSetVendorsDlg::WriteCommandTexts(int part)
{
    const int first = m_list.CommandOffset(part);
    const int count = m_list.partCommandCounts[size_t(part)];
    QList<QByteArray> rows;
    for (int length = 1; length <= NandCommandRecord::kMaxBytes; ++length) {
        int ofLength = 0;
        for (int c = first; c < first + count && ofLength < kMaxCommandsOfLength; ++c) {
            const NandCommandRecord &command = m_list.commands[size_t(c)];
            // A command whose count is 0 or above kMaxBytes matches no pass and gets no row.
            if (command.byteCount != length)
                continue;
            ++ofLength;
            const QByteArray name = NandFieldText(command.name);
            const auto hex = [](quint8 b) {
                return QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
            };
            if (length == 1) {
                rows << name + " (" + hex(command.bytes[0]) + ')';
                continue;
            }
            // A command "Read" with bytes 00 30 gives "Read #1(00)" and " Read #2(30)", where the
            // leading space marks a continuation row. A one-byte "Reset" with FF gives "Reset
            // (FF)".
            rows << name + " #1(" + hex(command.bytes[0]) + ')';
            for (int b = 1; b < length; ++b)
                rows << ' ' + name + " #" + QByteArray::number(b + 1) + '(' + hex(command.bytes[b]) + ')';
        }
    }
    // Trimmed before the unknown row is added, so that row is present however many commands the
    // part has.
    if (rows.size() > kMaxCommandRows)
        rows.erase(rows.begin() + kMaxCommandRows, rows.end());
    rows << QByteArrayLiteral("Unknown Cmd(%1)");
    // Runs over all entries, not just the filled ones, so names from a longer table written
    // earlier are cleared.
    for (int i = 0; i < kCommandTexts; ++i)
        PutField(m_edit, kCommandTextsOffset + i * kCommandTextSize, kCommandTextSize,
                 i < rows.size() ? rows.at(i) : QByteArray());
}

void NANDSetVendorsDlg::WriteRowFields(int part)
{
    const NandPartRecord &record = m_list.parts[size_t(part)];
    // Name i and range i describe the same field. Fields the part leaves empty are written as
    // zeros, replacing the earlier part's text.
    for (int i = 0; i < kRowFields; ++i) {
        PutField(m_edit, kRowFieldNameOffset + i * kRowFieldTextSize, kRowFieldTextSize,
                 NandFieldText(record.rowFieldName[i]));
        PutField(m_edit, kRowFieldRangeOffset + i * kRowFieldTextSize, kRowFieldTextSize,
                 NandFieldText(record.rowFieldRange[i]));
    }
    m_edit.SetInt(kRowCyclesOffset, record.rowAddressCycles);
}
