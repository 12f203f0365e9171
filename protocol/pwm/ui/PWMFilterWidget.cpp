/*
 * Prepares a filter panel that adds no controls of its own: it keeps the filter pointer and sets
 * the window's look.
 */
#include "protocol/pwm/ui/PWMFilterWidget.h"

PWMFilterWidget::PWMFilterWidget(cPWMFilter *filter, QWidget *parent) : cCommonFilterDlg(parent), m_filter(filter)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PWMFilterWidget"));
    resize(285, 381);
    setWindowTitle(QStringLiteral("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ConnectChangeSignals(this);
}
