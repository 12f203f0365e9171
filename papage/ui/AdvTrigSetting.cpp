/*
 * Edits one set of trigger values through check boxes, three times with a unit each, and counts.
 * The constructor builds and connects the controls, then loads the file's values and passes them
 * to SetForm. The units are kept in m_units, as the buttons only show their names, so a click on
 * one changes m_units and then calls Refresh. OK gathers the controls with CurrentForm, turns them
 * into values and stores those, while Cancel writes nothing.
 */
#include "papage/ui/AdvTrigSetting.h"

#include "app/kit/DialogButtons.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {

QSpinBox *CountBox(QWidget *parent, const char *name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // A new QSpinBox stops at 99, so without this range a stored count of 5000 would be cut to 99
    // when SetForm sets it.
    box->setRange(0, INT_MAX);
    return box;
}

} // namespace

AdvTrigSetting::AdvTrigSetting(const QString &file, QWidget *parent) : QDialog(parent), m_file(file)
{
    setObjectName(QStringLiteral("AdvTrigSetting"));
    setWindowTitle(tr("Advanced Trigger Settings"));
    auto *layout = new QVBoxLayout(this);

    // Bits 0, 1 and 4 have no meaning of their own yet; they are kept and
    // stored with the others.
    static const char *const kFlagNames[AdvTrigSettingEdit::kFlagCount] = {"ckFlag0", "ckFlag1", "ckRandomTime",
                                                                          "ckRandCounter", "ckFlag4"};
    const QString flagTexts[AdvTrigSettingEdit::kFlagCount] = {tr("Option 0"), tr("Option 1"), tr("Random Time"),
                                                               tr("Random Counter"), tr("Option 4")};
    auto *timeGroup = new QGroupBox(tr("Random Time"), this);
    auto *timeGrid = new QGridLayout(timeGroup);
    auto *counterGroup = new QGroupBox(tr("Random Counter"), this);
    auto *counterGrid = new QGridLayout(counterGroup);
    auto *options = new QHBoxLayout;
    // The dialog is the first parent of every box; adding boxes 2 and 3 to the group grids below
    // moves them into their groups.
    for (int bit = 0; bit < AdvTrigSettingEdit::kFlagCount; ++bit) {
        m_flags[bit] = new QCheckBox(flagTexts[bit], this);
        m_flags[bit]->setObjectName(QLatin1String(kFlagNames[bit]));
    }
    options->addWidget(m_flags[0]);
    options->addWidget(m_flags[1]);
    options->addWidget(m_flags[4]);
    options->addStretch();
    layout->addLayout(options);

    timeGrid->addWidget(m_flags[2], 0, 0, 1, 3);
    // Button indexes 0, 1 and 2 stand for minimum, maximum and step, as they do in m_units;
    // CurrentForm, SetForm and the unit slots rely on the same order.
    m_timeMin = AddTimeRow(timeGrid, 1, tr("Minimum Time"), "edMinTime", "bnMinTimeUnit", &m_unitButtons[0]);
    m_timeMax = AddTimeRow(timeGrid, 2, tr("Maximum Time"), "edMaxTime", "bnMaxTimeUnit", &m_unitButtons[1]);
    m_timeStep = AddTimeRow(timeGrid, 3, tr("Time Step"), "edTimeStep", "bnTimeStepUnit", &m_unitButtons[2]);
    m_timeRandLabel = new QLabel(tr("Random Count"), timeGroup);
    m_timeRandCount = CountBox(timeGroup, "sbTimeRandCount");
    timeGrid->addWidget(m_timeRandLabel, 4, 0);
    timeGrid->addWidget(m_timeRandCount, 4, 1, 1, 2);
    layout->addWidget(timeGroup);

    counterGrid->addWidget(m_flags[3], 0, 0, 1, 2);
    m_countMin = CountBox(counterGroup, "sbCountMin");
    m_countMax = CountBox(counterGroup, "sbCountMax");
    counterGrid->addWidget(new QLabel(tr("Minimum Count"), counterGroup), 1, 0);
    counterGrid->addWidget(m_countMin, 1, 1);
    counterGrid->addWidget(new QLabel(tr("Maximum Count"), counterGroup), 2, 0);
    counterGrid->addWidget(m_countMax, 2, 1);
    m_counterRandLabel = new QLabel(tr("Random Count"), counterGroup);
    m_counterRandCount = CountBox(counterGroup, "sbPCRandCount");
    counterGrid->addWidget(m_counterRandLabel, 3, 0);
    counterGrid->addWidget(m_counterRandCount, 3, 1);
    layout->addWidget(counterGroup);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const DialogButtons pair = DialogButtons::AddTo(this, buttons, "bnOK", "bnCancel");
    layout->addLayout(buttons);

    // The unit slots also fit Qt's on_name_signal pattern. Calling connectSlotsByName as well
    // would run them twice a click and skip a unit.
    connect(m_unitButtons[0], &QPushButton::clicked, this, &AdvTrigSetting::on_bnMinTimeUnit_clicked);
    connect(m_unitButtons[1], &QPushButton::clicked, this, &AdvTrigSetting::on_bnMaxTimeUnit_clicked);
    connect(m_unitButtons[2], &QPushButton::clicked, this, &AdvTrigSetting::on_bnTimeStepUnit_clicked);
    // clicked comes from the user only, not from setChecked, which is why SetForm has to call
    // Refresh itself.
    connect(m_flags[2], &QCheckBox::clicked, this, &AdvTrigSetting::on_ckRandomTime_clicked);
    connect(m_flags[3], &QCheckBox::clicked, this, &AdvTrigSetting::on_ckRandCounter_clicked);
    connect(pair.ok, &QPushButton::clicked, this, &AdvTrigSetting::on_bnOK_clicked);
    connect(pair.cancel, &QPushButton::clicked, this, &AdvTrigSetting::on_bnCancel_clicked);

    // This has to come last: SetForm and Refresh use the controls through pointers that are null
    // until the code above has set them.
    AdvTrigSettingEdit::Values stored;
    AdvTrigSettingEdit::Load(m_file, &stored);
    SetForm(AdvTrigSettingEdit::FormOf(stored));
}

