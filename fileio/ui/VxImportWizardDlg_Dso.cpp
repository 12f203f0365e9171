// The import wizard's oscilloscope page: its sources, their settings, the
// channel table, the preview and Process.
#include "fileio/ui/VxImportWizardDlg.h"

#include "app/kit/MessageHelpers.h"
#include "fileio/core/DsoSourceConversion.h"
#include "fileio/core/DsoTextImport.h"
#include "fileio/ui/VxImportWizardForm.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>

#include <cstdlib>
#include <limits>

namespace import_wizard_dso {

// The position is the unit number kept in m_dsoRateUnit and passed to DsoTextImport, so 0 stands
// for GHz and 3 for Hz. Reordering the texts would put the wrong unit on the button.
const char *const kDsoRateUnits[4] = {"GHz", "MHz", "KHz", "Hz"};
const QColor kDataColumnColour(128, 255, 0);

// The clamp keeps the array access in range: -1 gives "GHz" and 7 gives "Hz".
QString DsoRateUnitText(int unit)
{
    return QString::fromLatin1(kDsoRateUnits[qBound(0, unit, 3)]);
}

// The leading integer of a field's text; 0 without one.
qint64 FieldInteger(const QLineEdit *edit)
{
    // strtoll stops at the first character that is no digit, so "12abc" gives 12 and "-3" stays
    // negative. A number too large for 64 bits comes back as the largest qint64, which
    // PositiveField then refuses.
    return std::strtoll(edit->text().toLatin1().constData(), nullptr, 10);
}

// A row or column field: at least 1, the field showing what was taken.
qint32 PositiveField(QLineEdit *edit)
{
    const qint64 v = FieldInteger(edit);
    // The range is tested before the cast, as narrowing could turn a huge entry into a
    // valid-looking number. "3000000000" is above 2147483647 and is therefore taken as 1.
    if (v > 0 && v <= std::numeric_limits<qint32>::max())
        return qint32(v);
    // setText emits textChanged. StoreDsoSettings holds m_busy while it calls this, and
    // DsoSettingsChanged returns while m_busy is set.
    edit->setText(QStringLiteral("1"));
    return 1;
}

QString SeparatorText(char separator)
{
    // A tab would be invisible in the table, so it is shown as two quoted blanks. Other separators
    // appear as themselves, a semicolon as ";".
    return separator == '\t' ? QStringLiteral("\"  \"")
                             : QStringLiteral("\"%1\"").arg(QLatin1Char(separator));
}

} // namespace import_wizard_dso

using namespace import_wizard_dso;

// The order of the ten texts is the column order of the channel table. A value read from a cell is
// shown as its reference, column first: column 2 and row 5 give "(2, 5)", while the page's own
// fields ask for the row first. Unit and type numbers are clamped to the ends of their text
// arrays.
QStringList VxImportWizardDlg::DsoTableRowTexts(const ImportSourceRecord &r, bool fullRebuild)
{
    static const char *const units[3] = {"V", "mV", "uV"};
    static const char *const types[3] = {"Single End", "Diff A", "Diff B"};
    const bool single = r.inputType == ImportSourceRecord::SingleEnded;
    return {QString::number(r.index),
            r.name,
            SeparatorText(r.separator),
            QString::fromLatin1(units[qBound(0, r.voltageUnit, 2)]),
            QString::fromLatin1(types[qBound(0, r.inputType, 2)]),
            QString::number(r.dataColumn),
            single        ? FormatMicrovolts(r.thresholdMicrovolts)
            : fullRebuild ? QStringLiteral("0")
                          : QString(),
            QString::number(r.dataStartRow),
            r.intervalByHand
                ? FormatPicoseconds(r.sampleIntervalPs)
                : QStringLiteral("(%1, %2)").arg(r.intervalReferenceColumn).arg(r.intervalReferenceRow),
            r.triggerByHand
                ? QString::number(r.triggerPosition)
                : QStringLiteral("(%1, %2)").arg(r.triggerReferenceColumn).arg(r.triggerReferenceRow)};
}

// The items are allocated here without an owner. The caller has to hand them to a model, as
// RebuildDsoTable does with appendRow and UpdateDsoTableRow with setItem.
QList<QStandardItem *> VxImportWizardDlg::DsoTableItems(const ImportSourceRecord &record,
                                                        bool fullRebuild) const
{
    QList<QStandardItem *> items;
    for (const QString &text : DsoTableRowTexts(record, fullRebuild)) {
        auto *item = new QStandardItem(text);
        item->setEditable(false);
        items << item;
    }
    return items;
}

