// The protocol-analyzer controls of the page toolbar: the search box over the
// packet table, the side-panel toggles, the run-mode caption and the
// waveform display choice. The PA page searches, shows the panels and draws.

#include "page/core/PaWaveformDisplay.h"
#include "page/ui/LaToolBar.h"
#include "page/ui/LaToolBarForm.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QTabWidget>
#include <QToolButton>

namespace {
const char kFocusStyle[] =
    "QLineEdit { background: rgb(0, 255, 255); selection-background-color: rgb(233, 99, 0); }";

// The busy pictures and their frame are shared by every toolbar of the
// process, so that all search boxes turn together.
int &searchFrame()
{
    static int frame = 0;
    return frame;
}

// The frame indexes the array unchecked, so it must lie in 0 to 3; AdvanceSearchAnimation keeps it
// there with its modulo.
const QPixmap &searchPicture(int frame)
{
    // Built on the first call, not at static initialisation, because a QPixmap needs the GUI
    // application to exist.
    static const QPixmap pictures[4] = {
        QPixmap(QStringLiteral(":/image/res/RVO_SearchTxt_0.png")),
        QPixmap(QStringLiteral(":/image/res/RVO_SearchTxt_1.png")),
        QPixmap(QStringLiteral(":/image/res/RVO_SearchTxt_2.png")),
        QPixmap(QStringLiteral(":/image/res/RVO_SearchTxt_3.png")),
    };
    return pictures[frame];
}

QString RunModeCaption(int mode)
{
    switch (mode) {
    case 1:
        return LaToolBar::tr(" Protocol Logger ");
    case 2:
        return LaToolBar::tr(" Protocol Monitor ");
    // Mode 0 and every unlisted value get the analyzer caption, so no mode leaves the button
    // blank.
    default:
        return LaToolBar::tr(" Protocol Analyzer ");
    }
}
} // namespace

// Only watches the search box: the result comes from the base class, so the box still receives the
// key or focus event after the work done here.
bool LaToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->bnPaSearchEdit) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                ui->bnPaSearchEdit->clear();
            break;
        case QEvent::FocusIn:
            ui->bnPaSearchEdit->setStyleSheet(QLatin1String(kFocusStyle));
            break;
        case QEvent::FocusOut:
            // An empty sheet drops the box's own style, so it takes its inherited look again.
            ui->bnPaSearchEdit->setStyleSheet(QString());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LaToolBar::on_bnPaSearchEdit_textChanged(const QString &text)
{
    // The signal below goes out for empty text too, so the receiver learns that the search has
    // ended.
    if (text.isEmpty())
        ui->bnPaSearchStatus->clear();
    emit sig_bnSearchChange(text, ui->bnPaSearchStatus, ui->bnPaSearchSelect->currentIndex());
}

void LaToolBar::on_bnPaSearchSelect_currentIndexChanged(int index)
{
    // The box is read afresh because this signal brings only the index. Without text there is
    // nothing to search in the new field, so just the status goes.
    const QString text = ui->bnPaSearchEdit->text();
    if (text.isEmpty()) {
        ui->bnPaSearchStatus->clear();
        return;
    }
    // Index -1 means that the combo box has no current entry, as after the clear() in
    // AddSearchField.
    if (index != -1)
        emit sig_bnSearchChange(text, ui->bnPaSearchStatus, index);
}

void LaToolBar::on_bnPaSearchUp_clicked()
{
    emit sig_bnSearchNext(false);
}

void LaToolBar::on_bnPaSearchDown_clicked()
{
    emit sig_bnSearchNext(true);
}

void LaToolBar::on_bnPaShowLatest_clicked()
{
    emit sig_bnShowLatest_clicked();
}

void LaToolBar::on_bnPaSaveCSV_clicked()
{
    emit sig_bnSaveCSV_clicked();
}

void LaToolBar::on_bnPaShowSearchResult_clicked(bool checked)
{
    emit sig_bnShowSearchResult_clicked(checked);
}

void LaToolBar::on_bnPaShowNavigator_clicked(bool checked)
{
    emit sig_bnShowNavigator_clicked(checked);
}

void LaToolBar::on_bnPaShowHiteItems_clicked(bool checked)
{
    emit sig_bnShowHiteItems_clicked(checked);
}

void LaToolBar::on_bnPaShowDetail_clicked(bool checked)
{
    emit sig_bnShowDetail_clicked(checked);
}

void LaToolBar::on_setSearchFocus()
{
    ui->bnPaSearchEdit->setFocus(Qt::OtherFocusReason);
}

// An empty name is the reset: it empties the field list and the text and disables the search
// controls. Any other name appends one field and enables them, so a caller refilling the list
// passes the empty name first.
void LaToolBar::AddSearchField(const QString &name)
{
    if (name.isEmpty()) {
        // Clearing the list first reports index -1 while the old text may still stand; the index
        // handler drops that value, so no search starts for a field that is gone.
        ui->bnPaSearchSelect->clear();
        ui->bnPaSearchEdit->clear();
    } else {
        ui->bnPaSearchSelect->addItem(name);
    }
    const bool on = !name.isEmpty();
    ui->bnPaSearchSelect->setEnabled(on);
    ui->bnPaSearchEdit->setEnabled(on);
    ui->bnPaSearchUp->setEnabled(on);
    ui->bnPaSearchDown->setEnabled(on);
}

