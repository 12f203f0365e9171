/*
 * Builds the form for one MDIO frame event and moves its values between the controls and the event
 * kept by the object. StoreToObject parses the edits into values and masks, and LoadFromObject
 * turns them back into text and combo rows. The compare mode boxes decide which labels and second
 * edits are visible. UpdateRangeRows alone applies that choice, called from the two slots, from
 * ResetFields and from LoadFromObject.
 */
#include "trigger/protocol/mdio/ui/MDIO_TrigObjWidget.h"

#include "trigger/protocol/core/AddressCondition.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/mdio/core/MDIOTriggerLayout.h"
#include "trigger/protocol/mdio/ui/MDIO_TrigObj.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace MDIOTriggerLayout;

namespace {

// Indexed by the two-bit OP value: entry n belongs to combo row n + 1 and to bit n of opBits.
const char *const kMdioOpNames[4] = {"Address", "Write", "Read", "Post Read Inc Addr"};

QString MdioPatternText(quint64 value, quint64 care, int bits)
{
    return QString::fromLatin1(FormatBitPattern(PatternOf(value, care, bits), 16));
}

void ShowMdioLabel(QLabel *label, const char *format, const char *letter)
{
    // The format is dereferenced at once, so it must not be null. An empty one skips arg(), which
    // would warn about a missing placeholder, and yields the empty text that hides the label
    // below.
    const QString text = *format ? QString::fromLatin1(format).arg(QLatin1String(letter)) : QString();
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

// The highest OP bit set, counted from 1; 0 for none.
int MdioOpIndex(quint8 opBits)
{
    // The scan starts at the top, so the highest of several bits wins: 0x05 has bits 0 and 2 set,
    // stops at n = 2 and returns row 3.
    for (int n = 3; n >= 0; --n) {
        if (opBits & (1u << n))
            return n + 1;
    }
    return 0;
}

// An address row's condition into the event's fields.
void StoreMdioAddress(int mode, const QLineEdit *first, const QLineEdit *second, quint8 &value, quint8 &value2,
                      bool &negate)
{
    // The second byte has two meanings: the other bound when the mode is a range, the care mask
    // otherwise. LoadMdioAddress depends on the same split, so both must change together.
    const AddressCondition c = EncodeAddressCondition(mode, kAddressWidth, first->text(), second->text());
    value = quint8(c.value & kAddressBits);
    value2 = quint8(c.second & kAddressBits);
    negate = c.negate;
}

// A stored address row: a range shows both bounds in full, the other
// modes the value under its care mask and "XXh" in the unseen edit.
void LoadMdioAddress(int mode, quint8 value, quint8 value2, QLineEdit *first, QLineEdit *second)
{
    if (AddressCompare::TwoValues(mode)) {
        first->setText(MdioPatternText(value, kAddressBits, kAddressWidth));
        second->setText(MdioPatternText(value2, kAddressBits, kAddressWidth));
    } else {
        first->setText(MdioPatternText(value, value2, kAddressWidth));
        second->setText(QStringLiteral("XXh"));
    }
}

} // namespace

MDIO_TrigObjWidget::MDIO_TrigObjWidget(MDIO_TrigObj *object, QWidget *parent)
    : QWidget(parent), m_object(object)
{
    setObjectName(QStringLiteral("Form"));
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The widgets made by these three helpers have the form as parent, so Qt deletes them with it.
    const auto label = [this](const QString &text, const char *name) {
        QLabel *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto edit = [this](const char *name) {
        QLineEdit *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    const auto combo = [this](const char *name) {
        QComboBox *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    QGridLayout *grid = new QGridLayout(this);

    cbST = combo("cbST");
    // StoreToObject and LoadFromObject rely on these row numbers: 0 leaves ST uncompared, 1 and 2
    // compare it with stValue false and true.
    cbST->addItems({QStringLiteral("Any"), QStringLiteral("00"), QStringLiteral("01 (Clause22)")});
    grid->addWidget(label(tr("ST"), "label"), 0, 0);
    grid->addWidget(cbST, 0, 1);

    cbOP = combo("cbOP");
    cbOP->addItem(QStringLiteral("Any"));
    for (int n = 0; n < 4; ++n) {
        // The row text is the two bits of n and then the name: n = 2 gives "10 (Read)".
        cbOP->addItem(QStringLiteral("%1%2 (").arg((n >> 1) & 1).arg(n & 1) + QLatin1String(kMdioOpNames[n]) +
                      QLatin1Char(')'));
    }
    grid->addWidget(label(tr("OP"), "label_2"), 1, 0);
    grid->addWidget(cbOP, 1, 1);

    const auto addressRows = [&](int at, const QString &title, const char *comboName, QComboBox *&box,
                                 const char *label1, QLabel *&l1, const char *label2, QLabel *&l2, const char *edit1,
                                 QLineEdit *&e1, const char *edit2, QLineEdit *&e2) {
        box = combo(comboName);
        // Rows are added in mode order, which lets the combo index serve directly as the compare
        // mode elsewhere.
        for (int m = 0; m < AddressCompare::kModes; ++m)
            box->addItem(QLatin1String(AddressCompare::RowOf(m).text));
        l1 = label(QString(), label1);
        l2 = label(QString(), label2);
        e1 = edit(edit1);
        e2 = edit(edit2);
        // The name is label_3 for at = 2 and label_5 for at = 4. The buffer behind qPrintable
        // lives until the end of this statement, long enough for label() to copy it.
        grid->addWidget(label(title, qPrintable(QStringLiteral("label_%1").arg(at + 1))), at, 0);
        grid->addWidget(box, at, 1);
        // The values and their labels have the editor's width to
        // themselves, so "OR  P >=" leaves the values room.
        QHBoxLayout *row = new QHBoxLayout;
        row->addWidget(l1);
        row->addWidget(e1, 1);
        row->addWidget(l2);
        row->addWidget(e2, 1);
        grid->addLayout(row, at + 1, 0, 1, 2);
    };
    addressRows(2, tr("PHYADR (P)"), "cbPhyAdrRange", cbPhyAdrRange, "lbPhyAdrRange1", lbPhyAdrRange1,
                "lbPhyAdrRange2", lbPhyAdrRange2, "edPhyAdr1", edPhyAdr1, "edPhyAdr2", edPhyAdr2);
    addressRows(4, tr("REGADR (R)"), "cbRegAdrRange", cbRegAdrRange, "lbRegAdrRange1", lbRegAdrRange1,
                "lbRegAdrRange2", lbRegAdrRange2, "edRegAdr1", edRegAdr1, "edRegAdr2", edRegAdr2);

    edData_Value1 = edit("edData_Value1");
    grid->addWidget(label(tr("DATA"), "label_7"), 6, 0);
    grid->addWidget(edData_Value1, 6, 1);

    // The turnaround is not part of an event: the row stays out of sight.
    lbTA = label(tr("TA"), "lbTA");
    edTAValue = edit("edTAValue");
    // Set once here; ResetFields, StoreToObject and LoadFromObject leave this edit alone.
    edTAValue->setText(QStringLiteral("Xh"));
    grid->addWidget(lbTA, 7, 0);
    grid->addWidget(edTAValue, 7, 1);
    edTAValue->setEnabled(false);
    edTAValue->hide();
    lbTA->hide();
    // The empty line below the rows takes the spare height and keeps them together at the top.
    grid->setRowStretch(8, 1);

    // Connected only after both boxes are filled: the first item added to an empty combo changes
    // its index from -1 to 0, and a slot run then would reach members that are not set yet.
    connect(cbPhyAdrRange, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MDIO_TrigObjWidget::on_cbPhyAdrRange_currentIndexChanged);
    connect(cbRegAdrRange, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MDIO_TrigObjWidget::on_cbRegAdrRange_currentIndexChanged);
    ResetFields();
}

void MDIO_TrigObjWidget::UpdateRangeRows()
{
    const AddressCompare::Row &phy = AddressCompare::RowOf(cbPhyAdrRange->currentIndex());
    ShowMdioLabel(lbPhyAdrRange1, phy.before, "P");
    ShowMdioLabel(lbPhyAdrRange2, phy.between, "P");
    edPhyAdr1->show();
    // The second edit is hidden, not cleared, so its text returns when a range is chosen again.
    edPhyAdr2->setVisible(AddressCompare::TwoValues(cbPhyAdrRange->currentIndex()));
    const AddressCompare::Row &reg = AddressCompare::RowOf(cbRegAdrRange->currentIndex());
    ShowMdioLabel(lbRegAdrRange1, reg.before, "R");
    ShowMdioLabel(lbRegAdrRange2, reg.between, "R");
    edRegAdr1->show();
    edRegAdr2->setVisible(AddressCompare::TwoValues(cbRegAdrRange->currentIndex()));
}

void MDIO_TrigObjWidget::on_cbPhyAdrRange_currentIndexChanged(int index)
{
    // The new index is not needed, because UpdateRangeRows reads both boxes itself.
    Q_UNUSED(index);
    UpdateRangeRows();
}

void MDIO_TrigObjWidget::on_cbRegAdrRange_currentIndexChanged(int index)
{
    Q_UNUSED(index);
    UpdateRangeRows();
}

void MDIO_TrigObjWidget::ResetFields()
{
    // The blockers keep each index change from refreshing the rows. The explicit call at the end
    // is needed in any case, since a box already at row 0 emits no signal.
    const QSignalBlocker phyBlocker(cbPhyAdrRange);
    const QSignalBlocker regBlocker(cbRegAdrRange);
    cbST->setCurrentIndex(0);
    cbOP->setCurrentIndex(0);
    cbPhyAdrRange->setCurrentIndex(0);
    cbRegAdrRange->setCurrentIndex(0);
    for (QLineEdit *e : {edPhyAdr1, edPhyAdr2, edRegAdr1, edRegAdr2})
        e->setText(QStringLiteral("XXh"));
    edData_Value1->setText(QStringLiteral("XXXXh"));
    UpdateRangeRows();
}

void MDIO_TrigObjWidget::StoreToObject()
{
    // A form made with a null object can still be shown and reset; storing and loading then do
    // nothing.
    if (!m_object)
        return;
    MDIOTriggerEvent &e = m_object->event;
    const int st = cbST->currentIndex();
    e.compareSt = st == 1 || st == 2;
    e.stValue = st == 2;
    const int op = cbOP->currentIndex();
    // Rows 1 to 4 become one bit each, so row 3 gives 0x04. Row 0, and -1 for no current row, give
    // 0, which MdioOpIndex turns back into row 0.
    e.opBits = op >= 1 && op <= 4 ? quint8(1u << (op - 1)) : 0;

    // Clamped before the cast, since an index of -1 would narrow to 255. Both modes are set before
    // the calls below, which use them to interpret the edits.
    e.phyMode = quint8(AddressCompare::ClampMode(cbPhyAdrRange->currentIndex()));
    e.regMode = quint8(AddressCompare::ClampMode(cbRegAdrRange->currentIndex()));
    StoreMdioAddress(e.phyMode, edPhyAdr1, edPhyAdr2, e.phy, e.phy2, e.phyNegate);
    StoreMdioAddress(e.regMode, edRegAdr1, edRegAdr2, e.reg, e.reg2, e.regNegate);

    quint64 v = 0;
    quint64 c = 0;
    ReadTriggerPattern(edData_Value1->text(), kDataWidth).ToValueMask(&v, &c);
    e.data = quint16(v);
    e.dataCare = quint16(c);
}

void MDIO_TrigObjWidget::LoadFromObject()
{
    if (!m_object)
        return;
    const MDIOTriggerEvent &e = m_object->event;
    // The value of stValue counts only while compareSt is set.
    cbST->setCurrentIndex(e.compareSt ? (e.stValue ? 2 : 1) : 0);
    cbOP->setCurrentIndex(MdioOpIndex(e.opBits));
    // The clamped mode serves both the texts and the combo row, so the two agree even when the
    // event holds a mode out of range.
    const int phyMode = AddressCompare::ClampMode(e.phyMode);
    const int regMode = AddressCompare::ClampMode(e.regMode);
    LoadMdioAddress(phyMode, e.phy, e.phy2, edPhyAdr1, edPhyAdr2);
    LoadMdioAddress(regMode, e.reg, e.reg2, edRegAdr1, edRegAdr2);
    {
        // Blocked as in ResetFields; the final UpdateRangeRows makes up for the missing signals.
        const QSignalBlocker phyBlocker(cbPhyAdrRange);
        const QSignalBlocker regBlocker(cbRegAdrRange);
        cbPhyAdrRange->setCurrentIndex(phyMode);
        cbRegAdrRange->setCurrentIndex(regMode);
    }
    edData_Value1->setText(MdioPatternText(e.data, e.dataCare, kDataWidth));
    UpdateRangeRows();
}
