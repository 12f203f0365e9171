/*
 * Edits a timer's delay as text in a selectable unit. The form holds its own delay and unit, from
 * which the text is written and through which it is parsed back. Finishing an edit or changing the
 * unit passes the delay to the timer and enables it, while resetting and loading change only the
 * form.
 */
#include "trigger/ui/cTimerObjDlg.h"

#include "trigger/core/TimerDelayText.h"
#include "trigger/ui/ObjectEditorForm.h"
#include "trigger/ui/cTimerObj.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr quint64 kDefaultDelay = 5;
}

cTimerObjDlg::cTimerObjDlg(cTimerObj *timer, QWidget *parent) : QWidget(parent), m_timer(timer)
{
    QVBoxLayout *column = SetUpObjectEditorForm(this, "cTimerObjDlg", QSize(361, 337));
    auto *grid = new QGridLayout;
    grid->setObjectName("gridLayout");
    auto *label = new QLabel(tr("Delay Time"), this);
    label->setObjectName("label");
    grid->addWidget(label, 0, 0);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName("edTime");
    grid->addWidget(m_edit, 0, 1);
    m_unitButton = new QPushButton("ns", this);
    m_unitButton->setMinimumWidth(30);
    m_unitButton->setStyleSheet("padding: 2px;\nborder: 1px solid gray;\n");
    grid->addWidget(m_unitButton, 0, 2);
    const char *hints[3][2] = {{"label_2", QT_TR_NOOP("Minimum 15 ns")},
                               {"label_3", QT_TR_NOOP("Maximum 8 Days")},
                               {"label_4", QT_TR_NOOP("Step 5 ns")}};
    for (int i = 0; i < 3; ++i) {
        auto *hint = new QLabel(tr(hints[i][1]), this);
        hint->setObjectName(hints[i][0]);
        grid->addWidget(hint, 1 + i, 1);
    }
    column->addLayout(grid);
    column->addStretch();

    m_delay = m_timer ? m_timer->delay : 0;
    m_unit = TimerDelayText::NaturalUnit(m_delay);
    ShowDelay();
    // A missing or disabled timer shows the default of 5 ns; the timer itself is not written.
    if (!m_timer || !m_timer->enabled) {
        m_delay = kDefaultDelay;
        m_unit = TimerDelayText::Ns;
        ShowDelay();
    }
    connect(m_unitButton, &QPushButton::clicked, this, &cTimerObjDlg::onTimeUnitClicked);
    connect(m_edit, &QLineEdit::editingFinished, this, &cTimerObjDlg::on_edTime_editingFinished);
}

void cTimerObjDlg::ShowDelay()
{
    m_edit->setText(TimerDelayText::Text(m_delay, m_unit));
    m_unitButton->setText(TimerDelayText::UnitName(m_unit));
}

quint64 cTimerObjDlg::ReadDelay() const
{
    // The text holds no unit of its own here, so the result depends on m_unit matching the button.
    return TimerDelayText::Parse(m_edit->text(), m_unit);
}

void cTimerObjDlg::on_edTime_editingFinished()
{
    m_delay = ReadDelay();
    // Without a timer the form still keeps the parsed delay.
    if (!m_timer)
        return;
    m_timer->delay = m_delay;
    m_timer->enabled = true;
}

void cTimerObjDlg::onTimeUnitClicked()
{
    // The unit wraps to the first after the last. The delay is rewritten in the new unit before
    // the text is read back; parsing the old text with the new unit would change its magnitude.
    m_unit = (m_unit + 1) % TimerDelayText::kUnitCount;
    ShowDelay();
    on_edTime_editingFinished();
}

void cTimerObjDlg::OnBnClickedOk()
{
    // Only the form's copy is updated; the timer is neither written nor enabled.
    m_delay = ReadDelay();
}

void cTimerObjDlg::ResetDelay()
{
    // The timer keeps its delay until the text is next read by on_edTime_editingFinished().
    m_delay = kDefaultDelay;
    m_unit = TimerDelayText::Ns;
    ShowDelay();
}

void cTimerObjDlg::LoadFromTimer()
{
    // A disabled timer's stored delay is not shown; the default takes its place.
    if (m_timer && m_timer->enabled) {
        m_delay = m_timer->delay;
        m_unit = TimerDelayText::NaturalUnit(m_delay);
    } else {
        m_delay = kDefaultDelay;
        m_unit = TimerDelayText::Ns;
    }
    ShowDelay();
}
