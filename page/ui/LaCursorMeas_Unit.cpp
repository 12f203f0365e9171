/*
 * Shows the distance between two chosen cursors and lets the user change either one through a
 * single menu shared by both buttons. SetCursorInfo supplies the record and fills the menu; a
 * button press connects that menu to the button's own handler, which disconnects itself once an
 * action is chosen and stores the choice. The setters and the menu choices end in UpdateValue,
 * which needs the record and otherwise leaves the label as it is.
 */
#include "page/ui/LaCursorMeas_Unit.h"

#include "page/core/CursorMeasBlock.h"
#include "page/core/CursorMeasText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {
// "Cursor X" with a letter A to Z; -1 for any other text.
int CursorOfMenuText(const QString &text)
{
    // This is the same untranslated text that SetCursorInfo puts in the menu; changing one alone
    // would turn each choice into -1. In "Cursor C" the character at index 7 gives 'C' - 'A' = 2.
    const QString prefix = QStringLiteral("Cursor ");
    if (!text.startsWith(prefix) || text.size() <= prefix.size())
        return -1;
    const ushort letter = text.at(prefix.size()).unicode();
    return letter >= 'A' && letter <= 'Z' ? int(letter - 'A') : -1;
}

QToolButton *CursorButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(12, 12);
    QFont font(QStringLiteral("Arial"), 6);
    font.setBold(true);
    button->setFont(font);
    button->setIconSize(QSize(10, 10));
    return button;
}
} // namespace

LaCursorMeas_Unit::LaCursorMeas_Unit(int row, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LaCursorMeas_Unit"));
    setFixedSize(112, 26);
    setFont(QFont(QStringLiteral("Arial"), 7));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    pbCursorA = CursorButton(this, "pbCursorA");
    pbCursorB = CursorButton(this, "pbCursorB");
    lbValue = new QLabel(QStringLiteral("TextLabel"), this);
    lbValue->setObjectName(QStringLiteral("lbValue"));
    layout->addWidget(pbCursorA);
    layout->addWidget(pbCursorB);
    layout->addWidget(lbValue, 1);
    cursorMenu = new QMenu(this);
    // Finds the on_pbCursorA_clicked and on_pbCursorB_clicked slots by object name, so the buttons
    // must exist and be named before this call.
    QMetaObject::connectSlotsByName(this);
    cursorA = row == 0 ? 0 : row == 1 ? 1 : 2;
    cursorB = cursorA + 1;
    UpdateButtons();
}

LaCursorMeas_Unit::~LaCursorMeas_Unit() = default;

void LaCursorMeas_Unit::SetCursorInfo(LPCURSOR_INFO info)
{
    cursorInfo = info;
    cursorMenu->clear();
    if (info) {
        for (int i = 0; i < CURSOR_INFO::CursorCount; ++i) {
            if (info->fCursorValid[i])
                cursorMenu->addAction(QStringLiteral("Cursor %1").arg(QChar(ushort('A' + i))));
        }
        const int trigger = CURSOR_INFO::TriggerCursor;
        // cursorB is checked after cursorA has settled and sees its new value: if C and D are both
        // hidden, cursorA becomes the trigger cursor and cursorB then falls to index 0.
        if (!info->fCursorValid[cursorA])
            cursorA = cursorB == trigger ? 0 : trigger;
        if (!info->fCursorValid[cursorB])
            cursorB = cursorA == trigger ? 0 : trigger;
    }
    UpdateButtons();
    UpdateValue();
}

void LaCursorMeas_Unit::SetPair(int a, int b)
{
    // Out-of-range indexes are clamped, so -1 becomes 0; the result is used to index the record's
    // arrays.
    cursorA = qBound(0, a, CURSOR_INFO::CursorCount - 1);
    cursorB = qBound(0, b, CURSOR_INFO::CursorCount - 1);
    UpdateButtons();
    UpdateValue();
}

void LaCursorMeas_Unit::SetMode(int value)
{
    mode = value;
    UpdateValue();
}

void LaCursorMeas_Unit::SetSampleRate(quint64 rate)
{
    sampleRate = rate;
    UpdateValue();
}

void LaCursorMeas_Unit::UpdateValue()
{
    if (!cursorInfo)
        return;
    // The sign is kept: positions 500 for cursorA and 200 for cursorB give -300.
    const qint64 delta = cursorInfo->i64CursorPos[cursorB] - cursorInfo->i64CursorPos[cursorA];
    lbValue->setText(CursorMeasText(mode, delta, sampleRate));
}

void LaCursorMeas_Unit::UpdateButtons()
{
    pbCursorA->setText(QChar(ushort('A' + cursorA)));
    pbCursorA->setStyleSheet(CursorButtonStyle(cursorA));
    pbCursorB->setText(QChar(ushort('A' + cursorB)));
    pbCursorB->setStyleSheet(CursorButtonStyle(cursorB));
}

void LaCursorMeas_Unit::PopUpMenuAbove(QToolButton *button)
{
    const QPoint corner = button->mapToGlobal(QPoint(0, 0));
    // Going up by the menu's height puts its lower edge at the button's top: a button at y 500 and
    // a menu 120 high give y 380.
    cursorMenu->popup(corner - QPoint(0, cursorMenu->sizeHint().height()));
}

void LaCursorMeas_Unit::on_pbCursorA_clicked()
{
    // UniqueConnection keeps this a single connection when the button is pressed again after the
    // menu closed without a choice.
    connect(cursorMenu, &QMenu::triggered, this, &LaCursorMeas_Unit::onCursorMenuASelected,
            Qt::UniqueConnection);
    PopUpMenuAbove(pbCursorA);
}

void LaCursorMeas_Unit::on_pbCursorB_clicked()
{
    connect(cursorMenu, &QMenu::triggered, this, &LaCursorMeas_Unit::onCursorMenuBSelected,
            Qt::UniqueConnection);
    PopUpMenuAbove(pbCursorB);
}

// cursor refers to cursorA or cursorB itself, so the assignment changes the pair; an action
// without a readable letter changes nothing.
void LaCursorMeas_Unit::AfterMenuChoice(QAction *action, int &cursor)
{
    const int chosen = action ? CursorOfMenuText(action->text()) : -1;
    if (chosen < 0)
        return;
    cursor = chosen;
    UpdateButtons();
    UpdateValue();
}

void LaCursorMeas_Unit::onCursorMenuASelected(QAction *action)
{
    disconnect(cursorMenu, &QMenu::triggered, this, &LaCursorMeas_Unit::onCursorMenuASelected);
    AfterMenuChoice(action, cursorA);
}

void LaCursorMeas_Unit::onCursorMenuBSelected(QAction *action)
{
    disconnect(cursorMenu, &QMenu::triggered, this, &LaCursorMeas_Unit::onCursorMenuBSelected);
    AfterMenuChoice(action, cursorB);
}