// Builds one row for each record that has a source path, in index order. UpdateDsoTableRow and
// SelectDsoRow work out row numbers from this same rule, so the three must change together.
void VxImportWizardDlg::RebuildDsoTable()
{
    // The former flag is restored rather than cleared, because AddDsoSourceFiles calls this with
    // m_busy already raised and still needs it afterwards.
    const bool wasBusy = m_busy;
    m_busy = true;
    // removeRows keeps the columns and their headers, which clear() would drop as well.
    m_channelModel.removeRows(0, m_channelModel.rowCount());
    for (const ImportSourceRecord &r : m_sources) {
        if (!r.sourcePath.isEmpty())
            m_channelModel.appendRow(DsoTableItems(r, true));
    }
    // Removing the rows also removed the selection, so it is set again from m_selectedSource.
    SelectDsoRow(m_selectedSource);
    m_busy = wasBusy;
}

// Takes the page's controls into the selected record first, then rewrites that record's row. With
// an unusable rate the row keeps its old texts, without a message.
void VxImportWizardDlg::UpdateDsoTableRow()
{
    if (m_selectedSource < 0 || m_selectedSource >= SourceCount || !StoreDsoSettings(false))
        return;
    const ImportSourceRecord &r = m_sources[size_t(m_selectedSource)];
    // The table's rows are the used records in index order.
    int row = 0;
    // Counts the used records before the selected one. With records 0, 2 and 3 in use and 3
    // selected, the row is 2.
    for (int i = 0; i < m_selectedSource; ++i)
        row += m_sources[size_t(i)].sourcePath.isEmpty() ? 0 : 1;
    // An unused record has no row of its own, and the count would point at the row of the next
    // used one. The upper bound matters because setItem enlarges the model when the row does not
    // exist.
    if (r.sourcePath.isEmpty() || row >= m_channelModel.rowCount())
        return;
    const QList<QStandardItem *> items = DsoTableItems(r, false);
    // setItem deletes the item it replaces, and the row itself stays, so the selection in the view
    // survives the update.
    for (int c = 0; c < items.size(); ++c)
        m_channelModel.setItem(row, c, items[c]);
}

// Counts the used records up to and including this one, starting from -1. With 0, 2 and 3 in use,
// record 3 gives -1 + 3 = 2, the same row as in UpdateDsoTableRow.
void VxImportWizardDlg::SelectDsoRow(int record)
{
    int row = -1;
    for (int i = 0; i <= record && i < SourceCount; ++i)
        row += m_sources[size_t(i)].sourcePath.isEmpty() ? 0 : 1;
    QTableView *view = m_ui->tbDsoImportView;
    if (record < 0 || record >= SourceCount || m_sources[size_t(record)].sourcePath.isEmpty()) {
        view->clearSelection();
        return;
    }
    // Selecting a row from code emits the view's selection signals, just as a click does; m_busy
    // marks these as the dialog's own.
    const bool wasBusy = m_busy;
    m_busy = true;
    view->setCurrentIndex(m_channelModel.index(row, 0));
    view->selectRow(row);
    m_busy = wasBusy;
}

void VxImportWizardDlg::on_bnAddDSO_clicked()
{
    int target = -1;
    // Stops at the first free record. Adding starts there, so the free records counted by
    // AddDsoSourceFiles are all that exist.
    for (int i = 0; i < SourceCount && target < 0; ++i) {
        if (m_sources[size_t(i)].sourcePath.isEmpty())
            target = i;
    }
    if (target < 0) {
        ShowError(
            tr("Exceeded the maximum available channels, please delete some channels before add new one."));
        return;
    }
    m_selectedSource = target;
    AddDsoSourceFiles(target);
}

// Asks for the files and passes them on. A cancelled file dialog gives an empty list and adds
// nothing.
int VxImportWizardDlg::AddDsoSourceFiles(int first)
{
    const QStringList paths = QFileDialog::getOpenFileNames(this, tr("Open DSO Text File"), QString(),
                                                            tr("Csv(*.csv);;Text(*.txt);;All Files(*.*)"));
    return paths.isEmpty() ? 0 : AddDsoSourceFiles(first, paths);
}

