/*
 * Builds the NAND filter panel and moves its state between the Qt controls and the filter's raw
 * settings block. Apply parses the texts and writes each value with its on and not flags, Clear
 * empties the controls and most of the block, and the update fills the controls from the block.
 * All three touch the block only when Writable accepts it, copy to or from it under the block's
 * lock, and end by clearing the change flags. While the user types, CheckBound colours a bound
 * with the same readers Apply uses, so both agree on what is readable.
 */
#include "protocol/nand/ui/NANDFilterWidget.h"

#include "app/kit/SetTextColor.h"
#include "app/kit/cEditValueChecker.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/nand/core/NANDLayout.h"
#include "protocol/storage/ui/StoragePanelStyle.h"
#include "protocol/ui/FilterCodeList.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMutexLocker>
#include <QPixmap>
#include <QVBoxLayout>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

// Named apart from the library's other sources (unity batches).
namespace NANDFilterPanelParts {
using namespace NANDLayout;

// The translation context is given by hand because this is a free function, without a class's own
// tr(). Captions must be listed under that context or they appear untranslated.
QString Text(const char *caption)
{
    return QCoreApplication::translate("NANDFilterWidget", caption);
}

// Hands the same pointer back, so a control can be created, named and stored in one expression.
template <class W> W *Named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The pixmap is loaded during this call, so its resource must be registered before; otherwise the
// label simply stays blank.
QLabel *Picture(QWidget *parent, const char *name, const char *path)
{
    auto *label = Named(new QLabel(parent), name);
    label->setPixmap(QPixmap(QLatin1String(path)));
    return label;
}

// Apply parses up to kMaxCommands codes and writes them into the block's list. With a larger panel
// limit those writes would run past the list into the fields behind it.
static_assert(NANDFilterWidget::kMaxCommands == kMaxFilterCmds, "the panel fills the block's list");
// The loops over the chip enables run to a literal 4 and address the block as kCeOnOffset + i, so
// a changed count must stop the build here.
static_assert(kCeCount == 4, "one box per chip enable");

const char kGeq[] = ":/image/res/RVO_GEQ.png";
const char kLeq[] = ":/image/res/RVO_LEQ.png";

// The four row bounds, then the four busy bounds, in the order Apply takes
// them: From1, To1, From2, To2.
struct BoundField
{
    const char *edit;
    const char *notBox;
    int valueOffset;
    int onOffset;
    int notOffset;
};
// Entry i belongs to range i / 2, and even entries are the lower bounds. Both bounds of a range
// name the same Not box and the same not offset, so the order of the entries must stay as it is.
const BoundField kRowBounds[] = {
    {"m_ED_RowAddrFrom1", "m_CK_NotRowAddr1", kRowFrom1Offset, kRowFrom1OnOffset, kRowNot1Offset},
    {"m_ED_RowAddrTo1", "m_CK_NotRowAddr1", kRowTo1Offset, kRowTo1OnOffset, kRowNot1Offset},
    {"m_ED_RowAddrFrom2", "m_CK_NotRowAddr2", kRowFrom2Offset, kRowFrom2OnOffset, kRowNot2Offset},
    {"m_ED_RowAddrTo2", "m_CK_NotRowAddr2", kRowTo2Offset, kRowTo2OnOffset, kRowNot2Offset},
};
// Same order and pairing as the row bounds, but the values are doubles and the not flags are 4
// bytes wide instead of 8.
const BoundField kBusyBounds[] = {
    {"m_ED_CMDDUR_From1", "m_CK_NotCMDDUR1", kBusyFrom1Offset, kBusyFrom1OnOffset, kBusyNot1Offset},
    {"m_ED_CMDDUR_To1", "m_CK_NotCMDDUR1", kBusyTo1Offset, kBusyTo1OnOffset, kBusyNot1Offset},
    {"m_ED_CMDDUR_From2", "m_CK_NotCMDDUR2", kBusyFrom2Offset, kBusyFrom2OnOffset, kBusyNot2Offset},
    {"m_ED_CMDDUR_To2", "m_CK_NotCMDDUR2", kBusyTo2Offset, kBusyTo2OnOffset, kBusyNot2Offset},
};
constexpr int kBoundCount = 4;
const char *const kCeNames[] = {"m_HideCE", "m_HideCE2", "m_HideCE3", "m_HideCE4"};
const char *const kCeCaptions[] = {"CE", "CE2", "CE3", "CE4"};

// Reads little-endian on any host and needs no alignment. Nothing checks the offset, and T must
// have the width that Put used for the same field.
template <class T> T Get(const quint8 *block, int offset)
{
    return qFromLittleEndian<T>(block + offset);
}

template <class T> void Put(quint8 *block, int offset, T value)
{
    qToLittleEndian<T>(value, block + offset);
}

// Upper-case hex; a (damaged) negative value with a minus sign.
QString RowBoundText(qint64 value)
{
    // Negating as unsigned keeps even the lowest qint64 well defined. For example -16 gives the
    // magnitude 16 and the text "-10", which ReadRowBound refuses, so such a bound is coloured
    // invalid and not applied again.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    return (value < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude, 16).toUpper();
}

// Goes through a 64-bit integer so that the byte order is handled like that of the other fields;
// memcpy moves the bits without breaking the aliasing rules.
double GetDouble(const quint8 *block, int offset)
{
    const quint64 bits = Get<quint64>(block, offset);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PutDouble(quint8 *block, int offset, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put<quint64>(block, offset, bits);
}
} // namespace NANDFilterPanelParts

// Holds plain pointers only: the controls belong to their Qt parents and live as long as the
// panel, so destroying the form deletes none of them.
struct NANDFilterWidget::Form
{
    QLineEdit *command = nullptr;
    QCheckBox *notCommand = nullptr;
    QCheckBox *unchangedStatus = nullptr;
    QLineEdit *rowEdits[NANDFilterPanelParts::kBoundCount] = {};
    // One box per range, not per bound, hence the index i / 2 wherever bounds are walked.
    QCheckBox *rowNot[2] = {};
    QCheckBox *data = nullptr;
    QLineEdit *busyEdits[NANDFilterPanelParts::kBoundCount] = {};
    QCheckBox *busyNot[2] = {};
    QCheckBox *ce[4] = {};
};

// The filter may be null; the panel then still opens and works, but nothing is loaded or stored.
NANDFilterWidget::NANDFilterWidget(cProtocolFilter *filter, QWidget *parent)
    : cCommonFilterDlg(parent), m_filter(filter), m_form(std::make_unique<Form>())
{
    using namespace NANDFilterPanelParts;
    setObjectName(QStringLiteral("NANDFilterWidget"));
    setWindowTitle(Text("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    // Also registers the pictures of the bound labels.
    const QString style = StoragePanelStyleSheet();
    auto *column = new QVBoxLayout(this);

    auto *commandGroup = Named(new QGroupBox(Text("Command (Hex)"), this), "groupBox");
    auto *commandGrid = new QGridLayout(commandGroup);
    m_form->command = Named(new QLineEdit(commandGroup), "m_ED_FilterCmd");
    m_form->notCommand = Named(new QCheckBox(Text("Not"), commandGroup), "m_CK_NotCmd");
    m_form->unchangedStatus =
        Named(new QCheckBox(Text("Unchanged Read Status Command"), commandGroup), "m_CK_ExtCMD");
    commandGrid->addWidget(m_form->command, 0, 0);
    commandGrid->addWidget(m_form->notCommand, 0, 1);
    commandGrid->addWidget(m_form->unchangedStatus, 1, 0, 1, 2);
    column->addWidget(commandGroup);

    auto *addressGroup = Named(new QGroupBox(Text("Address (Hex)"), this), "groupBox_2");
    auto *addressGrid = new QGridLayout(addressGroup);
    const char *const rowLabels[] = {"label_4", "label_10"};
    const char *const rowPictures[][2] = {{"label_2", "label_3"}, {"label_6", "label_5"}};
    for (int range = 0; range < 2; ++range) {
        // Each range takes two grid rows, the caption above its edits: range 1 uses rows 2 and 3.
        const int row = range * 2;
        addressGrid->addWidget(Named(new QLabel(Text("Row Address"), addressGroup), rowLabels[range]), row, 0,
                               1, 5);
        addressGrid->addWidget(Picture(addressGroup, rowPictures[range][0], kGeq), row + 1, 0);
        m_form->rowEdits[range * 2] = Named(new QLineEdit(addressGroup), kRowBounds[range * 2].edit);
        addressGrid->addWidget(m_form->rowEdits[range * 2], row + 1, 1);
        addressGrid->addWidget(Picture(addressGroup, rowPictures[range][1], kLeq), row + 1, 2);
        m_form->rowEdits[range * 2 + 1] = Named(new QLineEdit(addressGroup), kRowBounds[range * 2 + 1].edit);
        addressGrid->addWidget(m_form->rowEdits[range * 2 + 1], row + 1, 3);
        m_form->rowNot[range] = Named(new QCheckBox(Text("Not"), addressGroup), kRowBounds[range * 2].notBox);
        addressGrid->addWidget(m_form->rowNot[range], row + 1, 4);
    }
    column->addWidget(addressGroup);

    auto *dataGroup = Named(new QGroupBox(Text("Data"), this), "groupBox_3");
    auto *dataRow = new QHBoxLayout(dataGroup);
    m_form->data = Named(new QCheckBox(Text("Data Cycle"), dataGroup), "m_CK_Data");
    dataRow->addWidget(m_form->data);
    column->addWidget(dataGroup);

    auto *busyGroup = Named(new QGroupBox(Text("*tBusy (*tR, *tPROG ....)"), this), "groupBox_4");
    auto *busyGrid = new QGridLayout(busyGroup);
    const char *const busyPictures[][2] = {{"label_7", "label_8"}, {"label_11", "label_13"}};
    const char *const unitLabels[][2] = {{"label", "label_9"}, {"label_12", "label_14"}};
    for (int range = 0; range < 2; ++range) {
        for (int side = 0; side < 2; ++side) {
            // Side 0 is the lower bound and side 1 the upper. Range 1, side 1 gives index 3, the
            // To2 entry, with its picture, edit and unit in columns 3, 4 and 5; column 6 is left
            // for the Not box.
            const int index = range * 2 + side;
            busyGrid->addWidget(Picture(busyGroup, busyPictures[range][side], side ? kLeq : kGeq), range,
                                side * 3);
            m_form->busyEdits[index] = Named(new QLineEdit(busyGroup), kBusyBounds[index].edit);
            busyGrid->addWidget(m_form->busyEdits[index], range, side * 3 + 1);
            busyGrid->addWidget(Named(new QLabel(Text("us"), busyGroup), unitLabels[range][side]), range,
                                side * 3 + 2);
        }
        m_form->busyNot[range] = Named(new QCheckBox(Text("Not"), busyGroup), kBusyBounds[range * 2].notBox);
        busyGrid->addWidget(m_form->busyNot[range], range, 6);
    }
    column->addWidget(busyGroup);

    auto *ceGroup = Named(new QGroupBox(Text("CEs (Activated)"), this), "groupBox_5");
    auto *ceRow = new QHBoxLayout(ceGroup);
    for (int i = 0; i < 4; ++i) {
        m_form->ce[i] = Named(new QCheckBox(Text(kCeCaptions[i]), ceGroup), kCeNames[i]);
        ceRow->addWidget(m_form->ce[i]);
    }
    column->addWidget(ceGroup);
    column->addStretch(1);

    setStyleSheet(style);
    // One index covers all eight edits: 0-3 are the row bounds and 4-7 the busy bounds, so 5 is
    // the first range's upper busy bound. CheckBound splits the index the same way.
    for (int i = 0; i < 2 * kBoundCount; ++i) {
        QLineEdit *edit = i < kBoundCount ? m_form->rowEdits[i] : m_form->busyEdits[i - kBoundCount];
        connect(edit, &QLineEdit::textChanged, this, [this, i] { CheckBound(i); });
    }
    // Loading after the connections above lets the loaded bounds get their colour, and loading
    // before the change signals are connected keeps it from looking like an edit.
    FilterUpdate2UI();
    ConnectChangeSignals(this);
}

// Defined here because the unique_ptr can delete a Form only where that type is complete.
NANDFilterWidget::~NANDFilterWidget() = default;

// Takes hexadecimal text of at most 32 bits: "1F" gives 31 and "FFFFFFFF" is accepted, but
// "100000000" overflows and is refused. On failure the target is left unchanged; a null target
// only tests the text.
bool NANDFilterWidget::ReadRowBound(const QString &text, qint64 *value)
{
    bool ok = false;
    const uint number = text.trimmed().toUInt(&ok, 16);
    // toUInt also takes a sign; a bound is never negative.
    if (!ok || text.contains(QLatin1Char('-')) || text.contains(QLatin1Char('+')))
        return false;
    if (value)
        *value = qint64(number);
    return true;
}

// Uses the C locale, so the decimal sign is a point whatever the user's language. Texts such as
// "inf" and "nan" do parse as numbers, which is why the finite test is needed.
bool NANDFilterWidget::ReadBusyBound(const QString &text, double *value)
{
    bool ok = false;
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return false;
    if (value)
        *value = number;
    return true;
}

// Gives the shortest text that reads back as the same double, so 0.1 appears as "0.1" and loading
// then applying does not shift a bound. An exponent may appear; ReadBusyBound reads that too.
QString NANDFilterWidget::BusyBoundText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The exact size match is what keeps the fixed offsets, and the whole-block copy in
// FilterUpdate2UI, within the block.
bool NANDFilterWidget::Writable() const
{
    return m_filter && m_filter->Block() && m_filter->BlockSize() == NANDLayout::kFilterSize;
}

// An empty edit counts as valid because it means no bound. The colour is only a hint: Apply does
// not look at it and skips an unreadable text by itself.
void NANDFilterWidget::CheckBound(int index)
{
    using namespace NANDFilterPanelParts;
    const bool row = index < kBoundCount;
    QLineEdit *edit = row ? m_form->rowEdits[index] : m_form->busyEdits[index - kBoundCount];
    const QString text = edit->text();
    const bool valid = text.isEmpty() || (row ? ReadRowBound(text, nullptr) : ReadBusyBound(text, nullptr));
    SetTextColor(edit, valid ? cEditValueChecker::ValidColor() : cEditValueChecker::InvalidColor());
}

// The array must have room for kMaxCommands codes, the limit passed on to the parser.
void NANDFilterWidget::UIUpdate2Param(QString text, quint32 *codes, quint32 *count)
{
    FilterCodeList::ReadText(text, codes, count, kMaxCommands);
}

QString NANDFilterWidget::ParamUpdate2UI(quint32 *codes, quint32 *count)
{
    return FilterCodeList::WriteText(codes, count, kMaxCommands);
}

// Switches off the command list and the bounds first, then switches on those whose edit holds a
// usable text, so a field emptied since the last Apply drops out of the filter.
void NANDFilterWidget::FilterApply()
{
    using namespace NANDFilterPanelParts;
    if (Writable()) {
        QMutexLocker lock(&m_filter->BlockLock());
        quint8 *block = m_filter->Block();
        // Starts from the present state; the steps below can only raise it.
        bool active = block[kFilterActiveOffset] != 0;

        block[kCmdOnOffset] = 0;
        Put<quint32>(block, kCmdCountOffset, 0);
        // These two bytes are working state with no control of their own; zeroing them drops what
        // was gathered under the former settings.
        block[kStatusSeenOffset] = 0;
        block[kStatusDroppedOffset] = 0;
        const QString command = m_form->command->text();
        if (!command.isEmpty()) {
            quint32 codes[kMaxCommands] = {};
            quint32 count = 0;
            UIUpdate2Param(command, codes, &count);
            for (quint32 i = 0; i < count; ++i)
                Put<quint32>(block, kCmdCodesOffset + 4 * int(i), codes[i]);
            // Only the first count codes were written. Older codes may remain behind them, so the
            // count decides which are in force.
            Put<quint32>(block, kCmdCountOffset, count);
            block[kCmdOnOffset] = 1;
            Put<quint32>(block, kCmdNotOffset, m_form->notCommand->isChecked() ? 1 : 0);
            active = true;
        }

        for (const BoundField &bound : kRowBounds)
            block[bound.onOffset] = 0;
        // With "1F" in the third edit, i is 2: 31 is stored as the second range's lower bound, its
        // on flag is set and the Not box of range 1 is taken. An unreadable text leaves the bound
        // off and its old value in place.
        for (int i = 0; i < kBoundCount; ++i) {
            const QString text = m_form->rowEdits[i]->text();
            qint64 value = 0;
            if (text.isEmpty() || !ReadRowBound(text, &value))
                continue;
            Put<qint64>(block, kRowBounds[i].valueOffset, value);
            block[kRowBounds[i].onOffset] = 1;
            Put<quint64>(block, kRowBounds[i].notOffset, m_form->rowNot[i / 2]->isChecked() ? 1 : 0);
            active = true;
        }

        // Written whether checked or not, so these flags need no reset pass as the bounds do.
        block[kDataCycleOnOffset] = m_form->data->isChecked() ? 1 : 0;
        for (int i = 0; i < 4; ++i)
            block[kCeOnOffset + i] = m_form->ce[i]->isChecked() ? 1 : 0;
        block[kUnchangedReadStatusOffset] = m_form->unchangedStatus->isChecked() ? 1 : 0;
        // A single chip enable box is enough to make the filter active. The Not boxes do not
        // count, as they only qualify a command or a range.
        active = active || m_form->data->isChecked() || m_form->unchangedStatus->isChecked() ||
                 std::any_of(std::begin(m_form->ce), std::end(m_form->ce),
                             [](const QCheckBox *box) { return box->isChecked(); });

        for (const BoundField &bound : kBusyBounds)
            block[bound.onOffset] = 0;
        for (int i = 0; i < kBoundCount; ++i) {
            const QString text = m_form->busyEdits[i]->text();
            double value = 0;
            if (text.isEmpty() || !ReadBusyBound(text, &value))
                continue;
            PutDouble(block, kBusyBounds[i].valueOffset, value);
            block[kBusyBounds[i].onOffset] = 1;
            Put<quint32>(block, kBusyBounds[i].notOffset, m_form->busyNot[i / 2]->isChecked() ? 1 : 0);
            active = true;
        }
        // Apply never switches the filter off; Clear does.
        block[kFilterActiveOffset] = active ? 1 : 0;
    }
    ClearChangeFlags();
}

// Unlike Apply, this also turns the active flag off.
void NANDFilterWidget::FilterClear()
{
    using namespace NANDFilterPanelParts;
    ClearControls(this);
    if (Writable()) {
        QMutexLocker lock(&m_filter->BlockLock());
        quint8 *block = m_filter->Block();
        // The row bounds keep their values; everything else the panel
        // writes, and the filter's working state, is zeroed.
        qint64 rows[kBoundCount];
        // Saved first because the fill below would wipe them. Their on flags stay zero afterwards,
        // so the kept values neither filter nor appear in the panel.
        for (int i = 0; i < kBoundCount; ++i)
            rows[i] = Get<qint64>(block, kRowBounds[i].valueOffset);
        std::fill(block + kFilterActiveOffset, block + kFilterSize, quint8(0));
        for (int i = 0; i < kBoundCount; ++i)
            Put<qint64>(block, kRowBounds[i].valueOffset, rows[i]);
    }
    ClearChangeFlags();
}

// An inactive or unusable block leaves the controls as they are.
void NANDFilterWidget::FilterUpdate2UI()
{
    using namespace NANDFilterPanelParts;
    if (Writable()) {
        quint8 block[kFilterSize];
        {
            // The lock is held only for the copy. Setting the controls emits signals, and working
            // from the copy keeps those handlers outside the lock.
            QMutexLocker lock(&m_filter->BlockLock());
            std::copy_n(m_filter->Block(), kFilterSize, block);
        }
        if (block[kFilterActiveOffset]) {
            // The steps below skip whatever is switched off in the block, so without this an old
            // text or tick would remain.
            ClearControls(this);
            if (block[kCmdOnOffset]) {
                m_form->notCommand->setChecked(Get<quint32>(block, kCmdNotOffset) != 0);
                quint32 codes[kMaxCommands];
                for (int i = 0; i < kMaxCommands; ++i)
                    codes[i] = Get<quint32>(block, kCmdCodesOffset + 4 * i);
                quint32 count = Get<quint32>(block, kCmdCountOffset);
                m_form->command->setText(ParamUpdate2UI(codes, &count));
            }
            for (int i = 0; i < kBoundCount; ++i) {
                if (!block[kRowBounds[i].onOffset])
                    continue;
                // Both bounds of a range read the same flag, so setting the box twice is harmless.
                // The 8-byte width must match what Apply writes.
                m_form->rowNot[i / 2]->setChecked(Get<quint64>(block, kRowBounds[i].notOffset) != 0);
                m_form->rowEdits[i]->setText(RowBoundText(Get<qint64>(block, kRowBounds[i].valueOffset)));
            }
            m_form->data->setChecked(block[kDataCycleOnOffset] != 0);
            for (int i = 0; i < 4; ++i)
                m_form->ce[i]->setChecked(block[kCeOnOffset + i] != 0);
            m_form->unchangedStatus->setChecked(block[kUnchangedReadStatusOffset] != 0);
            for (int i = 0; i < kBoundCount; ++i) {
                if (!block[kBusyBounds[i].onOffset])
                    continue;
                m_form->busyNot[i / 2]->setChecked(Get<quint32>(block, kBusyBounds[i].notOffset) != 0);
                m_form->busyEdits[i]->setText(BusyBoundText(GetDouble(block, kBusyBounds[i].valueOffset)));
            }
        }
    }
    // Filling the controls raises change signals once these are connected; clearing last makes the
    // loaded state count as unchanged.
    ClearChangeFlags();
}

// The panel is returned without a parent, so the caller has to give it one or delete it.
cCommonFilterDlg *CreateNANDFilterWidget(cProtocolModule *module)
{
    return new NANDFilterWidget(module ? module->Filter() : nullptr);
}
