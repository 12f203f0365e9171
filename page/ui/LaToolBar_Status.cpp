// The capture information and status displays of the page toolbar (trigger,
// rate, thresholds, clock mode, record length, filters, oscilloscope, zoom
// window) and the cursor menus of its Cursor tab. The displays only mirror
// settings already in force: nothing here emits a setting.

#include "page/core/CaptureTriggerFields.h"
#include "page/core/ClockModeTable.h"
#include "page/core/CursorMenuRules.h"
#include "page/core/SampleRateTable.h"
#include "page/core/ToolbarCaptions.h"
#include "page/ui/LaToolBar.h"
#include "page/ui/LaToolBarForm.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <cstring>

namespace {
const char kSchmittIcon[] = ":/icon/res/RVO_Threshold_Schmitt.png";
const char kThresholdIcon[] = ":/icon/res/RVO_Threshold.png";
} // namespace

// Takes over the settings of a capture field by field; a value that is absent or not recognised
// leaves the stored one as it was.
void LaToolBar::on_LaCaptureInfoUpdate(LPTRIG trig, quint32, quint32 *thresholds, qint32 clockMode,
                                       qint32 mode, bool schmittOn)
{
    const CaptureTriggerFields fields = CaptureTriggerFields::Read(trig);
    // A negative type means that the trigger block gave none.
    if (fields.triggerType >= 0)
        trigType = fields.triggerType;
    BuildTriggerMenu();
    channelMode = mode;
    if (fields.ShowsRate()) {
        const qint64 rate = qint64(fields.sampleRate);
        ui->bnSampleRate->setText(SampleRateTable::RateText(rate, 2) + QLatin1Char(' ') +
                                  SampleRateTable::PeriodText(rate));
        // A rate missing from the table is still shown as text, but sampleRateIndex keeps its last
        // valid row.
        const int index = SampleRateTable::IndexOf(rate);
        if (index != -1)
            sampleRateIndex = index;
    }
    schmitt = schmittOn;
    ui->bnLaThreshold->setIcon(QIcon(QLatin1String(schmitt ? kSchmittIcon : kThresholdIcon)));
    // Copies the whole of thresholdMV, so a non-null pointer must lead to at least that many
    // bytes.
    if (thresholds)
        std::memcpy(thresholdMV, thresholds, sizeof(thresholdMV));
    ui->bnLaThreshold->setText(tr("Threshold"));
    // An invalid clock mode shows the caption of mode 0, while the loop below, which compares the
    // raw value, checks no row.
    ui->pbExtClkMode->setText(ClockModeTable::ButtonText(ClockModeTable::IsValid(clockMode) ? clockMode : 0));
    if (clockModeMenu) {
        const QList<QAction *> modes = clockModeMenu->actions();
        for (int i = 0; i < modes.size(); ++i) {
            // The row number is the clock mode. setChecked raises no triggered signal, so
            // mirroring the mode does not act like a user's choice.
            modes[i]->setChecked(i == clockMode);
            modes[i]->setEnabled(ClockModeTable::IsAllowedAtRate(i, fields.sampleRate));
        }
    }
    ui->pbExtClkMode->setIcon(QIcon(ClockModeTable::IconPath(clockMode)));
    UpdateQuickSetEnables();
    BuildTriggerMenu();
}

void LaToolBar::on_LaRecLengthUpdate(int mib)
{
    memoryMB = mib;
    // The caption also depends on channelMode, as the last on_LaCaptureInfoUpdate left it.
    ui->bnLaMemory->setText(ToolbarCaptions::MemoryWithChannels(mib, channelMode));
    ui->bnLaMemory->adjustSize();
}

void LaToolBar::on_UpdateGlitchFilter(const QString &text, bool off)
{
    ui->bnGlitchFilter->setText(ToolbarCaptions::GlitchFilter(text, off));
}

void LaToolBar::onSWFilterDisplayUpdate(const QString &text)
{
    ui->bnSWGlitchFilter->setIcon(QIcon(QStringLiteral(":/icon/res/KDN/KDN_GlitchFilter.png")));
    ui->bnSWGlitchFilter->setText(ToolbarCaptions::SoftwareFilter(text));
}