int VxImportWizardDlg::AddDsoSourceFiles(int first, const QStringList &paths)
{
    // The free records need not be adjacent. With 1, 4 and 5 free, three files go to exactly
    // these, in the order they were chosen.
    QVector<int> free;
    for (int i = qMax(first, 0); i < SourceCount; ++i) {
        if (m_sources[size_t(i)].sourcePath.isEmpty())
            free << i;
    }
    // Checked before a record is touched, so a refused selection changes nothing.
    if (paths.size() > free.size()) {
        ShowError(
            tr("Exceeded the maximum available channels, please delete some channels before add new one."),
            tr("%n more file(s) chosen than channels are free.", nullptr, paths.size() - free.size()));
        return 0;
    }
    const bool wasBusy = m_busy;
    m_busy = true;
    int added = 0;
    for (const QString &path : paths) {
        // Both kinds of slash are accepted: "C:/data/ch1.csv" becomes "C:\data\ch1.csv", whose
        // last section "ch1.csv" is the proposed channel name.
        const QString fileName = QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')).section('\\', -1);
        const QString name = MakeUniqueChannelName(fileName, 0);
        if (name.isNull())
            break;
        // A differing name means the file name is already taken. Answering No ends the loop: files
        // added before stay, this one and those after it are left out.
        if (name != fileName) {
            QMessageBox box(QMessageBox::Warning, tr("Duplicated Channel Name"),
                            tr("Channel name already exist, would you like to rename to") +
                                QLatin1Char('\n') + name,
                            QMessageBox::Yes | QMessageBox::No, this);
            box.setDefaultButton(QMessageBox::No);
            if (ExecTranslatedMessageBox(box) != QMessageBox::Yes)
                break;
        }
        const int index = free[added];
        ImportSourceRecord &r = m_sources[size_t(index)];
        // Reset comes before the path and name are filled in. The path must be set before
        // DetectDsoFileHeader passes the record on, and the name must be stored before the next
        // file's name is checked against the records.
        r.Reset(index);
        r.sourcePath = path;
        r.name = name;
        DetectDsoFileHeader(index);
        ++added;
    }
    if (added > 0) {
        // ShowSourceRecord has to come first, since the preview and the row update store the
        // controls back into the selected record. Otherwise the settings still on the page would
        // overwrite those of the new source. The table is rebuilt before UpdateDsoTableRow so that
        // the row exists.
        m_selectedSource = free[0];
        ShowSourceRecord();
        RebuildDsoTable();
        RefreshDsoPreview();
        UpdatePageControls();
        UpdateDsoTableRow();
    }
    m_busy = wasBusy;
    return added;
}

void VxImportWizardDlg::DetectDsoFileHeader(int record)
{
    ImportSourceRecord &r = m_sources[size_t(record)];
    const DsoTextImport::HeaderKeywords found = DsoTextImport::DetectFileHeader(r);
    // The detection works on the record itself. The controls belong to the selected record, so for
    // another one, or without an interval keyword, they are left alone.
    if (record != m_selectedSource || found.interval == DsoTextImport::NoIntervalKeyword)
        return;
    // The selected record shows the rate it came to (ShowSourceRecord
    // follows the record's flags).
    const double rate = DsoTextImport::RateInUnit(r.sampleIntervalPs, &m_dsoRateUnit);
    m_ui->edSampleRate->setText(QString::asprintf("%.3lf", rate));
    m_ui->bnSR_Unit->setText(DsoRateUnitText(m_dsoRateUnit));
}

// Applies to the "referring" choice alone. When the cell gives no interval, the rate field and
// unit button keep what they show.
void VxImportWizardDlg::ReadIntervalFromReference()
{
    if (!m_ui->raSRRefer->isChecked() || m_selectedSource < 0 || m_selectedSource >= SourceCount)
        return;
    ImportSourceRecord &r = m_sources[size_t(m_selectedSource)];
    if (!DsoTextImport::ReadIntervalFromReference(r))
        return;
    const double rate = DsoTextImport::RateInUnit(r.sampleIntervalPs, &m_dsoRateUnit);
    m_ui->edSampleRate->setText(QString::asprintf("%.3lf", rate));
    m_ui->bnSR_Unit->setText(DsoRateUnitText(m_dsoRateUnit));
}

