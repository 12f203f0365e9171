/*
 * Builds the form of a loop counter and converts between the passes shown in the spin box and the
 * stored count, which is one lower. Applying writes the count and enables the counter; resetting
 * touches the form alone.
 */
#include "trigger/ui/cCnterObjDlg.h"

#include "trigger/ui/ObjectEditorForm.h"
#include "trigger/ui/cCounterObj.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QLabel *MakeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}
} // namespace

cCnterObjDlg::cCnterObjDlg(cCounterObj *counter, QWidget *parent) : QWidget(parent), m_counter(counter)
{
    QVBoxLayout *column = SetUpObjectEditorForm(this, "cCnterObjDlg", QSize(386, 429));
    auto *row = new QHBoxLayout;
    row->setObjectName("horizontalLayout");
    row->addWidget(MakeLabel("label", tr("Loop"), this));
    m_spin = new QSpinBox(this);
    m_spin->setObjectName("spinBox");
    m_spin->setRange(1, 32767);
    row->addWidget(m_spin);
    row->addWidget(MakeLabel("label_2", tr("Time(s)"), this));
    column->addLayout(row);
    auto *hints = new QHBoxLayout;
    hints->setObjectName("horizontalLayout_2");
    hints->addStretch();
    auto *limits = new QVBoxLayout;
    limits->setObjectName("verticalLayout");
    limits->addWidget(MakeLabel("label_3", tr("Minimum: 1 time"), this));
    limits->addWidget(MakeLabel("label_4", tr("Maximum: 32767 times"), this));
    hints->addLayout(limits);
    column->addLayout(hints);
    column->addStretch();

    if (m_counter && m_counter->enabled) {
        // The clamp comes before the conversion and the + 1, so a huge unsigned count cannot turn
        // negative: 4 shows as 5, and 32766 or more as 32767.
        m_spin->setValue(int(std::min<quint32>(m_counter->count, 32766)) + 1);
        m_shownCount = int(m_counter->count);
    } else {
        m_spin->setValue(1);
        m_shownCount = 0;
    }
}

void cCnterObjDlg::ApplyToCounter()
{
    // Five passes are stored as 4; the spin box's minimum of 1 becomes 0.
    const int n = m_spin->value() - 1;
    m_shownCount = n;
    if (!m_counter)
        return;
    m_counter->count = quint32(n < 0 ? 0 : n);
    m_counter->enabled = true;
}

void cCnterObjDlg::ResetCount()
{
    // The counter keeps its old count until ApplyToCounter() runs.
    m_shownCount = 0;
    m_spin->setValue(1);
}

void cCnterObjDlg::LoadFromCounter()
{
    if (!m_counter)
        return;
    // The count is taken whether or not the counter is enabled, unlike in the constructor. The
    // shown count is kept without the clamp applied to the spin box.
    m_shownCount = int(m_counter->count);
    // A stored count beyond the spin box's range shows as its maximum.
    m_spin->setValue(int(std::min<quint32>(m_counter->count, 32766)) + 1);
}