// An empty serial shows plain "Demo". A serial with channels counts as connected and brings the
// capture tab to the front. A serial with 0 channels is a demo unit: "123" gives "Demo(123)", and
// one of blanks only gives "Demo".
void LaToolBar::on_DsoDataUpdate(const QString &serial, int channels)
{
    if (serial.isEmpty()) {
        ui->pbConnectDSO->setChecked(false);
        ui->lbDSO_SN->setText(tr("Demo"));
    } else if (channels != 0) {
        ui->tabWidget->setCurrentWidget(ui->tbLACapture);
        ui->pbConnectDSO->setChecked(true);
        ui->lbDSO_SN->setText(serial);
    } else {
        ui->pbConnectDSO->setChecked(false);
        QString text = tr("Demo");
        if (!serial.trimmed().isEmpty())
            text += QLatin1Char('(') + serial + QLatin1Char(')');
        ui->lbDSO_SN->setText(text);
    }
}

void LaToolBar::on_DsoStackInfoUpdate(qint64 delayPs)
{
    ui->pbPhaseDelay->setText(ToolbarCaptions::PhaseDelay(delayPs));
}

void LaToolBar::on_UpdateZoomWnd(int choice)
{
    // An update may come before the menu is built; it is then ignored.
    if (!zoomMenu)
        return;
    for (QAction *entry : zoomMenu->actions()) {
        // Exactly the entries whose data equals the choice are checked; a choice that matches none
        // unchecks them all.
        if (!entry->isSeparator())
            entry->setChecked(entry->data().toInt() == choice);
    }
}

void LaToolBar::on_CursorUpdate(LPCURSOR_INFO info)
{
    if (!info)
        return;
    // A private copy, so the menus can be refreshed later without the caller's structure.
    // UpdateMoveToCursors reads it too.
    std::memcpy(&cursorInfo, info, sizeof(cursorInfo));
    delCursorMenu->clear();
    // Must stay the first entry: the click handler knows it by its position, not by its translated
    // text.
    delCursorMenu->addAction(tr("Delete All"));
    // The click handler gets the cursor back from the entry's text, so this wording and
    // CursorOfEntryText have to agree.
    for (int cursor : CursorMenuRules::DeletableCursors(cursorInfo))
        delCursorMenu->addAction(QStringLiteral("Cursor ") + CursorMenuRules::Letter(cursor));
    // "Delete All" is always there, so one deletable cursor makes two entries and enables the
    // button; none leaves one and disables it.
    ui->bnDelCursor->setEnabled(delCursorMenu->actions().size() > 1);
    ui->bnAddCursor->setEnabled(CursorMenuRules::CanAddCursor(cursorInfo));
    UpdateMoveToCursors();
}

void LaToolBar::onbnDelCursorMenu_clicked(QAction *entry)
{
    const QList<QAction *> entries = delCursorMenu->actions();
    if (entries.isEmpty() || !entry)
        return;
    if (entry == entries.first()) {
        // Deleting all sends one signal per cursor, so the receiver needs no separate command for
        // it.
        for (int cursor : CursorMenuRules::DeleteAllCursors())
            emit sigDelCursor_clicked(cursor);
        return;
    }
    // Only letters reach the display: its cursor table has 26 entries.
    const int cursor = CursorMenuRules::CursorOfEntryText(entry->text());
    if (cursor >= 0)
        emit sigDelCursor_clicked(cursor);
}

void LaToolBar::BuildMoveToMenu()
{
    moveToMenu->clear();
    // An empty text stands for a separator. The data set on the other entries is what
    // UpdateMoveToCursors uses to tell cursors from fixed targets.
    for (const CursorMenuRules::MoveToEntry &entry : CursorMenuRules::MoveToEntries(isPaPage)) {
        if (entry.text.isEmpty())
            moveToMenu->addSeparator();
        else
            moveToMenu->addAction(entry.text)->setData(entry.data);
    }
    // New entries start visible, so those of unset cursors must be hidden again after each
    // rebuild.
    UpdateMoveToCursors();
}

void LaToolBar::UpdateMoveToCursors()
{
    for (QAction *entry : moveToMenu->actions()) {
        // Data of kMoveToCursorBase + 1 gives cursor 1, shown only while fCursorValid[1] is set.
        // Other targets fall outside the range, which also guards the array index, and stay
        // visible.
        const int cursor = entry->data().toInt() - CursorMenuRules::kMoveToCursorBase;
        if (!entry->isSeparator() && cursor >= 0 && cursor < CURSOR_INFO::CursorCount)
            entry->setVisible(cursorInfo.fCursorValid[cursor] != 0);
    }
}