// The order of the steps matters: the reference cell is stored before it is read, and the rate is
// checked before the remaining fields. After a false return the separator and references are
// already new, while data row, column, input type, threshold and trigger keep their former values.
bool VxImportWizardDlg::StoreDsoSettings(bool showMessages)
{
    if (m_selectedSource < 0 || m_selectedSource >= SourceCount)
        return false;
    const bool wasBusy = m_busy;
    m_busy = true;
    VxImportWizardForm &ui = *m_ui;
    ImportSourceRecord &r = m_sources[size_t(m_selectedSource)];
    // Both exits after this point go through here, so m_busy returns to its former state on
    // failure too.
    const auto done = [&](bool ok) {
        m_busy = wasBusy;
        return ok;
    };

    if (ui.raComma->isChecked()) {
        r.separator = ',';
    } else if (ui.raTab->isChecked()) {
        r.separator = '\t';
    } else if (ui.raSemi->isChecked()) {
        r.separator = ';';
    } else if (ui.raSpace->isChecked()) {
        r.separator = ' ';
    } else if (ui.edOtherSep->text().isEmpty()) {
        r.separator = ' ';
    } else {
        // Just the first character counts, so "|x" means '|'. A character with a code of 256 or
        // more does not fit the record's char and is stored as '\0'.
        const ushort code = ui.edOtherSep->text().at(0).unicode();
        r.separator = code < 256 ? char(code) : '\0';
    }

    r.intervalByHand = ui.raSRManual->isChecked();
    r.intervalReferenceColumn = PositiveField(ui.edSR_Col);
    r.intervalReferenceRow = PositiveField(ui.edSR_Row);
    r.triggerReferenceColumn = PositiveField(ui.edTR_Col);
    r.triggerReferenceRow = PositiveField(ui.edTR_Row);

    // A referred interval is the cell's own value; the rate field only
    // shows it (rounded to its three decimals).
    const bool fromCell = !r.intervalByHand && DsoTextImport::ReadIntervalFromReference(r);
    // When the referenced cell cannot be read, the rate field is used instead, as for a rate
    // entered by hand.
    if (fromCell) {
        const double rate = DsoTextImport::RateInUnit(r.sampleIntervalPs, &m_dsoRateUnit);
        ui.edSampleRate->setText(QString::asprintf("%.3lf", rate));
        ui.bnSR_Unit->setText(DsoRateUnitText(m_dsoRateUnit));
    } else {
        // The field is read in the unit on the button: 2.5 with GHz is an interval of 400 ps. Text
        // without a leading number is read as 0.
        const qint64 interval = DsoTextImport::IntervalOfRate(
            std::strtod(ui.edSampleRate->text().toLatin1().constData(), nullptr), m_dsoRateUnit);
        if (interval <= 0) {
            if (showMessages)
                ShowError(tr("Input sample rate format error!"));
            ui.edSampleRate->setFocus();
            return done(false);
        }
        r.sampleIntervalPs = interval;
    }

    r.dataStartRow = PositiveField(ui.edRow);
    // A combo box without a selection reports -1, which is taken as the first unit.
    r.voltageUnit = qMax(ui.cbVoltUnit->currentIndex(), 0);
    r.dataColumn = PositiveField(ui.edCol);
    r.inputType = ui.raDiff_A->isChecked()   ? ImportSourceRecord::DifferentialPlus
                  : ui.raDiff_B->isChecked() ? ImportSourceRecord::DifferentialMinus
                                             : ImportSourceRecord::SingleEnded;
    r.thresholdMicrovolts = DsoTextImport::ParseThreshold(ui.cbThreshold->currentText());
    r.triggerByHand = ui.raTrigManual->isChecked();
    // A position from a reference is left alone here; RefreshDsoPreview and on_bnOK_clicked read
    // it from the file.
    if (r.triggerByHand)
        r.triggerPosition = PositiveField(ui.edTrigPos);
    return done(true);
}

// The model is emptied first, so an unused record or unreadable file leaves an empty preview
// instead of the previous one.
void VxImportWizardDlg::RefreshDsoPreview()
{
    m_dsoPreviewModel.clear();
    if (m_selectedSource < 0 || m_selectedSource >= SourceCount)
        return;
    ImportSourceRecord &r = m_sources[size_t(m_selectedSource)];
    if (r.sourcePath.isEmpty() || !QFileInfo(r.sourcePath).isReadable())
        return;
    const bool wasBusy = m_busy;
    m_busy = true;
    // The preview follows the separator and start row now on the page. The result is ignored, so
    // the rows still appear while the rate is unusable.
    StoreDsoSettings(false);
    const QVector<QStringList> rows = DsoTextImport::PreviewRows(r, 10);
    int columns = 0;
    for (const QStringList &fields : rows)
        columns = qMax(columns, fields.size());
    // One column more than the widest row has fields, as column 0 holds the file's row numbers.
    // With a start row of 5 these run 5, 6, 7.
    m_dsoPreviewModel.setColumnCount(columns + 1);
    // The fields titled by their column numbers, as the data column counts.
    QStringList titles{QString()};
    for (int c = 1; c <= columns; ++c)
        titles << QString::number(c);
    m_dsoPreviewModel.setHorizontalHeaderLabels(titles);
    for (int k = 0; k < rows.size(); ++k) {
        QList<QStandardItem *> items{new QStandardItem(QString::number(r.dataStartRow + k))};
        for (const QString &field : rows[k])
            items << new QStandardItem(field);
        m_dsoPreviewModel.appendRow(items);
    }
    if (m_ui->raTrigRefer->isChecked() && DsoTextImport::ReadTriggerFromReference(r))
        m_ui->edTrigPos->setText(QString::number(r.triggerPosition));
    // The data column in green: model column c holds field c.
    for (int row = 0; row < m_dsoPreviewModel.rowCount(); ++row) {
        for (int c = 1; c < m_dsoPreviewModel.columnCount(); ++c) {
            // Rows shorter than the widest one have no item in their last cells.
            if (QStandardItem *item = m_dsoPreviewModel.item(row, c))
                item->setBackground(c == r.dataColumn ? QBrush(kDataColumnColour) : QBrush(Qt::transparent));
        }
    }
    m_ui->tbPreview->setColumnWidth(0, 25);
    // Still under m_busy, as it writes the rate field and must not start another refresh.
    ReadIntervalFromReference();
    m_busy = wasBusy;
}

