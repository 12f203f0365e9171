/*
 * Builds a grid of condition buttons with one shared popup menu, and moves their conditions into
 * and out of one level of a trigger setting. A click notes the button in iCurBtn and opens the
 * menu below it; the menu's choice is then written to that button. The grid keeps no second copy
 * of the conditions: load, store and reset work on each button's iTrigCond, and a change is
 * followed by update() so that it shows. ChannelTriggerConditions supplies the channel mapping,
 * the button places and the access to the record.
 */
#include "trigger/ui/LaChannelTrigger.h"

#include "trigger/core/ChannelTriggerConditions.h"
#include "trigger/core/LaTrigSetting.h"
#include "trigger/ui/LaTrigButton.h"

#include <QBitmap>
#include <QMenu>
#include <QPixmap>

using Conditions = ChannelTriggerConditions;

LaChannelTrigger::LaChannelTrigger(int iChannels, bool, QWidget *parent) : QWidget(parent)
{
    iBtnCount = qBound(0, iChannels, Conditions::kChannels);
    Build(false, false);
}

LaChannelTrigger::LaChannelTrigger(int iChannels, int iFirstChannel, bool fPodB, QWidget *parent)
    : QWidget(parent)
{
    iBtnCount = qBound(0, iChannels, Conditions::kPodChannels);
    // The first channel and the gap are set before Build, which already names and places the
    // buttons from them. A negative first channel becomes 0, so such a grid also clears the level
    // when it is stored.
    this->iFirstChannel = qMax(0, iFirstChannel);
    fFixedGeometry = true;
    iHGap = 5;
    Build(true, fPodB);
}

LaChannelTrigger::~LaChannelTrigger()
{
    if (pCondMenu)
        pCondMenu->close();
    // The menu is created without a parent, so no parent widget deletes it.
    delete pCondMenu;
    for (int i = 0; i < iBtnCount; ++i)
        delete apTrigBtn[i];
    delete[] apTrigBtn;
}

void LaChannelTrigger::Build(bool podNames, bool podB)
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    setFont(QFont(QStringLiteral("Arial"), 9));
    apTrigBtn = new LaTrigButton *[size_t(qMax(1, iBtnCount))];
    for (int i = 0; i < iBtnCount; ++i) {
        auto *button = new LaTrigButton(Conditions::ButtonName(i, iFirstChannel, podB, podNames), this);
        button->setObjectName(QStringLiteral("TrigBtn%1").arg(i));
        if (podNames)
            button->setFont(font());
        if (podB && i < Conditions::kPodBSkipped)
            button->setEnabled(false);
        connect(button, &QPushButton::clicked, this, &LaChannelTrigger::on_TrigBtnClicked);
        apTrigBtn[i] = button;
    }
    // Actions are added in the order of the condition codes, so an action's position in the menu
    // is its code; on_TrigSelected depends on that.
    pCondMenu = new QMenu;
    for (int k = 0; k < Conditions::kConditionCount; ++k) {
        // The white of the cell is masked out, so the menu's own background shows around the
        // symbol.
        QPixmap icon = QPixmap::fromImage(LaTrigButton::Cell(k, 2));
        icon.setMask(QBitmap::fromImage(
            LaTrigButton::Cell(k, 2).createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor)));
        pCondMenu->addAction(QIcon(icon), tr(Conditions::MenuText(k)));
    }
    connect(pCondMenu, &QMenu::triggered, this, &LaChannelTrigger::on_TrigSelected);
    pCondMenu->setGeometry(QRect(QPoint(0, 0), pCondMenu->sizeHint()));
    LayOut();
    iCurBtn = -1;
}

LaTrigButton *LaChannelTrigger::Button(int index) const
{
    return index >= 0 && index < iBtnCount ? apTrigBtn[index] : nullptr;
}

int LaChannelTrigger::Condition(int index) const
{
    const LaTrigButton *button = Button(index);
    return button ? button->iTrigCond : Conditions::Any;
}

void LaChannelTrigger::LayOut()
{
    for (int i = 0; i < iBtnCount; ++i)
        apTrigBtn[i]->setGeometry(Conditions::ButtonRect(i, width(), height(), iHGap, iVGap));
}

void LaChannelTrigger::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void LaChannelTrigger::showEvent(QShowEvent *event)
{
    // The grid follows its parent only here and in Build, so a parent resized in between is caught
    // up with on showing. LayOut still runs below, since an unchanged size brings no resizeEvent.
    if (!fFixedGeometry && parentWidget())
        setGeometry(parentWidget()->rect());
    QWidget::showEvent(event);
    LayOut();
}

void LaChannelTrigger::on_tbSelectType_currentChanged(int)
{
    LayOut();
}

void LaChannelTrigger::on_TrigBtnClicked()
{
    // Cleared first, so that a call whose sender is no button of this grid opens no menu and
    // leaves no earlier button selected.
    iCurBtn = -1;
    for (int i = 0; i < iBtnCount; ++i) {
        if (sender() == apTrigBtn[i])
            iCurBtn = i;
    }
    if (iCurBtn < 0)
        return;
    LaTrigButton *button = apTrigBtn[iCurBtn];
    pCondMenu->move(button->mapToGlobal(QPoint(0, button->height())));
    pCondMenu->show();
}

void LaChannelTrigger::on_TrigSelected(QAction *pAction)
{
    const int k = pCondMenu->actions().indexOf(pAction);
    if (k < 0 || iCurBtn < 0 || iCurBtn >= iBtnCount)
        return;
    apTrigBtn[iCurBtn]->iTrigCond = k;
    // At most one channel of a grid holds an edge.
    if (Conditions::IsEdge(k)) {
        // With rising on button 3, choosing falling on button 5 sets button 3 back to any; low and
        // high on other buttons stay.
        for (int i = 0; i < iBtnCount; ++i) {
            if (i != iCurBtn && Conditions::IsEdge(apTrigBtn[i]->iTrigCond)) {
                apTrigBtn[i]->iTrigCond = Conditions::Any;
                apTrigBtn[i]->update();
            }
        }
    }
    apTrigBtn[iCurBtn]->update();
}

// fPodB is not remembered from construction, so the caller passes the same mapping again. Buttons
// that stand for no channel keep their condition, and a null setting changes nothing.
void LaChannelTrigger::LoadFromTrigRecord(int iLevel, const LaTrigSetting *pSetting, bool fPodB)
{
    if (!pSetting)
        return;
    for (int i = 0; i < iBtnCount; ++i) {
        const int channel = Conditions::ChannelOfButton(i, iFirstChannel, fPodB);
        if (channel < 0)
            continue;
        apTrigBtn[i]->iTrigCond = Conditions::Read(*pSetting, iLevel, channel);
        apTrigBtn[i]->update();
    }
}

void LaChannelTrigger::StoreToTrigRecord(int iLevel, LaTrigSetting *pSetting, bool fPodB) const
{
    if (!pSetting)
        return;
    // Clearing from a later grid as well would wipe the bits that the grid of channel 0 has just
    // added.
    if (iFirstChannel == 0)
        Conditions::ClearLevel(*pSetting, iLevel);
    for (int i = 0; i < iBtnCount; ++i) {
        const int channel = Conditions::ChannelOfButton(i, iFirstChannel, fPodB);
        if (channel >= 0)
            Conditions::Add(*pSetting, iLevel, channel, apTrigBtn[i]->iTrigCond);
    }
}

void LaChannelTrigger::ResetConditions()
{
    for (int i = 0; i < iBtnCount; ++i) {
        apTrigBtn[i]->iTrigCond = Conditions::Any;
        apTrigBtn[i]->update();
    }
}
