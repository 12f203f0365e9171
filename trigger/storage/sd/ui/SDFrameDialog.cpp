/*
 * Builds the common part of the single-frame dialogs and routes its widgets' signals to handlers.
 * Most handlers are pure virtual, so the derived class supplies the behaviour, while Cancel and
 * the option button are handled in the base.
 */
#include "trigger/storage/sd/ui/SDFrameDialog.h"

#include "trigger/storage/sd/ui/SDFrameFieldArea.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

SDFrameDialog::SDFrameDialog(const char *name, QWidget *parent) : QDialog(parent)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(QCoreApplication::translate(name, "Trigger Setting"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    auto *column = new QVBoxLayout(this);
    m_form = SDFrameForm::Build(this, column, name);
    SDFrameForm::AddButtons(this, column, m_buttons);
    m_form.wdData0Cond->hide();
    // From here on, a change of the type list's current index calls the derived handler, even
    // while a derived constructor fills the list, unless signals are blocked.
    connect(m_form.cbCmdType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { on_cbCmdType_currentIndexChanged(index); });
    connect(m_form.area, &SDFrameFieldArea::FieldEdited, this, [this] { on_EditKillFocus(); });
    connect(m_form.bnSLOption, &QPushButton::clicked, this, &SDFrameDialog::on_bnSLOption_clicked);
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { on_bnDefault_clicked(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { on_bnOK_clicked(); });
    connect(m_buttons[2], &QPushButton::clicked, this, &SDFrameDialog::on_bnCancel_clicked);
}
