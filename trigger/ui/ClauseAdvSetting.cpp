/*
 * Shows one state's timer conditions and its counter and timer actions, and reports edits as three
 * integers in sigUpdateAdvSetting. LoadAdvSetting decodes the state's flag word and the timer
 * lengths into the controls; Emit goes from the controls to the signal and does not touch the
 * area. The slots call Emit, and those of the timer controls then call UpdateControls for colours
 * and enabling. m_loading keeps a load from being reported as an edit.
 */
#include "trigger/ui/ClauseAdvSetting.h"

#include "app/core/FormatHelpers.h"
#include "trigger/core/ClauseArea.h"
#include "app/kit/SetTextColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QColor kAtLeast(34, 177, 36);
const QColor kBelow(255, 0, 0);

// The comparison code is the item data, so Emit can send it as it stands and SelectData can find
// it by value.
QComboBox *MakeConditionBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItem(">=", ClauseArea::kTimerAtLeast);
    box->addItem("<", ClauseArea::kTimerBelow);
    // Colours the entries in the list; UpdateControls gives the box itself the same two colours.
    box->setItemData(0, kAtLeast, Qt::ForegroundRole);
    box->setItemData(1, kBelow, Qt::ForegroundRole);
    return box;
}

QCheckBox *MakeCheck(const QString &name, const QString &text, QWidget *parent)
{
    auto *check = new QCheckBox(text, parent);
    check->setObjectName(name);
    return check;
}
} // namespace

ClauseAdvSetting::ClauseAdvSetting(const quint8 *area, int state, quint64 sampleRate, QWidget *parent)
    : QWidget(parent)
{
    setObjectName("ClauseAdvSetting");
    setWindowTitle(tr("Form"));
    resize(317, 269);
    auto *column = new QVBoxLayout(this);
    auto *timers = new QGroupBox(tr("Timer Condition"), this);
    timers->setObjectName("groupBox");
    auto *grid = new QGridLayout(timers);
    ckTimer1 = MakeCheck("ckTimer1", tr("AND Timer 1 "), timers);
    cbTimer1Cond = MakeConditionBox("cbTimer1Cond", timers);
    lbTimer1Time = new QLabel("TextLabel", timers);
    lbTimer1Time->setObjectName("lbTimer1Time");
    ckTimer2 = MakeCheck("ckTimer2", tr("AND Timer 2"), timers);
    cbTimer2Cond = MakeConditionBox("cbTimer2Cond", timers);
    lbTimer2Time = new QLabel("TextLabel", timers);
    lbTimer2Time->setObjectName("lbTimer2Time");
    grid->addWidget(ckTimer1, 0, 0);
    grid->addWidget(cbTimer1Cond, 0, 1);
    grid->addWidget(lbTimer1Time, 0, 2);
    grid->addWidget(ckTimer2, 1, 0);
    grid->addWidget(cbTimer2Cond, 1, 1);
    grid->addWidget(lbTimer2Time, 1, 2);
    column->addWidget(timers);
    auto *then = new QGroupBox(tr("If the condition is true, then..."), this);
    auto *thenColumn = new QVBoxLayout(then);
    ckRstCnt1 = MakeCheck("ckRstCnt1", tr("Reset Counter 1"), then);
    ckRstCnt2 = MakeCheck("ckRstCnt2", tr("Reset Counter 2"), then);
    ckRstTimer1 = MakeCheck("ckRstTimer1", tr("Start Timer 1 from reset"), then);
    ckRstTimer2 = MakeCheck("ckRstTimer2", tr("Start Timer 2 from reset"), then);
    for (QCheckBox *c : {ckRstCnt1, ckRstCnt2, ckRstTimer1, ckRstTimer2}) {
        thenColumn->addWidget(c);
        connect(c, &QCheckBox::clicked, this, &ClauseAdvSetting::OptionClicked);
    }
    column->addWidget(then);
    column->addStretch();

    // clicked is not emitted by setChecked, so loading the checks is silent. currentIndexChanged
    // also comes from changes made in code, which is why m_loading is needed.
    connect(ckTimer1, &QCheckBox::clicked, this, &ClauseAdvSetting::on_ckTimer1_clicked);
    connect(ckTimer2, &QCheckBox::clicked, this, &ClauseAdvSetting::on_ckTimer2_clicked);
    connect(cbTimer1Cond, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ClauseAdvSetting::on_cbTimer1Cond_currentIndexChanged);
    connect(cbTimer2Cond, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ClauseAdvSetting::on_cbTimer2Cond_currentIndexChanged);

    // Set before LoadAdvSetting, whose time texts multiply by it.
    m_tickPeriod = int(ClauseArea::TickPeriodNs(sampleRate));
    LoadAdvSetting(area, state);
}

