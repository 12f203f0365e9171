// WaveformArea: the add menu, the right-button menu of the label column
// and its "Zoom Area" form for the view, the time/div menu, and the label
// merge and decompose they lead to.

#include "waveform/ui/WaveformArea.h"

#include "waveform/core/DecodeRowSource.h"
#include "waveform/core/DecoderCatalog.h"
#include "waveform/core/LabelSlotFiles.h"
#include "waveform/core/TimeDivTable.h"
#include "waveform/core/WaveformAreaHost.h"
#include "waveform/ui/ChannelLabel.h"
#include "waveform/ui/WaveformAreaMenuData.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The context menus are built from tables whose rows name the state bits they need and the number
// that onRBtnMenuClicked switches on. ContextMenuState collects those bits afresh whenever
// ShowContextMenu fills the menu. The add menu works differently: onAddMenuSelected tells its
// entries apart by the type and value of the action's data. Both end in the label methods of the
// area, and merging and decomposing combine a model step with onAddLabel, onDelLabel and a new
// selection. The zoom entry and the time/div menu work on the time axis and need a page with a
// known sample rate.
enum MenuBits
{
    AnySelected = 0x01,
    BusSelected = 0x02,
    SeveralSelected = 0x04,
    DecodersExist = 0x08,
    LabelsExist = 0x10,
};

// One menu row. All bits of required must be set for the entry to be enabled, so 0 means that it
// can be chosen at any time; id ends up as the action's data.
struct ContextMenuEntry
{
    int required;
    int id; // -1: separator
    const char *text;
    const char *icon;
};

// The ids have to match the cases of onRBtnMenuClicked, while the order of the rows is just the
// order on screen. The texts are marked for translation here and translated by tr() when the menu
// is filled.
const ContextMenuEntry LabelMenu[] = {
    {0, 0, QT_TRANSLATE_NOOP("WaveformArea", "Add Label"), ":/icon/res/RVO_AddLabel.png"},
    {0, 1, QT_TRANSLATE_NOOP("WaveformArea", "Add Parallel Bus"), nullptr},
    {DecodersExist, 2, QT_TRANSLATE_NOOP("WaveformArea", "Add Protocol Decode"), nullptr},
    {0, 3, QT_TRANSLATE_NOOP("WaveformArea", "Add All Labels"), nullptr},
    {0, -1, nullptr, nullptr},
    {AnySelected, 4, QT_TRANSLATE_NOOP("WaveformArea", "Delete Label"), ":/icon/res/RVO_DelLabel.png"},
    {LabelsExist, 5, QT_TRANSLATE_NOOP("WaveformArea", "Delete All Labels"), nullptr},
    {0, -1, nullptr, nullptr},
    {SeveralSelected, 6, QT_TRANSLATE_NOOP("WaveformArea", "Combine Selected Labels"),
     "://Cursor//res//Cursor//Cur_Combine.png"},
    {BusSelected, 7, QT_TRANSLATE_NOOP("WaveformArea", "Decompose Selected Label"), nullptr},
};
// ShowContextMenu uses a fixed count of 1 for this table, so a row added here needs a change there
// too.
const ContextMenuEntry ViewMenu[] = {
    {0, 8, QT_TRANSLATE_NOOP("WaveformArea", "Zoom Area"), ":/icon/res/ZoomIn.png"},
};

} // namespace

// Returns the sample period in picoseconds, rounded down: 200 MHz gives 5000 and 300 MHz gives
// 3333. 0 stands for no page or no usable rate, and hasPage lets the caller tell the two apart.
quint64 WaveformArea::PageSamplePeriod(bool *hasPage) const
{
    WaveformAreaHost *page = m_host;
    if (hasPage)
        *hasPage = page != nullptr;
    if (!page)
        return 0;
    const qint64 rate = page->GetSampleRate();
    return rate > 0 ? quint64(1000000000000LL / rate) : 0;
}

