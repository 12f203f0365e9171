// The capture-setting menus of the page toolbar: sample rate, clock mode,
// trigger type, thresholds, zoom window, phase reset, quick setup and
// language. The toolbar announces choices; the page and its acquisition
// controller act on them.

#include "app/kit/MySeparateAction.h"
#include "app/kit/MyWidgetAction.h"
#include "page/core/ClockModeTable.h"
#include "page/core/QuickSetMenuModel.h"
#include "page/core/SampleRateTable.h"
#include "page/core/ToolbarCaptions.h"
#include "page/core/TriggerMenuModel.h"
#include "page/ui/LaPopupScrollBar.h"
#include "page/ui/LaToolBar.h"
#include "page/ui/LaToolBarForm.h"
#include "trigger/core/LaTriggerTypes.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {
// Indexed by position in the language menu, so the order here must match the order of that menu's
// entries.
const char *const kLanguageCodes[3] = {"en", "zh_TW", "zh_CN"};
const char *const kGroupNames[4] = {"CH0-CH7", "CH8-CH15", "CH16-CH23", "CH24-CH31"};
// An exclusive limit: at exactly 2000000000 the glitch filter button is already disabled.
constexpr qint64 kGlitchFilterMaxRate = 2000000000;

struct ZoomEntry
{
    const char *text;
    int data;
};
// BuildZoomMenu pairs this table with the menu's actions by index, so a row with null text stands
// for a separator and still takes up a position. The texts are only marked for translation here;
// tr() looks them up when the menu is filled.
const ZoomEntry kZoomEntries[] = {
    {QT_TRANSLATE_NOOP("LaToolBar", "Disable"), -1},        {nullptr, 0},
    {QT_TRANSLATE_NOOP("LaToolBar", "1 Label"), 1},         {QT_TRANSLATE_NOOP("LaToolBar", "2 Labels"), 2},
    {QT_TRANSLATE_NOOP("LaToolBar", "3 Labels"), 3},        {QT_TRANSLATE_NOOP("LaToolBar", "4 Labels"), 4},
    {QT_TRANSLATE_NOOP("LaToolBar", "Selected Labels"), 0},
};

// Calls itself for submenus, so the menu nests as deeply as the model's item tree.
void AddQuickSetItems(QMenu *menu, const QList<QuickSetMenuItem> &items)
{
    for (const QuickSetMenuItem &item : items) {
        switch (item.kind) {
        case QuickSetMenuItem::Entry:
            menu->addAction(item.text)->setData(item.data);
            break;
        case QuickSetMenuItem::Heading:
            menu->addAction(new MySeparateAction(item.text, menu));
            break;
        case QuickSetMenuItem::Submenu:
            AddQuickSetItems(menu->addMenu(item.text), item.children);
            break;
        }
    }
}

// Every entry of a menu and of its submenus.
QList<QAction *> AllEntries(QMenu *menu)
{
    // An action that opens a submenu is replaced by that submenu's entries and is not returned
    // itself, so callers that enable or disable the result leave the submenus openable.
    QList<QAction *> entries;
    for (QAction *action : menu->actions()) {
        if (action->menu())
            entries += AllEntries(action->menu());
        else
            entries << action;
    }
    return entries;
}
} // namespace

