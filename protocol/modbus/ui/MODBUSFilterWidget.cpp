/*
 * Shows the filter's address and function lists as two text fields and moves them to and from the
 * filter object. FilterApply parses both texts and stores them together with the enable flag;
 * FilterUpdate2UI goes the other way and fills the fields only while that flag is set. Text as
 * typed is preferred to the stored values, so the user's own notation comes back.
 */
#include "protocol/modbus/ui/MODBUSFilterWidget.h"

#include "protocol/modbus/core/MODBUSLayout.h"
#include "protocol/modbus/core/cMODBUSFilter.h"

#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>

using namespace MODBUSLayout;

MODBUSFilterWidget::MODBUSFilterWidget(cMODBUSFilter *filter, QWidget *parent)
    : cCommonFilterDlg(parent), m_filter(filter), m_edits{new QLineEdit(this), new QLineEdit(this)}
{
    setObjectName(QStringLiteral("MODBUSFilterWidget"));
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(239, 116);
    const QFont font(QStringLiteral("Arial"), 10);
    const struct
    {
        const char *labelName;
        const char *label;
        const char *editName;
        int y;
    } rows[] = {{"label", "Address", "m_edAddrValue", 30}, {"label_2", "Function", "m_edFuncValue", 70}};
    // The index serves rows and m_edits alike and equals the filter's List values: 0 for
    // addresses, 1 for functions.
    for (int i = 0; i < 2; ++i) {
        auto *label = new QLabel(tr(rows[i].label), this);
        label->setObjectName(QString::fromLatin1(rows[i].labelName));
        label->setFont(font);
        label->setGeometry(20, rows[i].y, 81, 31);
        m_edits[i]->setObjectName(QString::fromLatin1(rows[i].editName));
        m_edits[i]->setFont(font);
        m_edits[i]->setGeometry(110, rows[i].y, 113, 31);
    }
    ConnectChangeSignals(this);
    // A page loaded with a filter keeps it: the panel shows the block.
    FilterUpdate2UI();
}

// The caller has checked m_filter. Without typed text, values 1 and 16 come back as "01 10".
QString MODBUSFilterWidget::ListText(int list) const
{
    const QString typed = m_filter->TypedText(list);
    if (!typed.isEmpty())
        return typed;
    QStringList texts;
    for (quint32 value : m_filter->Values(list))
        texts << QString::asprintf("%02X", value & 0xFF);
    return texts.join(QLatin1Char(' '));
}

void MODBUSFilterWidget::FilterApply()
{
    if (m_filter) {
        // Held over both lists and the flag, so another holder of the lock sees them change
        // together.
        QMutexLocker lock(&m_filter->BlockLock());
        size_t values = 0;
        for (int list : {int(cMODBUSFilter::Addresses), int(cMODBUSFilter::Functions)}) {
            const QString text = m_edits[list]->text();
            const std::vector<quint32> parsed = cMODBUSFilter::ParseList(text);
            m_filter->SetTypedText(list, text);
            m_filter->SetValues(list, parsed);
            values += parsed.size();
        }
        // The flag follows the parsed values, not the text: a lone "1" is an odd digit and gives
        // no value, so with the other field empty the filter is switched off.
        m_filter->Block()[kEnabledOffset] = values > 0 ? 1 : 0;
    }
    ClearChangeFlags();
}

void MODBUSFilterWidget::FilterClear()
{
    ClearFilterShared(m_filter);
}

void MODBUSFilterWidget::FilterUpdate2UI()
{
    if (m_filter && m_filter->Block()[kEnabledOffset]) {
        ClearControls(this);
        for (int list : {int(cMODBUSFilter::Addresses), int(cMODBUSFilter::Functions)}) {
            if (!m_filter->Values(list).empty())
                m_edits[list]->setText(ListText(list));
        }
    }
    // Filling the fields from the filter is not an edit, so the change flags it may have raised
    // are dropped.
    ClearChangeFlags();
}
