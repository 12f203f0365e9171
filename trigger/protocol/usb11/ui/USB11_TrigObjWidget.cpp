/*
 * Builds the form for one packet event and moves its values between the controls and the
 * USB11TriggerEvent of the owning object. LoadFromObject and StoreToObject are the two directions;
 * neither touches the trigger record, which the object itself reads and writes. The address mode
 * decides how the two address bytes are read: as two values, or as one value with its care mask.
 * Changes of mode, offset kind or offset end in UpdateAddressView, which derives labels,
 * visibility and enabling from the current state of the controls.
 */
#include "trigger/protocol/usb11/ui/USB11_TrigObjWidget.h"

#include "app/kit/cEditValueChecker.h"
#include "trigger/protocol/core/AddressCondition.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/usb11/core/USB11TriggerLayout.h"
#include "trigger/protocol/usb11/ui/USB11_TrigObj.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kUsbAddressBits = 7;
constexpr int kUsbFrameBits = 11;
constexpr int kUsbDataBits = 8;
// The position in this list is the number stored as pidChoice, so the order must not change: 0 is
// Any and 5 is DATA0.
const char *const kUsbPidTexts[USB11TriggerLayout::kPidChoiceCount] = {
    "Any", "SOF", "SETUP", "IN", "OUT", "DATA0", "DATA1", "ACK", "NACK", "STALL", "PRE"};

// A bit that is 0 in `care` is not compared, and its bit in `value` then has no effect on the
// trigger.
QString UsbPatternText(quint64 value, quint64 care, int bits)
{
    return QString::fromLatin1(FormatBitPattern(PatternOf(value, care, bits), 16));
}

void ShowUsbLabel(QLabel *label, const QString &text)
{
    label->setText(text);
    // A hidden label gives up its place in the row, which leaves the width to the address edits.
    label->setVisible(!text.isEmpty());
}

} // namespace

