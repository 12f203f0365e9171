#include "trigger/ui/cInputEdit.h"

#include <QFocusEvent>

cInputEdit::cInputEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void cInputEdit::focusInEvent(QFocusEvent *event)
{
    // Focus coming back from a popup or a window activation is not the user
    // entering the cell: the owner would offer its values again.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        emit sig_SetFocus();
        m_focusEntered = true;
    }
    QLineEdit::focusInEvent(event);
}

void cInputEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_focusEntered)
        emit sig_KillFocus();
    m_focusEntered = false;
    QLineEdit::focusOutEvent(event);
}