// Refills the rate list for the current trigger type and device. A current rate that still fits
// keeps its caption and sends no signal; one above the maximum is replaced by the first entry,
// exactly as if the user had picked it.
void LaToolBar::BuildSampleRateMenu()
{
    qint64 current = SampleRateTable::kDefaultRate;
    if (!sampleRateMenu) {
        sampleRateMenu = new QMenu(this);
        ui->bnSampleRate->setMenu(sampleRateMenu);
        // Connected only when the menu is created. Connecting on each rebuild would run the slot
        // several times for one click.
        connect(sampleRateMenu, &QMenu::triggered, this, &LaToolBar::onbnSampleRateMenu_clicked);
    } else if (sampleRateIndex != -1) {
        current = SampleRateTable::At(sampleRateIndex);
    }
    // Clearing also deletes the old entries, which the menu owns, so no pointer to one may be kept
    // across a rebuild.
    sampleRateMenu->clear();
    const qint64 maximum = DeviceCaps().MaxSampleRate(trigType);
    for (qint64 rate : SampleRateTable::RatesUpTo(quint64(maximum))) {
        auto *entry = new MyWidgetAction(SampleRateTable::RateText(rate, 1),
                                         SampleRateTable::PeriodText(rate), sampleRateMenu);
        entry->setData(rate);
        sampleRateMenu->addAction(entry);
    }
    // The comparison is unsigned, like the argument of RatesUpTo, so a negative maximum acts as a
    // very large one and not as a limit.
    if (quint64(current) > quint64(maximum) && !sampleRateMenu->actions().isEmpty())
        onbnSampleRateMenu_clicked(sampleRateMenu->actions().first());
}

// Runs for a click and also directly from BuildSampleRateMenu when the old rate no longer fits.
// The rate updates the caption, the stored index, the clock modes and the glitch filter button
// together.
void LaToolBar::onbnSampleRateMenu_clicked(QAction *entry)
{
    auto *rateEntry = qobject_cast<MyWidgetAction *>(entry);
    if (!rateEntry)
        return;
    const qint64 rate = entry->data().toLongLong();
    ui->bnSampleRate->setText(rateEntry->FirstText() + QLatin1Char(' ') + rateEntry->SecondText());
    emit sig_SampleRateChanged(rate);
    // Set after the signal, so a directly connected receiver still finds the previous index.
    sampleRateIndex = SampleRateTable::IndexOf(rate);
    if (clockModeMenu) {
        const QList<QAction *> modes = clockModeMenu->actions();
        for (int i = 0; i < modes.size(); ++i)
            modes[i]->setEnabled(ClockModeTable::IsAllowedAtRate(i, quint64(rate)));
        // Skipped when the first mode is already checked. No sig_UpdateClkMode is sent from here.
        if (rate > ClockModeTable::kMaxRateForClockModes && !modes.isEmpty() && !modes.first()->isChecked()) {
            // The device falls back to the internal clock above 300 MHz on
            // its own; the toolbar only shows it.
            for (int i = 0; i < modes.size(); ++i)
                modes[i]->setChecked(i == 0);
            ShowClockMode(0);
        }
    }
    ui->bnGlitchFilter->setEnabled(rate < kGlitchFilterMaxRate);
}

// An invalid mode gets the button text of mode 0.
void LaToolBar::ShowClockMode(int mode)
{
    ui->pbExtClkMode->setText(ClockModeTable::ButtonText(ClockModeTable::IsValid(mode) ? mode : 0));
    ui->pbExtClkMode->setIcon(QIcon(ClockModeTable::IconPath(mode)));
}

void LaToolBar::BuildClockModeMenu()
{
    clockModeMenu = new QMenu(this);
    // Entries are added in mode order and without separators because other methods take an entry's
    // position as its mode number. None is checked at first.
    for (int mode = 0; mode < ClockModeTable::kCount; ++mode)
        clockModeMenu->addAction(ClockModeTable::MenuText(mode))->setCheckable(true);
    ui->pbExtClkMode->setMenu(clockModeMenu);
    ui->pbExtClkMode->setText(ClockModeTable::ButtonText(0));
    connect(clockModeMenu, &QMenu::triggered, this, &LaToolBar::on_ClkModeSelected);
}