// Creates the controls first, connects the signals after that and resets the fields last.
// UpdateAddressView touches nearly every control, so a handler that ran earlier would use pointers
// that are not set yet; adding the first item to a combo box already changes its current index.
USB11_TrigObjWidget::USB11_TrigObjWidget(USB11_TrigObj *object, QWidget *parent)
    : QWidget(parent), m_object(object)
{
    setObjectName(QStringLiteral("Form"));
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_checker = new cEditValueChecker(this);
    const auto label = [](const QString &text, const char *name, QWidget *owner) {
        QLabel *l = new QLabel(text, owner);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto edit = [](const char *name, QWidget *owner) {
        QLineEdit *e = new QLineEdit(owner);
        e->setObjectName(QLatin1String(name));
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    QVBoxLayout *column = new QVBoxLayout(this);
    QGridLayout *grid = new QGridLayout;
    column->addLayout(grid);

    cbPIDSel = new QComboBox(this);
    cbPIDSel->setObjectName(QStringLiteral("cbPIDSel"));
    cbPIDSel->setMaxCount(20);
    cbPIDSel->setMinimumContentsLength(10);
    for (const char *text : kUsbPidTexts)
        cbPIDSel->addItem(QString::fromLatin1(text));
    grid->addWidget(label(tr("PID"), "label", this), 0, 0);
    grid->addWidget(cbPIDSel, 0, 1, 1, 4);

    cbAddrRange = new QComboBox(this);
    cbAddrRange->setObjectName(QStringLiteral("cbAddrRange"));
    // Items are added in mode order, so the index of the box is the compare mode itself.
    for (int m = 0; m < AddressCompare::kModes; ++m)
        cbAddrRange->addItem(tr(AddressCompare::RowOf(m).text));
    lbAddrRange1 = label(QString(), "lbAddrRange1", this);
    lbAddrRange2 = label(QString(), "lbAddrRange2", this);
    edAddress_1 = edit("edAddress_1", this);
    edAddress_2 = edit("edAddress_2", this);
    grid->addWidget(label(tr("Address (A)"), "label_2", this), 1, 0);
    grid->addWidget(cbAddrRange, 1, 1, 1, 4);
    // The values and their labels have the editor's width to themselves,
    // so the range labels ("OR  A >=") leave the values room.
    QHBoxLayout *addressRow = new QHBoxLayout;
    addressRow->addWidget(lbAddrRange1);
    addressRow->addWidget(edAddress_1, 1);
    addressRow->addWidget(lbAddrRange2);
    addressRow->addWidget(edAddress_2, 1);
    grid->addLayout(addressRow, 2, 0, 1, 5);

    edFrameNum = edit("edFrameNum", this);
    grid->addWidget(label(tr("Frame Number"), "label_3", this), 3, 0);
    grid->addWidget(edFrameNum, 3, 1, 1, 4);

    gbData = new QGroupBox(tr("Data"), this);
    gbData->setObjectName(QStringLiteral("gbData"));
    QGridLayout *data = new QGridLayout(gbData);
    for (int k = 0; k < 4; ++k) {
        lbD[k] = label(QString(), qPrintable(QStringLiteral("lbD%1").arg(k)), gbData);
        lbD[k]->setAlignment(Qt::AlignCenter);
        // The object names of the edits count from 1 while those of the labels count from 0: lbD0
        // stands above edData_Value1.
        edData_Value[k] = edit(qPrintable(QStringLiteral("edData_Value%1").arg(k + 1)), gbData);
        data->addWidget(lbD[k], 0, k);
        data->addWidget(edData_Value[k], 1, k);
        m_checker->AddPatternEdit(edData_Value[k], kUsbDataBits);
    }
    raAnyPos = new QRadioButton(tr("Any Offset"), gbData);
    raAnyPos->setObjectName(QStringLiteral("raAnyPos"));
    raFixPos = new QRadioButton(tr("Fixed Offset"), gbData);
    raFixPos->setObjectName(QStringLiteral("raFixPos"));
    lbOffset = label(tr("Offset"), "lbOffset", gbData);
    spOffset = new QSpinBox(gbData);
    spOffset->setObjectName(QStringLiteral("spOffset"));
    // The offset is stored in one byte, hence the limit of 255.
    spOffset->setRange(0, 255);
    lbOffsetUnit = label(tr("Byte(s)"), "lbOffsetUnit", gbData);
    data->addWidget(raAnyPos, 2, 0, 1, 2);
    data->addWidget(raFixPos, 2, 2, 1, 2);
    QHBoxLayout *offsetRow = new QHBoxLayout;
    offsetRow->addWidget(lbOffset);
    offsetRow->addWidget(spOffset);
    offsetRow->addWidget(lbOffsetUnit);
    offsetRow->addStretch(1);
    data->addLayout(offsetRow, 3, 0, 1, 4);
    column->addWidget(gbData);

    // Each edit is registered with the bit width of its field, the same width that is used to
    // parse and format its text.
    m_checker->AddPatternEdit(edAddress_1, kUsbAddressBits);
    m_checker->AddPatternEdit(edAddress_2, kUsbAddressBits);
    m_checker->AddPatternEdit(edFrameNum, kUsbFrameBits);

    // The clicked signal comes from the user and not from setChecked, so code that sets these
    // buttons has to call UpdateAddressView itself.
    connect(raAnyPos, &QRadioButton::clicked, this, &USB11_TrigObjWidget::on_raAnyPos_clicked);
    connect(raFixPos, &QRadioButton::clicked, this, &USB11_TrigObjWidget::on_raFixPos_clicked);
    connect(cbAddrRange, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &USB11_TrigObjWidget::on_cbAddrRange_currentIndexChanged);
    connect(spOffset, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &USB11_TrigObjWidget::on_spOffset_valueChanged);
    ResetFields();
}

void USB11_TrigObjWidget::UpdateAddressView()
{
    const AddressCompare::Row &row = AddressCompare::RowOf(cbAddrRange->currentIndex());
    const QString letter = QStringLiteral("A");
    // The texts are tested by their first character, so a row may hold an empty text but not a
    // null pointer. The letter fills the placeholder, as in "OR  A >=".
    ShowUsbLabel(lbAddrRange1, *row.before ? QString::fromLatin1(row.before).arg(letter) : QString());
    ShowUsbLabel(lbAddrRange2, *row.between ? QString::fromLatin1(row.between).arg(letter) : QString());
    edAddress_1->show();
    edAddress_2->setVisible(AddressCompare::TwoValues(cbAddrRange->currentIndex()));

    const bool fixed = !raAnyPos->isChecked();
    for (int k = 0; k < 4; ++k) {
        // The labels show the absolute byte positions: an offset of 10 gives 10, 11, 12 and 13.
        // They are hidden for Any Offset, where the bytes have no fixed position.
        lbD[k]->setText(QStringLiteral("%1").arg(spOffset->value() + k));
        lbD[k]->setVisible(fixed);
    }
    lbOffset->setEnabled(fixed);
    spOffset->setEnabled(fixed);
    lbOffsetUnit->setEnabled(fixed);
}

void USB11_TrigObjWidget::on_raAnyPos_clicked()
{
    UpdateAddressView();
}

void USB11_TrigObjWidget::on_raFixPos_clicked()
{
    UpdateAddressView();
}

void USB11_TrigObjWidget::on_cbAddrRange_currentIndexChanged(int index)
{
    Q_UNUSED(index);
    UpdateAddressView();
}

void USB11_TrigObjWidget::on_spOffset_valueChanged(int value)
{
    Q_UNUSED(value);
    UpdateAddressView();
}

void USB11_TrigObjWidget::ResetFields()
{
    // Keeps the mode change below from refreshing the view while the other fields still hold old
    // values. The explicit call near the end does it once.
    const QSignalBlocker blocker(cbAddrRange);
    cbPIDSel->setCurrentIndex(0);
    cbAddrRange->setCurrentIndex(0);
    edFrameNum->setText(QStringLiteral("XXXh"));
    edAddress_1->setText(QStringLiteral("XXh"));
    edAddress_2->setText(QStringLiteral("XXh"));
    // Checking this button also unchecks raFixPos, since radio buttons with the same parent
    // exclude each other.
    raAnyPos->setChecked(true);
    spOffset->setValue(0);
    for (QLineEdit *e : edData_Value)
        e->setText(QStringLiteral("XXh"));
    UpdateAddressView();
    m_checker->RecheckAll();
}

// Copies the form into the event. Without an object it does nothing.
void USB11_TrigObjWidget::StoreToObject()
{
    if (!m_object)
        return;
    USB11TriggerEvent &e = m_object->event;
    const int m = AddressCompare::ClampMode(cbAddrRange->currentIndex());
    const AddressCondition address = EncodeAddressCondition(m, 8, edAddress_1->text(), edAddress_2->text());
    // An address needs 7 bits, so bit 7 of the two bytes is free to carry the negate and zero
    // flags of the condition. An address of 0x15 with negate set is stored as 0x95. For a single
    // value the second byte holds the care mask in its low 7 bits, which is how LoadFromObject
    // reads it.
    e.address = quint8((address.value & 0x7F) | (address.negate ? 0x80 : 0));
    e.address2 = quint8((address.second & 0x7F) | (address.zero ? 0x80 : 0));

    quint64 v = 0;
    quint64 c = 0;
    ReadTriggerPattern(edFrameNum->text(), kUsbFrameBits).ToValueMask(&v, &c);
    e.frame = quint16(v);
    e.frameCare = quint16(c);

    for (int k = 0; k < 4; ++k) {
        ReadTriggerPattern(edData_Value[k]->text(), kUsbDataBits).ToValueMask(&v, &c);
        e.data[k] = quint8(v);
        e.dataCare[k] = quint8(c);
    }
    // Taken from the event itself, so the loop above must have filled the data and care bytes
    // first.
    e.dataCount = quint8(e.LastCaredData());
    e.fixedPosition = !raAnyPos->isChecked();
    // With Any Offset the number in the spin box is not kept; a later load shows 0.
    e.position = e.fixedPosition ? quint8(spOffset->value()) : 0;
    e.compareMode = quint8(m);
    // A combo box without a selection reports -1, which is stored as 0, the Any choice.
    e.pidChoice = quint8(qMax(0, cbPIDSel->currentIndex()));
}

// The reverse of StoreToObject. Values outside the known choices are brought into range here, so a
// record with odd bytes still gives a usable form.
void USB11_TrigObjWidget::LoadFromObject()
{
    if (!m_object)
        return;
    const USB11TriggerEvent &e = m_object->event;
    cbPIDSel->setCurrentIndex(e.pidChoice < USB11TriggerLayout::kPidChoiceCount ? e.pidChoice : 0);
    edFrameNum->setText(UsbPatternText(e.frame, e.frameCare, kUsbFrameBits));
    const int m = AddressCompare::ClampMode(e.compareMode);
    // A range compares whole addresses, so both values are shown with the full care mask 0x7F.
    // Otherwise address2 is the mask of the first value: address 0x15 with address2 0x7F compares
    // all seven bits. Bit 7 is a flag and is stripped in both cases.
    if (AddressCompare::TwoValues(m)) {
        edAddress_1->setText(UsbPatternText(e.address & 0x7F, 0x7F, kUsbAddressBits));
        edAddress_2->setText(UsbPatternText(e.address2 & 0x7F, 0x7F, kUsbAddressBits));
    } else {
        edAddress_1->setText(UsbPatternText(e.address & 0x7F, e.address2 & 0x7F, kUsbAddressBits));
        edAddress_2->setText(QStringLiteral("XXh"));
    }
    {
        // Blocked because the offset controls below are not loaded yet; the view is refreshed
        // once, after everything is set.
        const QSignalBlocker blocker(cbAddrRange);
        cbAddrRange->setCurrentIndex(m);
    }
    for (int k = 0; k < 4; ++k)
        edData_Value[k]->setText(UsbPatternText(e.data[k], e.dataCare[k], kUsbDataBits));
    // One of these two calls passes true and that call unchecks the other button. Qt ignores an
    // attempt to clear the checked button of an exclusive group, so a single call with false would
    // not be enough.
    raFixPos->setChecked(e.fixedPosition);
    raAnyPos->setChecked(!e.fixedPosition);
    {
        const QSignalBlocker blocker(spOffset);
        spOffset->setValue(e.position);
    }
    UpdateAddressView();
    m_checker->RecheckAll();
}
