/*
 * Resets a panel's controls to their neutral state and switches a filter off while leaving its
 * settings in the block.
 */
#include "protocol/ui/cCommonFilterDlg.h"

#include "protocol/core/cProtocolFilter.h"

#include <QMutexLocker>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <cstring>

cCommonFilterDlg::cCommonFilterDlg(QWidget *parent) : cCommonWidgetChange(parent) {}

void cCommonFilterDlg::ClearControls(QWidget *panel)
{
    SetWatchedPanel(panel);
    if (!panel)
        return;
    const QList<QWidget *> controls = panel->findChildren<QWidget *>();
    for (QWidget *w : controls) {
        // The name must match exactly, so a subclass with its own Q_OBJECT macro reports another
        // name and is skipped.
        const char *name = w->metaObject()->className();
        if (std::strcmp(name, "QLineEdit") == 0)
            static_cast<QLineEdit *>(w)->clear();
        else if (std::strcmp(name, "QComboBox") == 0)
            static_cast<QComboBox *>(w)->setCurrentIndex(0);
        else if (std::strcmp(name, "QCheckBox") == 0)
            static_cast<QCheckBox *>(w)->setChecked(false);
        else if (std::strcmp(name, "QGroupBox") == 0)
            static_cast<QGroupBox *>(w)->setChecked(false);
    }
}

void cCommonFilterDlg::ClearFilterShared(cProtocolFilter *filter)
{
    ClearControls(this);
    if (filter) {
        QMutexLocker lock(&filter->BlockLock());
        filter->Block()[cProtocolFilter::kActiveOffset] = 0;
    }
    // This comes last because resetting a connected combo box or check box emits signals that set
    // the flags again through On_WidgetChange.
    ClearChangeFlags();
}
