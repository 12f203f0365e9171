// WaveformArea: saving and recalling named label sets through the slot
// files, and importing labels from a CSV file.

#include "waveform/ui/WaveformArea.h"

#include "decode/core/LaDecodeHandler.h"
#include "decode/core/LaDecodeParamFile.h"
#include "waveform/core/CsvLabelImport.h"
#include "waveform/core/LabelSlotFiles.h"
#include "waveform/ui/WaveformAreaMenuData.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

// Named label sets are written to and read from slot files here, and CSV rows are turned into
// labels. Saving runs from LabelSaveRecallDialog(0) to onLabelBtnSaveClicked, which either calls
// SaveLabelsUnder or asks through LabelSaveRecallDialog(1) and continues in
// onLabelBtnOverwriteClicked with m_lastSlotName. A CSV import first checks the rows and replaces
// the labels after that has passed. Its steps talk through members: m_csvRowIndex picks the row,
// m_csvCheckOk holds the verdict, m_reportTitle and m_reportText feed the report dialog, and
// m_csvDismissed ends the run of reports.
void WaveformArea::ReportSlotError(const QString &text)
{
    QMessageBox::warning(this, tr("Label Save/Recall"), text);
}

void WaveformArea::onUpdateLabelSaveRecallList()
{
    if (!m_saveRecallMenu)
        return;
    QStringList names;
    LabelSlotFiles files(LabelSlotFiles::DefaultFolder());
    // A file that cannot be read lists nothing; saving then reports why.
    files.ListLabelSlots(names);
    m_saveRecallMenu->clear();
    // When the slots are used up, a disabled entry takes the place of the save entry; deleting and
    // recalling stay possible.
    if (names.size() >= LabelSlotFiles::MaxSlots) {
        m_saveRecallMenu->addAction(tr("Save Slot Full"))->setEnabled(false);
    } else {
        m_saveRecallMenu->addAction(tr("Save Label Settings"))->setData(WaveformAreaMenuData::SaveSlot);
    }
    QMenu *remove = m_saveRecallMenu->addMenu(tr("Delete Label Settings"));
    // The data tells onAddMenuSelected what to do and the action's text tells it which slot, so
    // the text must stay the plain slot name.
    for (const QString &name : names)
        remove->addAction(name)->setData(WaveformAreaMenuData::DeleteSlot);
    remove->addAction(tr("Clear All Settings"))->setData(WaveformAreaMenuData::ClearSlots);
    for (const QString &name : names)
        m_saveRecallMenu->addAction(name)->setData(WaveformAreaMenuData::RecallSlot);
}