// Applies a clock mode and withdraws the triggers that cannot be used with it. For example, if a
// trigger of type 9 is checked and a synchronous mode is chosen, that trigger is disabled and the
// first trigger entry is selected instead.
void LaToolBar::on_ClkModeSelected(QAction *entry)
{
    const QList<QAction *> modes = clockModeMenu ? clockModeMenu->actions() : QList<QAction *>();
    const int mode = modes.indexOf(entry);
    if (ClockModeTable::IsValid(mode))
        ui->pbExtClkMode->setText(ClockModeTable::ButtonText(mode));
    ui->pbExtClkMode->setIcon(QIcon(ClockModeTable::IconPath(mode)));
    const bool synchronous = ClockModeTable::IsSynchronous(mode);
    bool busTriggerLost = false;
    for (QAction *trigger : triggerMenu->actions()) {
        // Types below 7 stay as they are in every clock mode.
        if (trigger->isSeparator() || trigger->data().toInt() < 7)
            continue;
        trigger->setEnabled(!synchronous);
        busTriggerLost = busTriggerLost || (synchronous && trigger->isChecked());
    }
    // Clicking a checked entry toggles it off, so the marks are set again from the mode and
    // exactly the chosen one stays checked.
    for (int i = 0; i < modes.size(); ++i)
        modes[i]->setChecked(i == mode);
    emit sig_UpdateClkMode(mode);
    // Comes after sig_UpdateClkMode, so receivers learn the clock mode before the trigger change,
    // which can in turn change the sample rate.
    if (busTriggerLost && !triggerMenu->actions().isEmpty())
        on_TrigMenuClicked(triggerMenu->actions().first());
}

// Rebuilds the trigger menu from the device's protocols and finds the page's current type in it.
// It sends no signal, so a rebuild alone does not count as a choice.
void LaToolBar::BuildTriggerMenu()
{
    const ToolbarDeviceCaps caps = DeviceCaps();
    QString checkedName;
    const QList<TriggerMenuEntry> entries =
        TriggerMenuModel::Build(caps.shownProtocols, caps.enabledProtocols, trigType, &checkedName);
    triggerMenu->clear();
    bool offered = false;
    // Counts entries without separators, the same way as on_TrigMenuClicked, so trigIndex means
    // the same in both.
    int position = 0;
    for (const TriggerMenuEntry &entry : entries) {
        QAction *action = triggerMenu->addAction(entry.name);
        action->setCheckable(true);
        action->setData(entry.type);
        action->setChecked(entry.checked);
        action->setEnabled(entry.enabled);
        if (entry.checked) {
            trigIndex = position;
            offered = true;
        }
        ++position;
        if (entry.separatorAfter)
            triggerMenu->addSeparator();
    }
    const QSize hint = triggerMenu->sizeHint();
    // Makes the menu about one percent taller than its hint: a hint of 150 gives 151.5, cut to
    // 151.
    triggerMenu->resize(hint.width(), int(hint.height() * 30.3 / 30));
    // A type the menu does not offer (yet) is still the page's: its name
    // stays on the button.
    if (!offered) {
        // Only the index is reset. trigType is kept, so a later rebuild that offers the type can
        // check it again.
        trigIndex = 0;
        if (trigType != 0 && LaTriggerTypes::IsValid(trigType))
            checkedName = LaTriggerTypes::Text(trigType, "LaToolBar");
    }
    ui->bnTrigger->setText(tr("Trigger") + QLatin1Char('\n') + checkedName);
}

void LaToolBar::on_bnTrigger_clicked()
{
    // The last pixel row inside the button: at a height of 40 the menu opens at y = 39, directly
    // at the lower left corner.
    const QPoint corner = ui->bnTrigger->mapToGlobal(QPoint(0, ui->bnTrigger->height() - 1));
    triggerMenu->popup(corner);
}

