/*
 * Puts two sets of capture settings side by side and turns the user's pick for each row into
 * option bits. The pick itself lives in choice, and the buttons only mirror it. The constructor
 * builds the widgets, takes the button texts from choice and calls ShowChoice; a click on an
 * option then goes through on_OptionBtnClicked into choice and comes back out through ShowChoice.
 * Apply stores the bits before it closes the dialog, while Cancel leaves them untouched.
 */
#include "device/ui/QuickSetConfirmDialog.h"

#include "app/kit/AppResources.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char kOptionStyle[] =
    "QPushButton{selection-color: black;selection-background-color: rgb(154, 182, 205);background-color: "
    "rgb(227, 242, 255);padding: 2px;border-radius: 3px;}QPushButton:hover{background-color: rgb(195, 215, "
    "234);}";
const char kOkIcon[] = ":/icon/res/RVO_BTN_OK.png";
const char kCancelIcon[] = ":/icon/res/RVO_BTN_CANCEL.png";
// BuildForm takes these names by row index, so both lists have to keep the order of the
// QuickSetChoice rows.
const char *const kRecommendedNames[QuickSetChoice::RowCount] = {"bnRecTrig", "bnRecSR", "bnRecThres",
                                                                 "bnRecSlot", "bnRecLabel"};
const char *const kCurrentNames[QuickSetChoice::RowCount] = {"bnCurTrig", "bnCurSR", "bnCurThres",
                                                             "bnCurSlot", "bnCurLabel"};
} // namespace

QuickSetConfirmDialog::QuickSetConfirmDialog(const QString &name, const QuickSetSettings &recommended,
                                             const QuickSetSettings &current, int podCount, QWidget *parent)
    : QDialog(parent), choice(recommended, current, podCount)
{
    // The button icons are loaded from resource paths in BuildForm, so the resources have to be
    // set up before it.
    initAppResources();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    BuildForm(name);
    for (int side = 0; side < 2; ++side) {
        for (int row = 0; row < QuickSetChoice::RowCount; ++row) {
            QPushButton *button = buttons[side][row];
            button->setCheckable(true);
            button->setStyleSheet(QLatin1String(kOptionStyle));
            button->setText(choice.Text(row, QuickSetChoice::Side(side)));
            // All option buttons share one slot, whose name matches no widget, so they are
            // connected by hand.
            connect(button, &QPushButton::clicked, this, &QuickSetConfirmDialog::on_OptionBtnClicked);
        }
        // The slot row is never shown; its recommended value is always taken.
        buttons[side][QuickSetChoice::SlotRow]->hide();
    }
    rowCaptions[QuickSetChoice::SlotRow]->hide();
    // A disabled button emits no clicked signal, so the user cannot pick the recommended side of
    // such a row.
    for (int row = 0; row < QuickSetChoice::RowCount; ++row)
        buttons[QuickSetChoice::Recommended][row]->setEnabled(choice.RecommendedEnabled(row));
    // The box starts from the setting in force, not from the recommended one.
    ckTransMode->setChecked(current.transitionalStorage != 0);
    ShowChoice();
    // Comes last, so that the size takes in the button texts and icons and leaves out the hidden
    // slot row.
    setFixedSize(sizeHint());
}