// Returns the edit and hands the button out through unitButton, which must not be null. The grid
// must already belong to a widget, which becomes the parent of the row's controls. The button
// stays blank until Refresh names its unit.
QLineEdit *AdvTrigSetting::AddTimeRow(QGridLayout *grid, int row, const QString &label, const char *editName,
                                      const char *unitName, QPushButton **unitButton)
{
    QWidget *parent = grid->parentWidget();
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(editName));
    *unitButton = new QPushButton(parent);
    (*unitButton)->setObjectName(QLatin1String(unitName));
    (*unitButton)->setFixedWidth(40);
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(*unitButton, row, 2);
    return edit;
}

// Takes the time texts as typed, without checking them, and includes the random counts even while
// their boxes are disabled.
AdvTrigSettingEdit::Form AdvTrigSetting::CurrentForm() const
{
    AdvTrigSettingEdit::Form form;
    // Box number and bit number are the same: with only boxes 2 and 3 checked the loop sets 4 and
    // 8, together 12.
    for (int bit = 0; bit < AdvTrigSettingEdit::kFlagCount; ++bit) {
        if (m_flags[bit]->isChecked())
            form.flags |= 1 << bit;
    }
    form.timeMin = {m_timeMin->text(), m_units[0]};
    form.timeMax = {m_timeMax->text(), m_units[1]};
    form.timeStep = {m_timeStep->text(), m_units[2]};
    form.countMin = m_countMin->value();
    form.countMax = m_countMax->value();
    form.timeRandCount = m_timeRandCount->value();
    form.counterRandCount = m_counterRandCount->value();
    return form;
}

void AdvTrigSetting::SetForm(const AdvTrigSettingEdit::Form &form)
{
    // Flags of 12 check boxes 2 and 3 and clear the others. A bit from kFlagCount up has no box,
    // so CurrentForm does not give it back.
    for (int bit = 0; bit < AdvTrigSettingEdit::kFlagCount; ++bit)
        m_flags[bit]->setChecked((form.flags >> bit) & 1);
    m_timeMin->setText(form.timeMin.text);
    m_timeMax->setText(form.timeMax.text);
    m_timeStep->setText(form.timeStep.text);
    m_units[0] = form.timeMin.unit;
    m_units[1] = form.timeMax.unit;
    m_units[2] = form.timeStep.unit;
    // The boxes clamp to their range, so a negative count becomes 0 here and is read back as 0.
    m_countMin->setValue(form.countMin);
    m_countMax->setValue(form.countMax);
    m_timeRandCount->setValue(form.timeRandCount);
    m_counterRandCount->setValue(form.counterRandCount);
    Refresh();
}

// Changes only button texts and enabled states, no values, so it can be repeated freely once the
// controls exist.
void AdvTrigSetting::Refresh()
{
    for (int i = 0; i < 3; ++i)
        m_unitButtons[i]->setText(AdvTrigSettingEdit::UnitName(m_units[i]));
    const AdvTrigSettingEdit::Form form = CurrentForm();
    const bool time = AdvTrigSettingEdit::TimeRandomCountEnabled(form.flags);
    const bool counter = AdvTrigSettingEdit::CounterRandomCountEnabled(form.flags);
    m_timeRandLabel->setEnabled(time);
    m_timeRandCount->setEnabled(time);
    m_counterRandLabel->setEnabled(counter);
    m_counterRandCount->setEnabled(counter);
}

void AdvTrigSetting::on_bnMinTimeUnit_clicked()
{
    // Only the unit moves on; the typed number is not converted, so the same text now means
    // another time.
    m_units[0] = AdvTrigSettingEdit::NextUnit(m_units[0]);
    Refresh();
}

void AdvTrigSetting::on_bnMaxTimeUnit_clicked()
{
    m_units[1] = AdvTrigSettingEdit::NextUnit(m_units[1]);
    Refresh();
}

void AdvTrigSetting::on_bnTimeStepUnit_clicked()
{
    m_units[2] = AdvTrigSettingEdit::NextUnit(m_units[2]);
    Refresh();
}

void AdvTrigSetting::on_ckRandomTime_clicked()
{
    // The box has already changed when clicked arrives, so Refresh reads the new flag.
    Refresh();
}

void AdvTrigSetting::on_ckRandCounter_clicked()
{
    Refresh();
}

void AdvTrigSetting::on_bnOK_clicked()
{
    // Kept before the file is written, so Accepted() returns these values even when storing fails.
    m_accepted = AdvTrigSettingEdit::Accept(CurrentForm());
    m_storeError.clear();
    // Without a documents folder or a file that opens nothing is written;
    // the panel still closes as accepted.
    if (!AdvTrigSettingEdit::Store(m_file, m_accepted, &m_storeError))
        qWarning().noquote() << "The advanced trigger settings were not stored:" << m_storeError;
    accept();
}

void AdvTrigSetting::on_bnCancel_clicked()
{
    // The edits stay in the controls: the file is read only in the constructor, so showing this
    // same object again would show them.
    reject();
}