// Works out the state that the menu rows are tested against. Two selected labels, one of them a
// bus, give 0x01, 0x02, 0x04 and 0x10, together 0x17; a catalog with decoders adds 0x08.
int WaveformArea::ContextMenuState() const
{
    const WaveformLabels &labels = m_model.labels;
    int bits = 0;
    int selected = 0;
    for (int i = 0; i < labels.Count(); ++i) {
        if (!labels.IsSelected(i))
            continue;
        ++selected;
        if (labels.Label(i).iLabelType == LABEL_BUS)
            bits |= BusSelected;
    }
    if (selected > 0)
        bits |= AnySelected;
    if (selected > 1)
        bits |= SeveralSelected;
    if (labels.Catalog() && !labels.Catalog()->DisplayNames().isEmpty())
        bits |= DecodersExist;
    if (labels.Count() > 0)
        bits |= LabelsExist;
    return bits;
}

void WaveformArea::ShowContextMenu(QPoint at, int kind)
{
    if (IsPAPage())
        return;
    // The menu is created and connected once and refilled later; connecting on every call would
    // run the handler several times for one click.
    if (!m_contextMenu) {
        m_contextMenu = new QMenu(this);
        m_contextMenu->setFont(m_areaFont);
        connect(m_contextMenu, &QMenu::triggered, this, &WaveformArea::onRBtnMenuClicked);
    }
    m_contextMenu->clear();
    const int bits = ContextMenuState();
    const ContextMenuEntry *rows = kind == 0 ? LabelMenu : ViewMenu;
    const int count = kind == 0 ? int(sizeof LabelMenu / sizeof *LabelMenu) : 1;
    for (int r = 0; r < count; ++r) {
        const ContextMenuEntry &e = rows[r];
        if (e.id < 0) {
            m_contextMenu->addSeparator();
            continue;
        }
        // All required bits must be present, not just one of them.
        const bool enabled = (bits & e.required) == e.required;
        const QIcon icon = e.icon ? QIcon(QString::fromLatin1(e.icon)) : QIcon();
        const QString text = tr(e.text);
        // The protocol row becomes a submenu. Its actions share one id, and the handler takes the
        // protocol from the action's text. Without a catalog the submenu stays empty and disabled.
        if (e.required & DecodersExist) {
            QMenu *sub = m_contextMenu->addMenu(icon, text);
            sub->setEnabled(enabled);
            if (m_model.labels.Catalog()) {
                for (const QString &name : m_model.labels.Catalog()->DisplayNames())
                    sub->addAction(name)->setData(e.id);
            }
            continue;
        }
        QAction *action = m_contextMenu->addAction(icon, text);
        action->setData(e.id);
        action->setEnabled(enabled);
    }
    // popup returns at once; the choice arrives later through the triggered signal, which also
    // covers the actions of the submenu.
    if (!m_contextMenu->actions().isEmpty())
        m_contextMenu->popup(mapToGlobal(at));
}