void LaToolBar::ClearSearchText()
{
    ui->bnPaSearchEdit->clear();
}

// Both setters notify only on a real change. With field 0 current, a new text "ACK" and field 2
// give two searches: "ACK" in field 0, then "ACK" in field 2.
void LaToolBar::SetSearchState(const QString &text, int field)
{
    ui->bnPaSearchEdit->setText(text);
    ui->bnPaSearchSelect->setCurrentIndex(field);
}

QString LaToolBar::GetSearchText() const
{
    return ui->bnPaSearchEdit->text();
}

void LaToolBar::AdvanceSearchAnimation()
{
    int &frame = searchFrame();
    ui->bnPaSearchLabel->setPixmap(searchPicture(frame));
    // Runs 0, 1, 2, 3 and back to 0; the picture is set before the step, so the first call shows
    // picture 0.
    frame = (frame + 1) % 4;
}

void LaToolBar::SetSaveCsvEnabled(bool on)
{
    // During a capture the call is dropped and not remembered: the button keeps the state it had.
    if (!captureRunning)
        ui->bnPaSaveCSV->setEnabled(on);
}

void LaToolBar::HidePaViewButtons()
{
    // The casts give the braced list one element type, which the loop needs to deduce it from
    // different widget classes.
    for (QWidget *w :
         {static_cast<QWidget *>(ui->bnPaShowSearchResult), static_cast<QWidget *>(ui->bnPaShowDetail),
          static_cast<QWidget *>(ui->bnPaShowNavigator), static_cast<QWidget *>(ui->bnPaShowHiteItems),
          static_cast<QWidget *>(ui->line_17)})
        w->hide();
}

void LaToolBar::SetPaRunModeText(int mode)
{
    // Lifts any width limits set before, so the layout can fit the button to the longer captions.
    ui->bnPaMemory->setMinimumWidth(0);
    ui->bnPaMemory->setMaximumWidth(QWIDGETSIZE_MAX);
    ui->bnPaMemory->setText(RunModeCaption(mode));
}

// Stores the mode before it emits, and emits even when the mode is unchanged. Mode 0 is the hidden
// waveform: it takes the other icon and disables tbTag. The menu's check marks are left to the
// callers.
void LaToolBar::SetWaveformDisplayMode(int mode, bool labelChange, bool refreshDecode)
{
    waveformMode = mode;
    ui->bnPaWaveform->setText(PaWaveformDisplay::Text(firmwareClass, mode));
    ui->bnPaWaveform->setIcon(QIcon(mode != 0 ? QStringLiteral(":/icon/res/RVO_ProtocolWaveform.png")
                                              : QStringLiteral(":/icon/res/RVO_ProtocolWaveformHide.png")));
    ui->tbTag->setEnabled(mode != 0);
    emit sig_bnIncludeWavefrom(mode, labelChange, refreshDecode);
}

void LaToolBar::BuildWaveformMenu()
{
    // Without waveform support the button loses its menu and the mode falls to 0, with no signal
    // from here.
    if (firmwareClass == PaWaveformDisplay::kNoSupportClass) {
        ui->bnPaWaveform->setMenu(nullptr);
        waveformMode = 0;
        return;
    }
    // Created once and refilled later, so triggered is connected a single time.
    if (!waveformMenu) {
        waveformMenu = new QMenu(this);
        connect(waveformMenu, &QMenu::triggered, this, &LaToolBar::onbnWFTMenu_clicked);
    }
    waveformMenu->clear();
    for (const QString &text : PaWaveformDisplay::Texts(firmwareClass))
        waveformMenu->addAction(text)->setCheckable(true);
    ui->bnPaWaveform->setMenu(waveformMenu);
    // The row number is the mode. value() yields null for a mode beyond the last row, and then no
    // entry is checked.
    if (QAction *current = waveformMenu->actions().value(waveformMode))
        current->setChecked(true);
}

void LaToolBar::onbnWFTMenu_clicked(QAction *entry)
{
    const QList<QAction *> entries = waveformMenu->actions();
    const int chosen = entries.indexOf(entry);
    // Qt toggles a checkable entry when it is clicked, so choosing the current row would uncheck
    // it; this loop leaves exactly the clicked entry checked.
    for (QAction *action : entries)
        action->setChecked(action == entry);
    if (chosen < 0)
        return;
    PaWaveformDisplay::Change change{};
    if (PaWaveformDisplay::ChangeForChoice(chosen, entries.size(), waveformMode, lastWaveformMode,
                                           waveformRefreshPending, &change)) {
        // The pending refresh is used up before the signal goes out, so it is not asked for twice.
        if (change.fullRefresh)
            waveformRefreshPending = false;
        SetWaveformDisplayMode(change.mode, change.labelChange, change.refreshDecode);
    }
    // Set after ChangeForChoice has read the previous value. Row 0 is not recorded: after choosing
    // 2 and then 0, lastWaveformMode is still 2 at the next choice.
    if (chosen != 0)
        lastWaveformMode = chosen;
}

void LaToolBar::SetFirmwareId(int cls)
{
    // The order matters: the button text and the menu both read firmwareClass, and the menu checks
    // the row of the mode set in between.
    firmwareClass = cls;
    SetWaveformDisplayMode(PaWaveformDisplay::ModeForFirmwareClass(cls, waveformMode), true, false);
    BuildWaveformMenu();
}
