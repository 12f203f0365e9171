/*
 * Builds the three dialog buttons from a fixed table, so that name, text, icon and icon size stay
 * together and the loop treats the buttons alike.
 */
#include "trigger/protocol/ui/ProtocolButtonRow.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

QWidget *MakeProtocolButtonRow(QWidget *parent, QPushButton *buttons[3])
{
    QWidget *row = new QWidget(parent);
    QHBoxLayout *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    struct Spec
    {
        const char *name;
        const char *text;
        const char *icon;
        bool small;
    };
    // The table is built once, so it holds only the source texts. The translation happens in the
    // loop, under the same context name the texts are marked with.
    static const Spec specs[3] = {
        {"bnDefault", QT_TRANSLATE_NOOP("ProtocolTriggerDialog", "Default"), ":/icon/res/RVO_BTN_DEFAULT.png",
         false},
        {"bnOK", QT_TRANSLATE_NOOP("ProtocolTriggerDialog", "OK"), ":/icon/res/RVO_BTN_OK.png", true},
        {"bnCancel", QT_TRANSLATE_NOOP("ProtocolTriggerDialog", "Cancel"), ":/icon/res/RVO_BTN_CANCEL.png",
         true},
    };
    for (int i = 0; i < 3; ++i) {
        QPushButton *button =
            new QPushButton(QCoreApplication::translate("ProtocolTriggerDialog", specs[i].text), row);
        button->setObjectName(QLatin1String(specs[i].name));
        button->setIcon(QIcon(QLatin1String(specs[i].icon)));
        if (specs[i].small)
            button->setIconSize(QSize(12, 12));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field
        // would then press one.
        button->setAutoDefault(false);
        buttons[i] = button;
    }
    layout->addWidget(buttons[0]);
    // The stretch keeps Default at the left edge and OK and Cancel at the right.
    layout->addStretch(1);
    layout->addWidget(buttons[1]);
    layout->addWidget(buttons[2]);
    return row;
}
