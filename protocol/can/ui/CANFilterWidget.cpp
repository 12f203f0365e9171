/*
 * Lets the user edit the CAN filter in a grid of text fields and check boxes. FilterApply parses
 * the fields and writes them to the filter under its lock; FilterUpdate2UI goes the other way and
 * fills the controls from the filter. Both directions have to agree on the text form: identifiers
 * are hexadecimal, lengths decimal.
 */
#include "protocol/can/ui/CANFilterWidget.h"

#include "protocol/can/core/CANLayout.h"
#include "protocol/can/core/cCANFilter.h"
#include "protocol/core/ProtocolPageHelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>

using namespace CANLayout;

namespace {
// Lets a control be created and named within the initialiser list while keeping its own pointer
// type.
template <class W> W *Named(const char *name, W *widget)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A field's number; an empty field gives `empty`, text that is no number 0.
qint64 Number(const QLineEdit *field, int base, qint64 empty)
{
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return empty;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, base);
    return ok ? value : 0;
}

// A range from its two fields: in use when either holds text, put in order.
cCANFilter::Range ReadRange(const QLineEdit *from, const QLineEdit *to, const QCheckBox *inverted, int base,
                            qint64 top)
{
    cCANFilter::Range range;
    range.on = !from->text().trimmed().isEmpty() || !to->text().trimmed().isEmpty();
    // An unused range is returned with its defaults, so ticking "Not" alone neither switches the
    // range on nor is kept.
    if (!range.on)
        return range;
    range.inverted = inverted->isChecked();
    // A missing bound leaves that side open: hexadecimal "100" with an empty upper field gives
    // 0x100 up to top. Bounds typed in reverse, such as 7FF and 100, are swapped.
    int low = int(Number(from, base, 0));
    int high = int(Number(to, base, top));
    OrderRange(low, high);
    range.low = low;
    range.high = high;
    return range;
}

QString Hex4(qint64 value)
{
    // Padded with spaces to four places, so 0x7F shows as two spaces and 7f; ReadRange trims the
    // spaces again.
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char(' '));
}
} // namespace

// The controls get this panel as their parent, so Qt deletes them with it. The filter may be null,
// which FilterApply and FilterUpdate2UI check.
CANFilterWidget::CANFilterWidget(cCANFilter *filter, QWidget *parent)
    : cCommonFilterDlg(parent), m_filter(filter), m_edIDFrom1(Named("m_edIDFrom1", new QLineEdit(this))),
      m_edIDTo1(Named("m_edIDTo1", new QLineEdit(this))), m_cbIDNot1(Named("m_cbIDNot1", new QCheckBox(tr("Not"), this))),
      m_edIDFrom2(Named("m_edIDFrom2", new QLineEdit(this))), m_edIDTo2(Named("m_edIDTo2", new QLineEdit(this))),
      m_cbIDNot2(Named("m_cbIDNot2", new QCheckBox(tr("Not"), this))),
      m_cbStandardFrame(Named("m_cbStandardFrame", new QCheckBox(tr("Base Format"), this))),
      m_cbExtendFrame(Named("m_cbExtendFrame", new QCheckBox(tr("Extend Format"), this))),
      m_cbError(Named("m_cbError", new QCheckBox(tr("Error"), this))),
      m_cbLenFrom(Named("m_cbLenFrom", new QLineEdit(this))), m_cbLenTo(Named("m_cbLenTo", new QLineEdit(this))),
      m_cbLenNot(Named("m_cbLenNot", new QCheckBox(tr("Not"), this)))
{
    setObjectName(QStringLiteral("CANFilterWidget"));
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *grid = new QGridLayout(this);
    const auto rangeRow = [&](int row, const QString &caption, QLineEdit *from, QLineEdit *to, QCheckBox *inverted) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(new QLabel(QStringLiteral(">="), this), row, 1);
        grid->addWidget(from, row, 2);
        grid->addWidget(new QLabel(QStringLiteral("<="), this), row, 3);
        grid->addWidget(to, row, 4);
        grid->addWidget(inverted, row, 5);
    };
    rangeRow(0, tr("ID (Hex) "), m_edIDFrom1, m_edIDTo1, m_cbIDNot1);
    rangeRow(1, tr("ID (Hex) "), m_edIDFrom2, m_edIDTo2, m_cbIDNot2);
    grid->addWidget(m_cbStandardFrame, 2, 0, 1, 3);
    grid->addWidget(m_cbExtendFrame, 2, 3, 1, 3);
    grid->addWidget(m_cbError, 3, 0, 1, 3);
    rangeRow(4, tr("Length "), m_cbLenFrom, m_cbLenTo, m_cbLenNot);
    // Row 5 is empty and takes the spare height, which keeps the rows above together at the top.
    grid->setRowStretch(5, 1);
    // It is given only the panel and no list of controls, so it is called once they all exist.
    ConnectChangeSignals(this);
}