void WaveformArea::onRBtnMenuClicked(QAction *pAction)
{
    if (!pAction)
        return;
    WaveformLabels &labels = m_model.labels;
    switch (pAction->data().toInt()) {
    case 0:
        onAddDefaultLabel(true);
        break;
    case 1:
        onAddDefaultParallelBus(true);
        break;
    case 2:
        onAddDefaultProtocol(pAction->text());
        break;
    case 3: {
        const int channels = labels.DeviceChannelCount();
        for (int i = 0; i < channels; ++i) {
            // The batch flag is off for the last channel alone, so the view scrolls once at the
            // end: with 4 channels, labels 0 to 2 are added in the batch and label 3 outside it.
            labels.batch = i < channels - 1;
            onAddDefaultLabel(false);
        }
        labels.batch = false;
        break;
    }
    case 4:
        onDeleteBnClicked();
        break;
    case 5: {
        const int count = labels.Count();
        // With fewer than two labels there is nothing to confirm, and onDeleteBnClicked handles
        // both one label and none.
        if (count < 2) {
            onDeleteBnClicked();
            break;
        }
        if (AskDeleteAllLabels()) {
            // The count was taken before the loop, as it shrinks with each deletion; index 0 is
            // then whichever label is now first.
            for (int i = 0; i < count; ++i)
                onDelLabel(0, false);
        }
        break;
    }
    case 6: {
        const QVector<int> selected = GetSelectedLabelIndexes();
        // The first selected label is the target into which the others are merged.
        if (!selected.isEmpty())
            MergeLabels(selected.first());
        break;
    }
    case 7: {
        const QVector<int> selected = GetSelectedLabelIndexes();
        // The list is taken up front because DecomposeLabel changes the selection. Going backwards
        // keeps the earlier rows in place: with buses at 1 and 4, splitting 4 first does not move
        // 1.
        for (int k = selected.size() - 1; k >= 0; --k) {
            if (labels.Label(selected[k]).iLabelType == LABEL_BUS)
                DecomposeLabel(selected[k]);
        }
        break;
    }
    case 8:
        ZoomToRange(XToTimeStamp(measurement.pressPoint.x()), XToTimeStamp(measurement.currentPoint.x()));
        break;
    default:
        break;
    }
}

void WaveformArea::onAddMenuSelected(QAction *pAction)
{
    if (!pAction)
        return;
    const QVariant data = pAction->data();
    // Strings are handled before numbers, since a protocol name made of digits would also convert
    // to an integer.
    if (data.type() == QVariant::String) {
        onAddDefaultProtocol(data.toString());
        return;
    }
    bool isInt = false;
    const int n = data.toInt(&isInt);
    if (!isInt)
        return;
    switch (n) {
    case WaveformAreaMenuData::ImportCsv:
        m_csvRowIndex = 0;
        m_csvRows.clear();
        onLableBtnImportFromCSVClicked();
        break;
    case WaveformAreaMenuData::SaveSlot:
        LabelSaveRecallDialog(0);
        break;
    case WaveformAreaMenuData::RecallSlot:
        RecallLabelSlot(pAction->text());
        break;
    case WaveformAreaMenuData::DeleteSlot: {
        LabelSlotFiles files(LabelSlotFiles::DefaultFolder());
        if (!files.RemoveLabelSlot(pAction->text()))
            ReportSlotError(files.ErrorString());
        onUpdateLabelSaveRecallList();
        break;
    }
    case WaveformAreaMenuData::ClearSlots:
        LabelSaveRecallDialog(2);
        break;
    case WaveformAreaMenuData::AddParallelBus:
        onAddDefaultParallelBus(true);
        break;
    default:
        // A number that is none of the commands above is the count of labels to add, held to
        // MaxLabels; zero or less adds none.
        for (int k = 1; k <= n && k <= MaxLabels; ++k) {
            m_model.labels.batch = n - k > 1;
            onAddDefaultLabel(true);
        }
        m_model.labels.batch = false;
        break;
    }
}

void WaveformArea::BuildTimeDivMenu()
{
    bool hasPage = false;
    const quint64 p = PageSamplePeriod(&hasPage);
    // Without a page or a sample rate the menu keeps its present entries.
    if (!hasPage || p == 0)
        return;
    m_timeDivMenu->clear();
    // A negative index means that the limit has not been worked out yet, and the list below
    // depends on it.
    if (m_model.axis.highestTimeDivIndex < 0)
        HighestTimeDivIndex();
    // The data holds the index into the time/div table, so the formatted text is for display
    // alone.
    for (const int i : WaveformTimeAxis::TimeDivMenuIndexes(m_model.axis.highestTimeDivIndex, p))
        m_timeDivMenu->addAction(FormatTimeValue(TimeDivTable::Entry(i), true) + QStringLiteral("s"))
            ->setData(i);
}