// Makes the entry the page's trigger type. Separators are not counted: with entries A and B, a
// separator and then C, choosing C gives index 2.
void LaToolBar::on_TrigMenuClicked(QAction *entry)
{
    if (!entry || entry->isSeparator())
        return;
    const int type = entry->data().toInt();
    int position = 0;
    int index = -1;
    for (QAction *action : triggerMenu->actions()) {
        if (action->isSeparator())
            continue;
        action->setChecked(action == entry);
        if (action == entry)
            index = position;
        ++position;
    }
    if (index < 0)
        return;
    trigIndex = index;
    trigType = type;
    ui->bnTrigger->setText(tr("Trigger") + QLatin1Char('\n') + entry->text());
    // The entry is not used after this signal, since a receiver that rebuilds the trigger menu
    // would delete it.
    emit sig_TrigTypeSelected(type, channelMode);
    // The highest rate depends on the trigger type, so this must follow the assignment of
    // trigType. It may lower the rate and send sig_SampleRateChanged.
    BuildSampleRateMenu();
}

void LaToolBar::on_DeviceTypeChanged(int channels, int pods)
{
    maxChannels = channels;
    podCount = pods;
    UpdateThresholdCaption();
}

// Serves devices with exactly one pod; for other counts the slider is ignored. The voltage is
// stored in whole millivolts, so 1.5 V becomes 1500.
void LaToolBar::on_LAThresSliderCtrlMoved()
{
    if (podCount != 1)
        return;
    const double volts = ThresholdSliderValue(thresholdPopup);
    const int mv = int(volts * 1000);
    thresholdMV[0] = mv;
    emit sig_ThresholdChanged(mv);
    ui->bnLaThreshold->setText(
        QStringLiteral("%1\n%2 V").arg(tr("Threshold"), ToolbarCaptions::Volts(volts)));
}

// Hands the thresholds to the installed dialog runner and publishes the result if it is accepted.
// Without a runner the click does nothing.
void LaToolBar::on_bnLaThreshold_clicked()
{
    const ThresholdDialogRunner &runner = ThresholdRunner();
    if (!runner)
        return;
    // At least 1, because the channel count is divided by it below. With 16 channels and 2 pods
    // each group has 8 channels.
    const int pods = qMax(podCount, 1);
    QStringList names;
    for (const char *name : kGroupNames)
        names << QLatin1String(name);
    ThresholdDialogRequest request;
    request.groups = qMax(podCount, 4);
    request.channelsPerGroup = maxChannels / pods;
    request.groupNames = names;
    request.thresholds = thresholdMV;
    // Points into the same array, whose elements 0 to 3 are the first thresholds and 4 to 7 the
    // second. The loop below reads the results from that array, while schmitt is copied back
    // separately.
    request.secondThresholds = thresholdMV + 4;
    request.schmitt = schmitt;
    request.parent = this;
    if (!runner(request))
        return;
    schmitt = request.schmitt;
    // All eight values are sent, changed or not; numbers 4 to 7 carry the second thresholds.
    for (int group = 0; group < 8; ++group)
        emit sig_ThresholdChanged(thresholdMV[group], group);
    emit sig_UpdateSchmitt(schmitt);
    ui->bnLaThreshold->setText(tr("Threshold"));
    ui->bnLaThreshold->setIcon(QIcon(schmitt ? QStringLiteral(":/icon/res/RVO_Threshold_Schmitt.png")
                                             : QStringLiteral(":/icon/res/RVO_Threshold.png")));
}

// Creates the entries once but sets their texts on each call, so calling it again after a language
// change keeps the checked entry.
void LaToolBar::BuildZoomMenu()
{
    if (!zoomMenu) {
        zoomMenu = new QMenu(this);
        for (const ZoomEntry &z : kZoomEntries) {
            if (!z.text) {
                zoomMenu->addSeparator();
                continue;
            }
            QAction *entry = zoomMenu->addAction(QString());
            entry->setCheckable(true);
            entry->setData(z.data);
        }
        ui->tbZoomWnd->setMenu(zoomMenu);
        connect(zoomMenu, &QMenu::triggered, this, &LaToolBar::on_ZoomWndMenuSelected);
    }
    const QList<QAction *> entries = zoomMenu->actions();
    for (int i = 0; i < entries.size(); ++i) {
        // Index 1 is the separator and is skipped; index 2 is "1 Label".
        if (kZoomEntries[i].text)
            entries[i]->setText(tr(kZoomEntries[i].text));
    }
}