// A code without an item leaves the selection as it is.
void ClauseAdvSetting::SelectData(QComboBox *box, int data)
{
    const int i = box->findData(data);
    if (i >= 0)
        box->setCurrentIndex(i);
}

void ClauseAdvSetting::LoadAdvSetting(const quint8 *area, int state)
{
    // A null area or a state outside 0 to kFullStates - 1 leaves the page unchanged.
    if (!area || state < 0 || state >= ClauseArea::kFullStates)
        return;
    m_loading = true;
    // The flag word belongs to the one state; the timer ticks read further down are the same for
    // whichever state is shown.
    const quint16 flags = ClauseArea::ReadU16(area + ClauseArea::FullState(state) + ClauseArea::kFlagsA);
    // Timer 1 has bits 0-1 and timer 2 bits 2-3. The upper bit of a pair says that the timer is
    // used, and the whole pair is the comparison code. Flags of 0x000E give timer 1 code 2 and
    // timer 2 code (0x000E >> 2) & 3 = 3.
    ckTimer1->setChecked(flags & 0x0002);
    if (flags & 0x0002)
        SelectData(cbTimer1Cond, flags & 3);
    ckTimer2->setChecked(flags & 0x0008);
    if (flags & 0x0008)
        SelectData(cbTimer2Cond, (flags >> 2) & 3);
    ckRstTimer1->setChecked(flags & ClauseArea::kStartTimer1);
    ckRstTimer2->setChecked(flags & ClauseArea::kStartTimer2);
    ckRstCnt1->setChecked(flags & ClauseArea::kResetCounter1);
    ckRstCnt2->setChecked(flags & ClauseArea::kResetCounter2);
    // Times in ps for the formatter; rate 0 has no ticks and shows 0.
    const auto time = [this](quint64 ticks) {
        // Ticks times nanoseconds times 1000: 200 ticks of 5 ns are 1,000,000 ps, or 1 us.
        return FormatEngineeringValue(double(ticks) * double(m_tickPeriod) * 1000.0, 3, true);
    };
    // Two 8-byte counts lie one after the other, timer 1 first.
    lbTimer1Time->setText(time(ClauseArea::ReadU64(area + ClauseArea::kTimerTicks)));
    lbTimer2Time->setText(time(ClauseArea::ReadU64(area + ClauseArea::kTimerTicks + 8)));
    // Called directly, because a load that changes no index runs no slot.
    UpdateControls();
    m_loading = false;
}

// An unused timer's box is greyed and disabled but keeps its selection, so checking the timer
// again brings back the same comparison.
void ClauseAdvSetting::UpdateControls()
{
    const auto update = [](QCheckBox *check, QComboBox *box, QLabel *label) {
        const bool on = check->isChecked();
        box->setEnabled(on);
        label->setEnabled(on);
        if (!on)
            SetTextColor(box, QColor(Qt::gray));
        else
            SetTextColor(box, box->currentData().toInt() == ClauseArea::kTimerAtLeast ? kAtLeast : kBelow);
    };
    update(ckTimer1, cbTimer1Cond, lbTimer1Time);
    update(ckTimer2, cbTimer2Cond, lbTimer2Time);
}

// An unchecked timer is sent as 0, whatever its box shows. The options use one bit per check:
// resetting counter 2 and starting timer 1 gives 2 | 4 = 6.
void ClauseAdvSetting::Emit()
{
    if (m_loading)
        return;
    const int t1 = ckTimer1->isChecked() ? cbTimer1Cond->currentData().toInt() : 0;
    const int t2 = ckTimer2->isChecked() ? cbTimer2Cond->currentData().toInt() : 0;
    const int options = (ckRstCnt1->isChecked() ? 1 : 0) | (ckRstCnt2->isChecked() ? 2 : 0) |
                        (ckRstTimer1->isChecked() ? 4 : 0) | (ckRstTimer2->isChecked() ? 8 : 0);
    emit sigUpdateAdvSetting(t1, t2, options);
}

void ClauseAdvSetting::on_ckTimer1_clicked()
{
    Emit();
    UpdateControls();
}

void ClauseAdvSetting::on_ckTimer2_clicked()
{
    Emit();
    UpdateControls();
}

void ClauseAdvSetting::on_cbTimer1Cond_currentIndexChanged(int)
{
    Emit();
    UpdateControls();
}

void ClauseAdvSetting::on_cbTimer2Cond_currentIndexChanged(int)
{
    Emit();
    UpdateControls();
}

// No other control depends on these checks, so UpdateControls is not needed.
void ClauseAdvSetting::OptionClicked()
{
    Emit();
}
