/*
 * Records that a panel's controls were edited, by routing the change signals of six control
 * classes into one slot that raises two flags. The flags stay up until ClearChangeFlags lowers
 * both.
 */
#include "protocol/ui/cCommonWidgetChange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <cstring>

namespace {
bool IsClass(const QWidget *w, const char *name)
{
    // An exact match also means that the static_casts in ConnectChangeSignals fit the object.
    return std::strcmp(w->metaObject()->className(), name) == 0;
}
} // namespace

cCommonWidgetChange::cCommonWidgetChange(QWidget *parent) : QWidget(parent) {}

void cCommonWidgetChange::On_WidgetChange()
{
    m_changed = 1;
    m_secondChanged = 1;
}

void cCommonWidgetChange::ConnectChangeSignals(QWidget *panel)
{
    m_watched = panel;
    if (!panel)
        return;
    // The search is recursive but covers only controls that exist now; those added later are not
    // watched. Connections to an earlier panel stay in place.
    const QList<QWidget *> controls = panel->findChildren<QWidget *>();
    for (QWidget *w : controls) {
        if (IsClass(w, "QLineEdit")) {
            connect(static_cast<QLineEdit *>(w), &QLineEdit::textEdited, this, &cCommonWidgetChange::On_WidgetChange);
        } else if (IsClass(w, "QRadioButton")) {
            // clicked, unlike toggled, stays silent when a program calls setChecked.
            connect(static_cast<QRadioButton *>(w), &QRadioButton::clicked, this,
                    &cCommonWidgetChange::On_WidgetChange);
            w->setFont(font());
        } else if (IsClass(w, "QComboBox")) {
            auto *combo = static_cast<QComboBox *>(w);
            // This signal, like those of the check box and spin box below, also fires when a
            // program changes the value, so code that fills the controls has to clear the flags
            // afterwards.
            connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    &cCommonWidgetChange::On_WidgetChange);
            connect(combo, &QComboBox::editTextChanged, this, &cCommonWidgetChange::On_WidgetChange);
        } else if (IsClass(w, "QCheckBox")) {
            connect(static_cast<QCheckBox *>(w), &QCheckBox::stateChanged, this,
                    &cCommonWidgetChange::On_WidgetChange);
        } else if (IsClass(w, "QSpinBox")) {
            connect(static_cast<QSpinBox *>(w), QOverload<int>::of(&QSpinBox::valueChanged), this,
                    &cCommonWidgetChange::On_WidgetChange);
        } else if (IsClass(w, "QGroupBox")) {
            connect(static_cast<QGroupBox *>(w), &QGroupBox::clicked, this, &cCommonWidgetChange::On_WidgetChange);
        }
    }
}