void WaveformArea::ZoomToRange(quint64 t1, quint64 t2)
{
    // The box is hidden and the timer stopped even if the zoom is then refused; the range signal
    // is sent only after the axis has accepted the new range.
    measurement.boxShown = false;
    m_newtonTimer.stop();
    bool hasPage = false;
    const quint64 p = PageSamplePeriod(&hasPage);
    if (!hasPage || !m_model.axis.ZoomToRange(t1, t2, p))
        return;
    update();
    emit sig_DisplayRangeChange();
}

// The model merges the records and reports which labels have become surplus; deleting them is left
// to this method, so that their widgets and decoders go as well.
void WaveformArea::MergeLabels(int target)
{
    QVector<int> removed;
    switch (m_model.labels.MergeLabels(target, removed)) {
    case WaveformLabels::MergeResult::Nothing:
        return;
    case WaveformLabels::MergeResult::Refused:
        QMessageBox::warning(this, tr("Label Merge"), tr("Can't merge Decode or DSO channels"));
        return;
    case WaveformLabels::MergeResult::Merged:
        break;
    }
    for (int k = removed.size() - 1; k >= 0; --k)
        onDelLabel(removed[k], false);
    // The deletions moved the target down by the labels removed above it.
    int newTarget = target;
    // The comparison uses the old target, as the removed indexes are old ones too. With target 4
    // and 1, 2 and 6 removed, two labels above it are gone and the new target is 2.
    for (int i : removed) {
        if (i < target)
            --newTarget;
    }
    m_model.labels.SelectOnly(newTarget);
    // Run again after the deletions, because the new selection has to reach the row widgets.
    SyncRowWidgets();
    LayoutLabelWidgets();
}

// Replaces a bus by single labels at the same place. The new labels are appended, the bus is
// deleted, and the tail is selected and moved. With 5 labels and a bus of 3 channels at row 1, the
// count goes to 8 and then 7, and rows 4 to 6 move to row 1.
void WaveformArea::DecomposeLabel(int row)
{
    QVector<CHINFO> records;
    // Kept for the whole method, so the channel data lives as long as the records that are added
    // below.
    QVector<qint32> channels;
    switch (m_model.labels.DecomposeRecords(row, records, channels)) {
    case WaveformLabels::DecomposeResult::NotBus:
        QMessageBox::warning(this, tr("Label Decompose"),
                             tr("Can't decompose Channel, Protocol or DSO labels"));
        return;
    case WaveformLabels::DecomposeResult::TooManyLabels:
        QMessageBox::warning(this, tr("Label Decompose"), tr("Exceeded maximum Label count!"));
        return;
    case WaveformLabels::DecomposeResult::Done:
        break;
    }
    WaveformLabels &labels = m_model.labels;
    labels.batch = true;
    for (CHINFO &r : records)
        onAddLabel(&r, false);
    // Deleted after the additions: they go to the end, so row still names the bus.
    onDelLabel(row, false);
    const int count = labels.Count();
    // MoveSelectedLabels moves whatever is selected, so an older selection must not remain.
    labels.DeselectAll();
    for (int i = count - records.size(); i < count; ++i)
        labels.SetSelected(i, true);
    labels.batch = true;
    MoveSelectedLabels(row);
    labels.batch = false;
    UpdateChannelMask();
    LayoutLabelWidgets();
}

QStringList WaveformArea::GetDecodeLabelList() const
{
    QStringList titles;
    const WaveformLabels &labels = m_model.labels;
    for (int i = 0; i < labels.Count(); ++i) {
        const CHINFO &l = labels.Label(i);
        // A decode label without an attached decoder has no report to list. The titles are the
        // same ones that onDelLabel sends when a report is to be dropped.
        if (l.iLabelType == LABEL_DECODE && labels.Decoder(i))
            titles << labels.ReportTitle(i);
    }
    return titles;
}