// Shows one modal dialog and runs the matching handler after it has closed. 0 asks for a name, 1
// confirms an overwrite, 2 confirms clearing, and other values show the report texts.
void WaveformArea::LabelSaveRecallDialog(int iLabelDialogType)
{
    QDialog dialog(nullptr, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
    dialog.setFont(QFont(QStringLiteral("Arial"), 9));
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(30, 30, 30, 30);
    layout->setSpacing(20);
    auto *text = new QLabel(&dialog);
    layout->addWidget(text);
    switch (iLabelDialogType) {
    case 0:
        text->setText(tr("Label Save Name"));
        m_slotNameEdit->setParent(&dialog);
        layout->addWidget(m_slotNameEdit);
        // Changing the parent of a widget hides it, so it has to be shown again explicitly.
        m_slotNameEdit->show();
        break;
    case 1:
        text->setText(tr("Overwrite ?"));
        break;
    case 2:
        text->setText(tr("Clear All Settings ?"));
        break;
    default:
        dialog.setWindowTitle(m_reportTitle);
        text->setTextFormat(Qt::RichText);
        text->setText(m_reportText);
        break;
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (iLabelDialogType == 0) {
        // The line edit is the area's; it goes back when the dialog closes.
        m_slotNameEdit->hide();
        // This has to happen before the function returns: the dialog deletes its children when it
        // goes out of scope, which would leave m_slotNameEdit dangling.
        m_slotNameEdit->setParent(this);
    }
    // Cancelling a report stops the import from showing further bad rows; OK lets it go on to the
    // next one.
    if (iLabelDialogType == 3 && !ok)
        onCloseLabelSaveRecallDialog();
    if (!ok)
        return;
    if (iLabelDialogType == 0)
        onLabelBtnSaveClicked();
    else if (iLabelDialogType == 1)
        onLabelBtnOverwriteClicked();
    else if (iLabelDialogType == 2)
        onLabelBtnClearAllClicked();
}

// Stores the label records first and then the settings of each label that has a decoder, under the
// same name. The label index i is the key of a setting, and RecallLabelSlot reads it back by that
// same index.
void WaveformArea::SaveLabelsUnder(const QString &name)
{
    const WaveformLabels &labels = m_model.labels;
    QVector<CHINFO> records;
    for (int i = 0; i < labels.Count(); ++i)
        records.append(labels.Label(i));
    LabelSlotFiles files(LabelSlotFiles::DefaultFolder());
    if (!files.AppendLabelSlot(records.constData(), records.size(), name)) {
        ReportSlotError(files.ErrorString());
        return;
    }
    for (int i = 0; i < labels.Count(); ++i) {
        const LaDecodeHandler *handler = DecodeHandler(i);
        if (!handler || !handler->Param())
            continue;
        if (!files.AppendDecodeSetting(LaDecodeParamFile::ForFile(*handler->Param()), i, name)) {
            ReportSlotError(files.ErrorString());
            return;
        }
    }
}

void WaveformArea::onLabelBtnSaveClicked()
{
    const QString name = m_slotNameEdit->text();
    if (name.isEmpty())
        return;
    // Kept before the overwrite question is asked, since onLabelBtnOverwriteClicked takes the name
    // from here and not from the line edit.
    m_lastSlotName = name;
    QStringList names;
    LabelSlotFiles files(LabelSlotFiles::DefaultFolder());
    if (!files.ListLabelSlots(names)) {
        ReportSlotError(files.ErrorString());
        return;
    }
    // The comparison uses the form in which a name is stored, because the list holds stored names
    // and the typed text may differ from its stored form.
    if (names.contains(QString::fromUtf8(LabelSlotFiles::StoredName(name))))
        LabelSaveRecallDialog(1);
    else
        SaveLabelsUnder(name);
    onUpdateLabelSaveRecallList();
    m_slotNameEdit->clear();
}

void WaveformArea::onLabelBtnOverwriteClicked()
{
    LabelSlotFiles files(LabelSlotFiles::DefaultFolder());
    // The old slot goes first because saving appends. If it cannot be removed, nothing new is
    // written.
    if (!files.RemoveLabelSlot(m_lastSlotName)) {
        ReportSlotError(files.ErrorString());
        return;
    }
    SaveLabelsUnder(m_lastSlotName);
}

void WaveformArea::onLabelBtnClearAllClicked()
{
    LabelSlotFiles files(LabelSlotFiles::DefaultFolder());
    if (!files.ClearAllSlots())
        ReportSlotError(files.ErrorString());
    onUpdateLabelSaveRecallList();
}

void WaveformArea::onCloseLabelSaveRecallDialog()
{
    // Read by the checking loop of ImportLabelsFromCsv once the report has closed.
    m_csvDismissed = true;
}

bool WaveformArea::RecallLabelSlot(const QString &name)
{
    // The slot is read before any label goes: a slot that cannot be read
    // leaves the page's labels as they are.
    LabelSlotFiles files(LabelSlotFiles::DefaultFolder());
    if (!files.ReadLabelSlot(name)) {
        ReportSlotError(files.ErrorString());
        return false;
    }
    WaveformLabels &labels = m_model.labels;
    labels.quickSetup = true;
    labels.batch = true;
    while (labels.Count() > 0) {
        // onDelLabel does nothing while a decode runs, so an unchanged count is the sign to stop;
        // without this test the loop would not end.
        const int before = labels.Count();
        onDelLabel(0, false);
        if (labels.Count() == before)
            break; // a decoder still runs: its labels stay
    }
    QString errors;
    // Labels that stayed shift the recalled ones. With two left over, slot label 0 becomes row 2,
    // while its decoder setting is still looked up under slot index 0.
    const int first = labels.Count();
    for (int i = 0; i < files.LabelCount(); ++i) {
        // When the model refuses a label, the rest of the slot is left out, since the index sum
        // below relies on every earlier label having been added.
        if (!onAddLabel(files.Label(i), false))
            break;
        const int index = first + i;
        AttachDecoders(index);
        LaDecodeHandler *handler = DecodeHandler(index);
        if (!handler)
            continue;
        QByteArray block;
        DecoderSettingsBlock settings;
        QString why;
        // The second call fills why, so an empty why means that reading the setting failed and the
        // file object has the reason.
        if (files.ReadDecodeSetting(i, name, block) &&
            LaDecodeParamFile::SettingsFromFile(block, settings, &why))
            handler->CopySettingsFrom(settings);
        else
            errors += (why.isEmpty() ? files.ErrorString() : why) + QLatin1Char('\n');
    }
    labels.quickSetup = false;
    labels.batch = false;
    AttachDecoders(-1);
    UpdateChannelMask();
    LayoutLabelWidgets();
    // Setting errors are gathered into one message after the layout is done. The labels are in
    // place by then, so the result is still true.
    if (!errors.isEmpty())
        ReportSlotError(errors.trimmed());
    return true;
}

void WaveformArea::onLableBtnImportFromCSVClicked()
{
    m_csvCheckOk = true;
    const QString path = QFileDialog::getOpenFileName(this, tr("Import from CSV"), QStringLiteral("."),
                                                      tr("CSV Files(*.csv)"));
    if (path.isEmpty())
        return;
    ImportLabelsFromCsv(path);
}

void WaveformArea::onLableBtnImportFromCSVCheck()
{
    // An index outside the rows leaves m_csvCheckOk as it was.
    if (m_csvRowIndex < 0 || m_csvRowIndex >= m_csvRows.size())
        return;
    QString marked;
    m_csvCheckOk = CsvLabelImport::CheckRow(m_csvRows[m_csvRowIndex], &marked);
    if (!m_csvCheckOk) {
        m_reportTitle = CsvLabelImport::ErrorTitle(m_csvRowIndex);
        m_reportText = marked;
    }
}

void WaveformArea::ShowImportReport()
{
    LabelSaveRecallDialog(3);
}

void WaveformArea::ImportLabelsFromCsv(const QString &path)
{
    m_csvCheckOk = true;
    m_csvRowIndex = 0;
    QString why;
    switch (CsvLabelImport::ReadRows(path, m_csvRows, &why)) {
    case CsvLabelImport::ReadStatus::CannotOpen:
        // Nothing was read, so nothing may change.
        QMessageBox::warning(this, tr("Import from CSV"), tr("Can't open the file %1").arg(path));
        return;
    case CsvLabelImport::ReadStatus::TooLarge:
        m_reportTitle = tr("File format error");
        // For this status why carries the size of the file and not a sentence.
        m_reportText = tr("The file is too large: %1 bytes").arg(why);
        ShowImportReport();
        return;
    case CsvLabelImport::ReadStatus::Ok:
        break;
    }
    m_csvDismissed = false;
    if (m_csvRows.size() > CsvLabelImport::MaxRows) {
        m_reportTitle = tr("File format error");
        m_reportText =
            tr("Detect %1 rows. The maximum limit is %2").arg(m_csvRows.size()).arg(CsvLabelImport::MaxRows);
        ShowImportReport();
        m_csvRows.clear();
        return;
    }
    bool failed = false;
    // The member itself is the loop counter, because the check below takes its row from
    // m_csvRowIndex.
    for (m_csvRowIndex = 0; m_csvRowIndex < m_csvRows.size(); ++m_csvRowIndex) {
        onLableBtnImportFromCSVCheck();
        if (m_csvCheckOk)
            continue;
        failed = true;
        ShowImportReport();
        if (m_csvDismissed)
            break;
    }
    // One bad row rejects the whole file: with four good rows and one bad one, the existing labels
    // stay and no row is added.
    if (failed) {
        m_csvRows.clear();
        return;
    }
    WaveformLabels &labels = m_model.labels;
    labels.batch = true;
    RemoveAllLabels(false);
    for (int i = 0; i < m_csvRows.size(); ++i) {
        // Blank rows add no label but still count in i, so ParseRow gets the position in the file.
        if (CsvLabelImport::IsBlankRow(m_csvRows[i]))
            continue;
        // Declared beside the record so that the channel list outlives the onAddLabel call that
        // uses the record.
        QVector<qint32> channels;
        CHINFO record = CsvLabelImport::ParseRow(m_csvRows[i], i, channels);
        onAddLabel(&record, false);
    }
    labels.batch = false;
    UpdateChannelMask();
    LayoutLabelWidgets();
    m_csvRows.clear();
}