void QuickSetConfirmDialog::BuildForm(const QString &name)
{
    setObjectName(QStringLiteral("QuickSetConfirmDialog"));
    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    lbCaption = new QLabel(this);
    lbQuickSetType = new QLabel(name, this);
    lbQuickSetType->setObjectName(QStringLiteral("lbQuickSetType"));
    QFont bold = lbQuickSetType->font();
    bold.setBold(true);
    lbQuickSetType->setFont(bold);
    head->addWidget(lbCaption);
    head->addWidget(lbQuickSetType, 1);
    layout->addLayout(head);

    auto *grid = new QGridLayout;
    lbRecommendedHead = new QLabel(this);
    lbCurrentHead = new QLabel(this);
    grid->addWidget(lbRecommendedHead, 0, 2, Qt::AlignCenter);
    grid->addWidget(lbCurrentHead, 0, 3, Qt::AlignCenter);
    for (int row = 0; row < QuickSetChoice::RowCount; ++row) {
        rowCaptions[row] = new QLabel(this);
        rowHints[row] = new QLabel(this);
        buttons[QuickSetChoice::Recommended][row] = new QPushButton(this);
        buttons[QuickSetChoice::Recommended][row]->setObjectName(QLatin1String(kRecommendedNames[row]));
        buttons[QuickSetChoice::Current][row] = new QPushButton(this);
        buttons[QuickSetChoice::Current][row]->setObjectName(QLatin1String(kCurrentNames[row]));
        // Grid row 0 holds the two column heads, so choice row 0 lands in grid row 1.
        grid->addWidget(rowCaptions[row], row + 1, 0);
        grid->addWidget(rowHints[row], row + 1, 1);
        grid->addWidget(buttons[QuickSetChoice::Recommended][row], row + 1, 2);
        grid->addWidget(buttons[QuickSetChoice::Current][row], row + 1, 3);
    }
    rowCaptions[QuickSetChoice::SlotRow]->setObjectName(QStringLiteral("lbPortSelCaption"));
    layout->addLayout(grid);

    ckTransMode = new QCheckBox(this);
    ckTransMode->setObjectName(QStringLiteral("ckTransMode"));
    layout->addWidget(ckTransMode);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    bnOK = new QPushButton(QIcon(QLatin1String(kOkIcon)), QString(), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnCancel = new QPushButton(QIcon(QLatin1String(kCancelIcon)), QString(), this);
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    actions->addWidget(bnOK);
    actions->addWidget(bnCancel);
    layout->addLayout(actions);
    RetranslateUi();
    // Connects the Apply and Cancel slots by object name, so both buttons must exist and be named
    // by now.
    QMetaObject::connectSlotsByName(this);
}

// Writes through the label and button pointers, so it may run only once BuildForm has created
// them. Rows without a hint text keep an empty hint label, which holds their place in the grid.
void QuickSetConfirmDialog::RetranslateUi()
{
    setWindowTitle(tr("QuickSet Parameter Settings"));
    lbCaption->setText(tr("Recommended capture settings for:"));
    lbRecommendedHead->setText(tr("Recommanded"));
    lbCurrentHead->setText(tr("Current"));
    rowCaptions[QuickSetChoice::TriggerRow]->setText(tr("Trigger Type"));
    rowCaptions[QuickSetChoice::RateRow]->setText(tr("Sampling Rate"));
    rowHints[QuickSetChoice::RateRow]->setText(tr("(8x to 10x the DUT signal frequency)"));
    rowCaptions[QuickSetChoice::ThresholdRow]->setText(tr("Voltage Threshold"));
    rowHints[QuickSetChoice::ThresholdRow]->setText(tr("(Half of the DUT working voltage)"));
    rowCaptions[QuickSetChoice::SlotRow]->setText(tr("Slot Select"));
    rowCaptions[QuickSetChoice::ChannelRow]->setText(tr("Channel Settings"));
    ckTransMode->setText(tr("Enable Transitional Storage"));
    bnOK->setText(tr("Apply"));
    bnCancel->setText(tr("Cancel"));
}

void QuickSetConfirmDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
}

// Sets both buttons of each row from choice, so exactly the chosen side is checked and carries the
// icon. setChecked emits no clicked signal, so this does not lead back into on_OptionBtnClicked.
void QuickSetConfirmDialog::ShowChoice()
{
    const QIcon ok(QString::fromLatin1(kOkIcon));
    for (int row = 0; row < QuickSetChoice::RowCount; ++row) {
        for (int side = 0; side < 2; ++side) {
            QPushButton *button = buttons[side][row];
            const bool chosen = choice.Chosen(row) == side;
            button->setChecked(chosen);
            button->setIcon(chosen ? ok : QIcon());
        }
    }
}

// Finds the row and side by comparing the sender with the button table. Called directly, without a
// signal, it has no sender and changes no pick.
void QuickSetConfirmDialog::on_OptionBtnClicked()
{
    for (int row = 0; row < QuickSetChoice::RowCount; ++row) {
        for (int side = 0; side < 2; ++side) {
            if (sender() == buttons[side][row])
                choice.Choose(row, QuickSetChoice::Side(side));
        }
    }
    // A checkable button flips itself when clicked, so a click on the side already chosen unchecks
    // it. Showing the choice again checks it once more and clears the other side.
    ShowChoice();
}

void QuickSetConfirmDialog::on_bnOK_clicked()
{
    // Stored before accept(), so that the caller finds the bits in Options() as soon as the dialog
    // returns.
    options = choice.Options(ckTransMode->isChecked());
    accept();
}

void QuickSetConfirmDialog::on_bnCancel_clicked()
{
    reject();
}