void CANFilterWidget::FilterApply()
{
    if (m_filter) {
        const cCANFilter::Range first = ReadRange(m_edIDFrom1, m_edIDTo1, m_cbIDNot1, 16, kMaxIdentifier);
        const cCANFilter::Range second = ReadRange(m_edIDFrom2, m_edIDTo2, m_cbIDNot2, 16, kMaxIdentifier);
        const cCANFilter::Range length = ReadRange(m_cbLenFrom, m_cbLenTo, m_cbLenNot, 10, kMaxLength);
        const int formats = (m_cbStandardFrame->isChecked() ? 1 : 0) | (m_cbExtendFrame->isChecked() ? 2 : 0);
        // The text is parsed before locking, so the lock covers little more than the writes. One
        // lock spans all the setters, so code that takes the same lock cannot see a half-changed
        // set.
        QMutexLocker lock(&m_filter->BlockLock());
        m_filter->SetIdRange(0, first);
        m_filter->SetIdRange(1, second);
        m_filter->SetFormatBits(formats);
        m_filter->SetHideErrors(m_cbError->isChecked());
        m_filter->SetLengthRange(length);
        // One criterion in use is enough to switch the filter on; with none, RecordPasses lets the
        // row through at its first check.
        m_filter->SetEnabled(first.on || second.on || length.on || formats != 0 || m_cbError->isChecked());
    }
    ClearChangeFlags();
}

void CANFilterWidget::FilterClear()
{
    ClearFilterShared(m_filter);
}

void CANFilterWidget::FilterUpdate2UI()
{
    if (m_filter && m_filter->Enabled()) {
        // Unused ranges are skipped below, so their old text would remain without this.
        ClearControls(this);
        QLineEdit *const from[] = {m_edIDFrom1, m_edIDFrom2};
        QLineEdit *const to[] = {m_edIDTo1, m_edIDTo2};
        QCheckBox *const inverted[] = {m_cbIDNot1, m_cbIDNot2};
        for (int i = 0; i < 2; ++i) {
            const cCANFilter::Range range = m_filter->IdRange(i);
            if (!range.on)
                continue;
            inverted[i]->setChecked(range.inverted);
            from[i]->setText(Hex4(range.low));
            // An upper end left open comes back as the explicit top value that FilterApply stored
            // in its place.
            to[i]->setText(Hex4(range.high));
        }
        const int formats = m_filter->FormatBits();
        m_cbStandardFrame->setChecked(formats & 1);
        m_cbExtendFrame->setChecked(formats & 2);
        m_cbError->setChecked(m_filter->HideErrors());
        const cCANFilter::Range length = m_filter->LengthRange();
        if (length.on) {
            m_cbLenNot->setChecked(length.inverted);
            m_cbLenFrom->setText(QString::number(length.low));
            m_cbLenTo->setText(QString::number(length.high));
        }
    }
    // Filling the controls can itself raise change flags, so they are cleared last.
    ClearChangeFlags();
}