// Entry point for edits on the page. The refresh itself writes to fields, and m_busy keeps those
// writes from leading back into it.
void VxImportWizardDlg::DsoSettingsChanged()
{
    if (m_busy || m_ui->stPageWidget->currentIndex() != DsoPage)
        return;
    RefreshDsoPreview();
    UpdateDsoTableRow();
}

// Spreads the selected record's settings over all the records, unused ones included. Index, name
// and path stay with each record; without that, all channels would read the same file.
void VxImportWizardDlg::on_bnApply_clicked()
{
    if (m_selectedSource < 0 || m_selectedSource >= SourceCount || !StoreDsoSettings(true))
        return;
    const ImportSourceRecord shown = m_sources[size_t(m_selectedSource)];
    for (ImportSourceRecord &r : m_sources) {
        ImportSourceRecord copy = shown;
        copy.index = r.index;
        copy.name = r.name;
        copy.sourcePath = r.sourcePath;
        r = copy;
    }
    RebuildDsoTable();
}

void VxImportWizardDlg::on_bnOK_clicked()
{
    // Edits still in the controls are stored before anything is converted. An unusable rate stops
    // here with its message.
    if (m_selectedSource >= 0 && m_selectedSource < SourceCount &&
        !m_sources[size_t(m_selectedSource)].sourcePath.isEmpty() && !StoreDsoSettings(true))
        return;
    // The first source whose path contains a '.' names the page file: "d/a.csv" leads to
    // "d/a.VKW". Sources without a dot are passed over for the name but still converted.
    QString first;
    for (const ImportSourceRecord &r : m_sources) {
        if (first.isEmpty() && r.sourcePath.contains(QLatin1Char('.')))
            first = r.sourcePath;
    }
    if (first.isEmpty()) {
        ShowError(tr("Convert setting is empty!!"));
        return;
    }
    // The page file must not replace any of the sources.
    const QFileInfo output(OutputPathFor(first));
    for (const ImportSourceRecord &r : m_sources) {
        // QFileInfo compares the files rather than the spelling of their paths. All sources are
        // checked, because with "a.csv" and "a.VKW" loaded the output of the first would be the
        // second.
        if (!r.sourcePath.isEmpty() && QFileInfo(r.sourcePath) == output) {
            m_outputPath = output.filePath();
            ShowError(tr("The page file %1 would replace its own source.")
                          .arg(QDir::toNativeSeparators(m_outputPath)));
            return;
        }
    }
    if (!ChooseOutputPath(first))
        return;
    // Settings applied to all channels carry the first source's cells: each
    // source's interval and trigger are read from its own file.
    for (ImportSourceRecord &r : m_sources) {
        if (r.sourcePath.isEmpty())
            continue;
        if (!r.intervalByHand)
            DsoTextImport::ReadIntervalFromReference(r);
        if (!r.triggerByHand)
            DsoTextImport::ReadTriggerFromReference(r);
    }
    QString detail;
    // The whole array is passed, unused records included. On failure the dialog stays open, so the
    // settings can be changed and tried again.
    if (DsoSourceConversion::ConvertDsoSources(*m_builder, m_outputPath, m_sources.data(), SourceCount,
                                               &detail))
        AcceptWithWarnings();
    else
        ShowError(tr("Encounter error while processing file, please check the file format and try again!"),
                  detail);
}