void LaToolBar::on_ZoomWndMenuSelected(QAction *entry)
{
    for (QAction *action : zoomMenu->actions())
        action->setChecked(action == entry);
    // Sends -1 for off, 0 for the selected labels, or a label count from 1 to 4.
    emit sig_UpdateZoomWnd(entry->data().toInt());
}

void LaToolBar::BuildPhaseMenu()
{
    phaseMenu = new QMenu(this);
    phaseMenu->addAction(tr("Reset Phase"));
    ui->pbPhaseDelay->setMenu(phaseMenu);
    connect(phaseMenu, &QMenu::triggered, this, &LaToolBar::on_PhaseDelayMenuClicked);
}

void LaToolBar::on_PhaseDelayMenuClicked(QAction *entry)
{
    // value(0) gives null for an empty list, where first() would not be allowed.
    if (phaseMenu->actions().value(0) != entry)
        return;
    ui->pbPhaseDelay->setText(ToolbarCaptions::PhaseDelay(0));
    emit sigResetDsoPhase();
}

// On PA pages the menu is never created here, which is why UpdateQuickSetEnables checks for null.
void LaToolBar::BuildQuickSetMenu()
{
    if (isPaPage)
        return;
    if (!quickSetMenu) {
        quickSetMenu = new QMenu(this);
        ui->bnQuickEnv->setMenu(quickSetMenu);
        connect(quickSetMenu, &QMenu::triggered, this, &LaToolBar::on_QuickSetSelected);
    }
    quickSetMenu->clear();
    const ToolbarDeviceCaps caps = DeviceCaps();
    AddQuickSetItems(quickSetMenu, QuickSetMenuModel::Build(caps.productLine, caps.decoderNames));
}

void LaToolBar::UpdateQuickSetEnables()
{
    if (!quickSetMenu)
        return;
    const ToolbarDeviceCaps caps = DeviceCaps();
    // Product lines that offer decoders keep their entries as built; the others are checked
    // against the device's capabilities and protocols.
    if (QuickSetMenuModel::OffersDecoders(caps.productLine))
        return;
    for (QAction *entry : AllEntries(quickSetMenu))
        entry->setEnabled(QuickSetMenuModel::IsEntryEnabled(entry->data().toInt(), caps.capabilities,
                                                            caps.enabledProtocols));
}

void LaToolBar::on_QuickSetSelected(QAction *entry)
{
    // Headings carry no data and choose nothing.
    if (!entry || !entry->data().isValid())
        return;
    const int data = entry->data().toInt();
    if (data & QuickSetMenuModel::kDecoderBit)
        emit sig_QuickEnvSelectLA(entry->text());
    else
        emit sig_QuickEnvSelectDAZ(data & 0xFF, (data >> 16) & 0xFF);
}

void LaToolBar::onbnLanguageMenu_clicked(QAction *entry)
{
    const int index = languageMenu->actions().indexOf(entry);
    if (index < 0 || index > 2)
        return;
    QString code = QLatin1String(kLanguageCodes[index]);
    emit sig_bnCh2Language(code);
}

// Brings the menus in line with a newly reported device. The same value again is ignored unless
// force is set.
void LaToolBar::RefreshForDevice(int deviceValue, bool force)
{
    if (deviceValue == lastDeviceId && !force)
        return;
    UpdateQuickSetEnables();
    BuildTriggerMenu();
    const qint64 memory = DeviceCaps().deviceMemorySize;
    // Stored before the rate menu is rebuilt, because that can send sig_SampleRateChanged; an
    // unforced call from a receiver with the same value then returns at once.
    lastDeviceId = deviceValue;
    if (memory <= 0)
        BuildSampleRateMenu();
}
