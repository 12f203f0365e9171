/*
 * Assembles the shared part of the SD trigger editors from Qt widgets and hands back a struct of
 * plain pointers to them. Build fills the owner's column first and AddButtons appends to it, so
 * the order of the calls sets the order on screen. The struct owns nothing: the widgets hang under
 * the owner through their Qt parents and are deleted with it. No signal is connected here, which
 * leaves the behaviour to the owner.
 */
#include "trigger/storage/sd/ui/SDFrameForm.h"

#include "trigger/protocol/ui/ProtocolButtonRow.h"
#include "trigger/storage/sd/ui/SDFrameFieldArea.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

SDFrameForm SDFrameForm::Build(QWidget *owner, QBoxLayout *column, const char *context)
{
    // The context comes from the caller, so the texts are looked up among the translations of the
    // editor that builds the form.
    auto tr = [context](const char *text) { return QCoreApplication::translate(context, text); };
    SDFrameForm f;
    f.frame = new QFrame(owner);
    f.frame->setObjectName(QStringLiteral("frame"));
    auto *top = new QVBoxLayout(f.frame);
    top->setContentsMargins(2, 2, 2, 2);
    auto *kind = new QHBoxLayout;
    f.raCmd = new QRadioButton(tr("Command"), f.frame);
    f.raCmd->setObjectName(QStringLiteral("raCmd"));
    f.raResp = new QRadioButton(tr("Response"), f.frame);
    f.raResp->setObjectName(QStringLiteral("raResp"));
    f.raCmd->setChecked(true);
    kind->addWidget(f.raCmd);
    kind->addWidget(f.raResp);
    kind->addStretch(1);
    top->addLayout(kind);
    f.cbCmdType = new QComboBox(f.frame);
    f.cbCmdType->setObjectName(QStringLiteral("cbCmdType"));
    top->addWidget(f.cbCmdType);

    f.wdData0Cond = new QWidget(f.frame);
    f.wdData0Cond->setObjectName(QStringLiteral("wdData0Cond"));
    auto *data0 = new QHBoxLayout(f.wdData0Cond);
    data0->setContentsMargins(0, 0, 0, 0);
    f.lbData0 = new QLabel(tr("DATA0 = "), f.wdData0Cond);
    f.lbData0->setObjectName(QStringLiteral("lbData0"));
    data0->addWidget(f.lbData0);
    // Tool buttons are not exclusive by themselves; the group keeps just one of X, 0 and 1 down.
    auto *levels = new QButtonGroup(f.wdData0Cond);
    QToolButton **buttons[3] = {&f.bnData0_X, &f.bnData0_0, &f.bnData0_1};
    const char *texts[3] = {"X", "0", "1"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QToolButton(f.wdData0Cond);
        // The suffix keeps object name and member in step: i = 1 gives "bnData0_0" and fills
        // f.bnData0_0.
        b->setObjectName(QStringLiteral("bnData0_") + QLatin1String(texts[i]));
        b->setText(QLatin1String(texts[i]));
        b->setCheckable(true);
        levels->addButton(b);
        data0->addWidget(b);
        *buttons[i] = b;
    }
    f.bnData0_X->setChecked(true);
    data0->addStretch(1);
    f.bnSLOption = new QPushButton(tr("User Defined"), f.wdData0Cond);
    f.bnSLOption->setObjectName(QStringLiteral("bnSLOption"));
    // In a QDialog a push button is auto-default, so Enter could otherwise press this one.
    f.bnSLOption->setAutoDefault(false);
    data0->addWidget(f.bnSLOption);
    top->addWidget(f.wdData0Cond);
    column->addWidget(f.frame);

    f.area = new SDFrameFieldArea(owner);
    column->addWidget(f.area, 1);
    // Each call puts its second widget right after its first, so the calls form one chain and must
    // stay in this order. Tab visits 0 before X, unlike the row on screen, and reaches Response
    // last.
    QWidget::setTabOrder(f.raCmd, f.bnData0_0);
    QWidget::setTabOrder(f.bnData0_0, f.bnData0_X);
    QWidget::setTabOrder(f.bnData0_X, f.bnData0_1);
    QWidget::setTabOrder(f.bnData0_1, f.cbCmdType);
    QWidget::setTabOrder(f.cbCmdType, f.bnSLOption);
    QWidget::setTabOrder(f.bnSLOption, f.raResp);
    return f;
}

void SDFrameForm::AddButtons(QWidget *owner, QBoxLayout *column, QPushButton *buttons[3])
{
    auto *line = new QFrame(owner);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    // This call fills the array, so the loop below has to come after it.
    column->addWidget(MakeProtocolButtonRow(owner, buttons));
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setMinimumWidth(100);
        buttons[i]->setFont(QFont(QStringLiteral("Arial"), 9));
    }
}
