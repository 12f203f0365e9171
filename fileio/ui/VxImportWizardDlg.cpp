/*
 * Leads the user from a choice of file format to an imported page file whose path
 * GetImportedFilePath returns. Three formats are read straight from the first page, the delimited
 * text goes through a settings page with a preview, and the analog text has a page with one record
 * per source. The handlers of the settings controls meet in on_ItemChanged, which refreshes the
 * visible page and passes analog changes on; m_busy silences it while code, not the user, fills
 * the controls. Each import started here first settles the output path, then lets a LaTextImport
 * reader fill m_builder, and closes the dialog only on success.
 */
#include "fileio/ui/VxImportWizardDlg.h"

#include "app/kit/AppResources.h"
#include "app/kit/MessageHelpers.h"
#include "fileio/core/BlockLineReader.h"
#include "fileio/core/LaTextImport.h"
#include "fileio/ui/VxImportWizardForm.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

#include <cmath>
#include <cstdlib>

namespace import_wizard_dlg {

// The order carries the scale: unit u stands for 1000 to the power 3 - u, so 0 is a factor of 1e9
// and 3 a factor of 1. The rate arithmetic of both settings pages relies on it.
const char *const kRateUnits[4] = {"GHz", "MHz", "KHz", "Hz"};

QString RateUnitText(int unit)
{
    return QString::fromLatin1(kRateUnits[qBound(0, unit, 3)]);
}

// The leading decimal number of a text, 0 without one.
double LeadingNumber(const QString &text)
{
    // The bytes are kept in a local because strtod reads through a pointer into them.
    const QByteArray latin = text.toLatin1();
    return std::strtod(latin.constData(), nullptr);
}

} // namespace import_wizard_dlg

using namespace import_wizard_dlg;

VxImportWizardDlg::VxImportWizardDlg(const ImportSourceRecord *previous, int count, bool demo,
                                     QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<VxImportWizardForm>()), m_demo(demo)
{
    initAppResources();
    m_ui->SetupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Each record first gets the defaults for its own index; the caller's earlier records then
    // overwrite as many as were given, at most SourceCount. A null previous leaves the defaults in
    // place.
    for (int i = 0; i < SourceCount; ++i)
        m_sources[size_t(i)].Reset(i);
    for (int i = 0; previous && i < qMin(count, SourceCount); ++i)
        m_sources[size_t(i)] = previous[i];
    m_builder = std::make_unique<ImportPageBuilder>();

    VxImportWizardForm &ui = *m_ui;
    // The models are set before the signals are connected, because setModel gives the view a new
    // selection model and the selectionChanged connection below must go to that one.
    ui.tbDsoImportView->setModel(&m_channelModel);
    ui.tbPreview->setModel(&m_dsoPreviewModel);
    ui.tbPreview->verticalHeader()->hide();
    ui.tbPreview->setColumnWidth(0, 10);
    ui.tbPreview_2->setModel(&m_textPreviewModel);

    // The buttons and lists, by their names' slots.
    connect(ui.bnBrowse, &QToolButton::clicked, this, &VxImportWizardDlg::on_bnBrowse_clicked);
    connect(ui.bnNext, &QPushButton::clicked, this, &VxImportWizardDlg::on_bnNext_clicked);
    connect(ui.bnOK, &QPushButton::clicked, this, &VxImportWizardDlg::on_bnOK_clicked);
    connect(ui.bnPrevious, &QPushButton::clicked, this, &VxImportWizardDlg::on_bnPrevious_clicked);
    connect(ui.ltFileFormat, &QListWidget::currentRowChanged, this,
            &VxImportWizardDlg::on_ltFileFormat_currentRowChanged);
    connect(ui.ltFileFormat, &QListWidget::doubleClicked, this,
            &VxImportWizardDlg::on_ltFileFormat_doubleClicked);
    connect(ui.stPageWidget, &QStackedWidget::currentChanged, this,
            &VxImportWizardDlg::on_stPageWidget_currentChanged);
    connect(ui.bnAddDSO, &QPushButton::clicked, this, &VxImportWizardDlg::on_bnAddDSO_clicked);
    connect(ui.bnDelDSO, &QPushButton::clicked, this, &VxImportWizardDlg::on_bnDelDSO_clicked);
    connect(ui.bnChangeDSO, &QPushButton::clicked, this, &VxImportWizardDlg::on_bnChangeDSO_clicked);
    connect(ui.bnSR_Unit, &QPushButton::clicked, this, &VxImportWizardDlg::on_bnSR_Unit_clicked);
    connect(ui.bnApply, &QPushButton::clicked, this, &VxImportWizardDlg::on_bnApply_clicked);
    connect(ui.bnCancel_2, &QPushButton::clicked, this, &VxImportWizardDlg::on_bnCancel_2_clicked);
    connect(ui.bnCancel, &QPushButton::clicked, this, &VxImportWizardDlg::on_bnCancel_clicked);
    connect(ui.bnOK_2, &QPushButton::clicked, this, &VxImportWizardDlg::on_bnOK_2_clicked);
    connect(ui.bnPrevious_2, &QPushButton::clicked, this, &VxImportWizardDlg::on_bnPrevious_2_clicked);
    connect(ui.bnCancel_3, &QPushButton::clicked, this, &VxImportWizardDlg::on_bnCancel_3_clicked);
    connect(ui.bnSR_Unit_2, &QPushButton::clicked, this, &VxImportWizardDlg::on_bnSR_Unit_2_clicked);
    // Next follows the typed path.
    connect(ui.cbFileName, &QComboBox::editTextChanged, this, [this] { UpdatePageControls(); });

    // The settings controls of both settings pages.
    for (QRadioButton *r :
         {ui.raComma, ui.raSemi, ui.raSpace, ui.raTab, ui.raOtherSep, ui.raSingleEnd, ui.raDiff_A,
          ui.raDiff_B, ui.raSRManual, ui.raSRRefer, ui.raTrigManual, ui.raTrigRefer, ui.raComma_2,
          ui.raSemi_2, ui.raSpace_2, ui.raTab_2, ui.raOtherSep_2, ui.raSRRefer_2, ui.raSRManual_2})
        connect(r, &QRadioButton::clicked, this, &VxImportWizardDlg::on_ItemChanged);
    // Unlike the radio buttons' clicked, textChanged is also raised when code sets a text, which
    // is why the fills in this class run under m_busy.
    for (QLineEdit *e : {ui.edCol, ui.edRow, ui.edOtherSep, ui.edSampleRate, ui.edSR_Col, ui.edSR_Row,
                         ui.edTrigPos, ui.edTR_Col, ui.edTR_Row, ui.edSampleRate_2, ui.edOtherSep_2})
        connect(e, &QLineEdit::textChanged, this, &VxImportWizardDlg::on_ItemTextChanged);
    connect(ui.cbThreshold, &QComboBox::currentTextChanged, this, &VxImportWizardDlg::on_ItemTextChanged);
    connect(ui.cbVoltUnit, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VxImportWizardDlg::on_ItemSelChanged);
    connect(ui.spRefColumn, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &VxImportWizardDlg::on_ItemSelChanged);
    connect(ui.spStartRow, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &VxImportWizardDlg::on_ItemSelChanged);
    connect(ui.tbDsoImportView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &VxImportWizardDlg::onDSOSelectionChanged);

    // The combo boxes and line edits raise their change signals while they are filled; the flag
    // makes on_ItemChanged ignore them until the starting values are complete.
    m_busy = true;
    ui.ltFileFormat->addItems({tr("Digital Data - Agilent LA Module CSV text file (*.csv)"),
                               tr("Digital Data - Tektronix TLA Data Exchange Format (*.txt)"),
                               tr("Digital Data - LA Text File (*.txt)"),
                               tr("Analog Data - DSO Text File (*.txt | *.csv)"),
                               tr("Digital Data - Other Text File (*.txt)")});
    ui.cbThreshold->addItems({QStringLiteral("1.490V"), QStringLiteral("1.600V")});
    ui.cbVoltUnit->addItems({QStringLiteral("V"), QStringLiteral("mV"), QStringLiteral("uV")});
    m_channelModel.setHorizontalHeaderLabels({tr("CH"), tr("Src File"), tr("Sep. by"), tr("Unit"), tr("Type"),
                                              tr("Data Col"), tr("Threshold"), tr("Start Row"),
                                              tr("Time Ref"), tr("Trig. Pos")});
    ui.raComma_2->setChecked(true);
    ui.raSRManual_2->setChecked(true);
    ui.edOtherSep_2->setText(QStringLiteral(","));
    ui.edSampleRate_2->setText(QStringLiteral("1"));
    ui.edCol->setStyleSheet(QStringLiteral("QLineEdit:Enabled{background:%1}").arg("rgb(128, 255, 0)"));
    ui.bnSR_Unit->setText(RateUnitText(m_dsoRateUnit));
    ui.bnSR_Unit_2->setText(RateUnitText(m_textRateUnit));
    m_busy = false;

    ui.stPageWidget->setCurrentIndex(FormatPage);
    // Called directly because the stacked widget raises currentChanged only on a real change, and
    // the form may already be showing this page.
    UpdatePageControls();
}

VxImportWizardDlg::~VxImportWizardDlg() = default;

// Leaves path untouched and returns false while no output has been chosen. The path is stored
// before the import runs, so a true result alone does not tell that a page was written; the
// dialog's acceptance does.
bool VxImportWizardDlg::GetImportedFilePath(QString &path) const
{
    if (m_outputPath.isEmpty())
        return false;
    path = m_outputPath;
    return true;
}

// Replaces the text after the last dot, so "data.v2.csv" becomes "data.v2.VKW"; a name without a
// dot, such as "data", gets the extension appended.
QString VxImportWizardDlg::OutputPathFor(const QString &source)
{
    const int dot = source.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? source : source.left(dot)) + QStringLiteral(".VKW");
}

// Returns true when the import may write to m_outputPath. The question about overwriting is asked
// here, before a reader is started, and a refusal ends the attempt with the wizard still open.
bool VxImportWizardDlg::ChooseOutputPath(const QString &source)
{
    m_outputPath = OutputPathFor(source);
    // A source that already ends in .VKW maps onto itself. Comparing QFileInfo objects rather than
    // strings also catches two spellings of one file.
    if (QFileInfo(m_outputPath) == QFileInfo(source)) {
        ShowError(
            tr("The page file %1 would replace its own source.").arg(QDir::toNativeSeparators(m_outputPath)));
        return false;
    }
    return askOverwrite(m_outputPath, this);
}

void VxImportWizardDlg::ShowError(const QString &text, const QString &detail)
{
    QMessageBox box(QMessageBox::Warning, tr("Error"), text, QMessageBox::Ok, this);
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    ExecTranslatedMessageBox(box);
}

// Runs after a successful import only. The warnings are shown for information and cannot stop the
// acceptance.
void VxImportWizardDlg::AcceptWithWarnings()
{
    if (!m_builder->Warnings().isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Import"), tr("The page was imported with these changes:"),
                        QMessageBox::Ok, this);
        box.setInformativeText(m_builder->Warnings().join(QLatin1Char('\n')));
        ExecTranslatedMessageBox(box);
    }
    accept();
}

// Brings the visible page in line with its controls and is called after nearly every change, so it
// must stay repeatable. On the text page it also reads the source file again for the preview.
void VxImportWizardDlg::UpdatePageControls()
{
    VxImportWizardForm &ui = *m_ui;
    const int page = ui.stPageWidget->currentIndex();
    if (page == FormatPage) {
        const int row = ui.ltFileFormat->currentRow();
        // The two text formats with a settings page of their own lead on to it; the other rows
        // import at once, hence the different caption.
        ui.bnNext->setText(row == LaTextRow || row == DsoTextRow ? tr("Next") + QStringLiteral(" >>")
                                                                 : tr("Process"));
        // The analog import takes its files on its own page, so neither the path box nor an empty
        // path may block Next for it.
        const bool needsFile = row != DsoTextRow;
        ui.cbFileName->setEnabled(needsFile);
        ui.bnBrowse->setEnabled(needsFile);
        ui.bnNext->setEnabled(!needsFile || !ui.cbFileName->currentText().isEmpty());
    } else if (page == TextPage) {
        ui.edOtherSep_2->setEnabled(ui.raOtherSep_2->isChecked());
        ui.spRefColumn->setEnabled(ui.raSRRefer_2->isChecked());
        ui.edSampleRate_2->setEnabled(ui.raSRManual_2->isChecked());
        ui.bnSR_Unit_2->setText(RateUnitText(m_textRateUnit));
        RefreshTextPreview();
    } else if (page == DsoPage) {
        // The settings describe the selected channel row, so without a selection there is nothing
        // to edit and the whole group is disabled.
        const bool selected = ui.tbDsoImportView->selectionModel()->hasSelection();
        ui.wdDsoImportSetting->setEnabled(selected);
        ui.tbPreview->setEnabled(selected);
        ui.edOtherSep->setEnabled(ui.raOtherSep->isChecked());
        ui.edSR_Col->setEnabled(ui.raSRRefer->isChecked());
        ui.edSR_Row->setEnabled(ui.raSRRefer->isChecked());
        ui.edSampleRate->setEnabled(ui.raSRManual->isChecked());
        ui.bnSR_Unit->setEnabled(ui.raSRManual->isChecked());
        ui.lbThreshold->setEnabled(ui.raSingleEnd->isChecked());
        ui.cbThreshold->setEnabled(ui.raSingleEnd->isChecked());
        ui.edTR_Col->setEnabled(ui.raTrigRefer->isChecked());
        ui.edTR_Row->setEnabled(ui.raTrigRefer->isChecked());
        ui.edTrigPos->setEnabled(ui.raTrigManual->isChecked());
        ui.bnSR_Unit->setText(RateUnitText(m_dsoRateUnit));
        FitChannelColumns();
    }
    const QWidget *current = ui.stPageWidget->currentWidget();
    // Only the width follows the page; the height is kept. The resize event fits the channel
    // columns again but does not come back here, so there is no loop.
    const int width = current->sizeHint().width() - (page == FormatPage ? 100 : 0);
    if (width > 0)
        resize(width, height());
}

// Moves the text page's controls into the m_text members, which both the preview and the import
// read. A negative rate returns false and leaves the rate, time column and start row at their
// previous values, though the separator is already renewed. The preview passes false for
// showErrors, so that half-typed input does not open a message box.
bool VxImportWizardDlg::ReadTextPageSettings(bool showErrors)
{
    VxImportWizardForm &ui = *m_ui;
    m_textSeparator = ',';
    if (ui.raComma_2->isChecked()) {
        m_textSeparator = ',';
    } else if (ui.raTab_2->isChecked()) {
        m_textSeparator = '\t';
    } else if (ui.raSemi_2->isChecked()) {
        m_textSeparator = ';';
    } else if (ui.raSpace_2->isChecked()) {
        m_textSeparator = ' ';
    } else if (ui.raOtherSep_2->isChecked() && !ui.edOtherSep_2->text().isEmpty()) {
        // Only the first character counts. Lines are split byte by byte as Latin-1, so a character
        // beyond code 255 cannot be a separator and becomes '\0', which the preview replaces by a
        // comma.
        const ushort code = ui.edOtherSep_2->text().at(0).unicode();
        m_textSeparator = code < 256 ? char(code) : '\0';
    }
    if (ui.raSRManual_2->isChecked()) {
        const double rate = LeadingNumber(ui.edSampleRate_2->text());
        if (rate < 0) {
            if (showErrors)
                ShowError(tr("Input sample rate format error!"));
            ui.edSampleRate_2->setFocus();
            return false;
        }
        // With 200 entered and the unit at MHz (1) this gives 200 * 1000^2 = 2e8 Hz. A text
        // without a number gives 0, which passes the check above.
        m_textSampleRate = rate * std::pow(1000.0, 3 - m_textRateUnit);
        m_textTimeColumn = -1;
    } else {
        // Exactly one source of timing is active: -1 here marks the rate as unused, just as a time
        // column of -1 in the other branch marks the rate as entered by hand.
        m_textSampleRate = -1;
        m_textTimeColumn = ui.spRefColumn->value();
    }
    m_textStartRow = qMax(ui.spStartRow->value(), 1);
    return true;
}

// The model is cleared first, so wrong settings, an unreadable file or a file shorter than the
// start row leave the preview empty and not outdated.
void VxImportWizardDlg::RefreshTextPreview()
{
    m_textPreviewModel.clear();
    if (!ReadTextPageSettings(false))
        return;
    QFile file(m_ui->cbFileName->currentText());
    if (!file.open(QIODevice::ReadOnly))
        return;
    BlockLineReader lines(&file);
    // Start rows count from 1: a start row of 3 skips two lines, and the third supplies the column
    // titles.
    for (int n = 1; n < m_textStartRow; ++n) {
        if (!lines.NextLine())
            return;
    }
    int length = 0;
    // Each field is copied into a QString of its own, so the table does not depend on the reader's
    // line buffer after the next line is fetched.
    const auto fieldsOf = [this](char *line, int size) {
        QStringList out;
        LineFields fields(line, size, m_textSeparator ? m_textSeparator : ',');
        int n = 0;
        while (const char *f = fields.Next(&n))
            out << QString::fromLatin1(f, n);
        return out;
    };
    char *titles = lines.NextLine(&length);
    if (!titles)
        return;
    QStringList header{QString::number(m_textStartRow)};
    header << fieldsOf(titles, length);
    m_textPreviewModel.setColumnCount(header.size());
    m_textPreviewModel.setHorizontalHeaderLabels(header);
    // Ten lines are enough for judging the separator and keep the refresh short on large files,
    // since it runs after each change of a setting.
    for (int k = 0; k < 10; ++k) {
        char *line = lines.NextLine(&length);
        if (!line)
            break;
        QList<QStandardItem *> items{new QStandardItem(QString::number(m_textStartRow + k))};
        for (const QString &field : fieldsOf(line, length))
            items << new QStandardItem(field);
        // The model takes ownership of the items. Rows may have more or fewer fields than the
        // title line.
        m_textPreviewModel.appendRow(items);
    }
    m_ui->tbPreview_2->verticalHeader()->hide();
    // Clearing the model removed the columns, so the narrow number column is set up again once
    // they exist.
    m_ui->tbPreview_2->setColumnWidth(0, 25);
}

// Loads the selected source's record into the analog page's controls. It also writes to the
// record: rows and columns in use are raised to at least 1, and an unknown input type becomes
// single ended. An index outside the records changes nothing, and the result is true in either
// case.
bool VxImportWizardDlg::ShowSourceRecord()
{
    if (m_selectedSource < 0 || m_selectedSource >= SourceCount)
        return true;
    // The earlier state is restored at the end, so a caller that is already busy stays busy.
    // Without the flag, each text set below would run DsoSettingsChanged in the middle of the
    // load.
    const bool wasBusy = m_busy;
    m_busy = true;
    VxImportWizardForm &ui = *m_ui;
    ImportSourceRecord &r = m_sources[size_t(m_selectedSource)];

    switch (r.separator) {
    case '\t':
        ui.raTab->setChecked(true);
        break;
    case ' ':
        ui.raSpace->setChecked(true);
        break;
    case ',':
        ui.raComma->setChecked(true);
        break;
    case ';':
        ui.raSemi->setChecked(true);
        break;
    case '\0':
        ui.raComma->setChecked(true);
        break;
    default:
        ui.raOtherSep->setChecked(true);
        break;
    }
    // The box shows the separator in use even when one of the fixed buttons is chosen; '\0' is
    // shown as a comma, like the button above.
    ui.edOtherSep->setText(r.separator ? QString(QLatin1Char(r.separator)) : QStringLiteral(","));

    if (r.intervalByHand) {
        ui.raSRManual->setChecked(true);
        // The rate is derived from the interval and scaled to the largest unit that keeps it at 1
        // or more: 5000 ps gives 2e8 Hz, then 2e5 KHz, then 200.000 with unit 1, MHz. The loop
        // ends at GHz, so larger rates keep four or more digits. An interval of 0 is shown as
        // 0.000 Hz.
        double rate = r.sampleIntervalPs > 0 ? 1e12 / double(r.sampleIntervalPs) : 0;
        m_dsoRateUnit = 3;
        while (rate >= 1000 && m_dsoRateUnit > 0) {
            rate /= 1000;
            --m_dsoRateUnit;
        }
        ui.edSampleRate->setText(QString::asprintf("%.3lf", rate));
        ui.edSR_Col->setText(QStringLiteral("1"));
        ui.edSR_Row->setText(QStringLiteral("1"));
    } else {
        ui.raSRRefer->setChecked(true);
        // With a reference cell the manual box is disabled; it still gets a usable 200 MHz in case
        // the user switches over.
        ui.edSampleRate->setText(QStringLiteral("200"));
        m_dsoRateUnit = 1;
        r.intervalReferenceColumn = qMax(r.intervalReferenceColumn, 1);
        r.intervalReferenceRow = qMax(r.intervalReferenceRow, 1);
        ui.edSR_Col->setText(QString::number(r.intervalReferenceColumn));
        ui.edSR_Row->setText(QString::number(r.intervalReferenceRow));
    }
    ui.bnSR_Unit->setText(RateUnitText(m_dsoRateUnit));

    r.dataStartRow = qMax(r.dataStartRow, 1);
    ui.edRow->setText(QString::number(r.dataStartRow));
    ui.cbVoltUnit->setCurrentIndex(r.voltageUnit);
    r.dataColumn = qMax(r.dataColumn, 1);
    ui.edCol->setText(QString::number(r.dataColumn));

    if (r.inputType < 0 || r.inputType > 2)
        r.inputType = ImportSourceRecord::SingleEnded;
    if (r.inputType == ImportSourceRecord::DifferentialPlus)
        ui.raDiff_A->setChecked(true);
    else if (r.inputType == ImportSourceRecord::DifferentialMinus)
        ui.raDiff_B->setChecked(true);
    else
        ui.raSingleEnd->setChecked(true);

    const qint32 t = r.thresholdMicrovolts;
    // 1490000 is written as "1.490V", the spelling of the list's own entry, 500000 as "500.000mV"
    // and 800 as "800uV". Negative thresholds fall through to the last form and are written in
    // microvolts.
    ui.cbThreshold->setCurrentText(t >= 1000000 ? QString::asprintf("%.3lfV", t / 1e6)
                                   : t >= 1000  ? QString::asprintf("%.3lfmV", t / 1e3)
                                                : QString::asprintf("%duV", t));

    if (r.triggerByHand) {
        ui.raTrigManual->setChecked(true);
        ui.edTrigPos->setText(QString::number(r.triggerPosition));
        ui.edTR_Col->setText(QStringLiteral("1"));
        ui.edTR_Row->setText(QStringLiteral("1"));
    } else {
        ui.raTrigRefer->setChecked(true);
        ui.edTrigPos->setText(QStringLiteral("1"));
        r.triggerReferenceColumn = qMax(r.triggerReferenceColumn, 1);
        r.triggerReferenceRow = qMax(r.triggerReferenceRow, 1);
        ui.edTR_Col->setText(QString::number(r.triggerReferenceColumn));
        ui.edTR_Row->setText(QString::number(r.triggerReferenceRow));
    }
    m_busy = wasBusy;
    return true;
}

// Shares the table's width among the columns in proportion to their title widths: with 600 pixels
// available and titles of 400 in total, a title of 20 gets 30.
void VxImportWizardDlg::FitChannelColumns()
{
    QTableView *view = m_ui->tbDsoImportView;
    const int available = view->width() - 10;
    if (available <= 0)
        return;
    const QFontMetrics metrics(font());
    QVector<int> widths;
    int total = 0;
    for (int c = 0; c < m_channelModel.columnCount(); ++c) {
        const int w = metrics.horizontalAdvance(m_channelModel.headerData(c, Qt::Horizontal).toString());
        widths << w;
        total += w;
    }
    // The product is formed in 64 bits before the division, and the test of total avoids dividing
    // by zero when the titles have no width. Rounding down keeps the sum within the available
    // width.
    for (int c = 0; total > 0 && c < widths.size(); ++c)
        view->setColumnWidth(c, int(qint64(widths[c]) * available / total));
    m_ui->tbPreview->setColumnWidth(0, 25);
}

// Tries the name itself and then the suffixes 1 to 12; when all of them are taken the result is
// empty, and the caller has to handle that. With "CH1" and "ch11" in use, "CH1" yields "CH12". The
// base is cut to 25 characters before the suffix is added, so a result can have 27.
QString VxImportWizardDlg::MakeUniqueChannelName(const QString &name, int depth) const
{
    if (depth >= 13)
        return QString();
    const QString cut = name.left(25);
    const QString candidate = depth > 0 ? cut + QString::number(depth) : cut;
    for (const ImportSourceRecord &r : m_sources) {
        if (r.name.compare(candidate, Qt::CaseInsensitive) == 0)
            return MakeUniqueChannelName(cut, depth + 1);
    }
    return candidate;
}

// Picks the unit by magnitude and drops decimals for trailing zeros among the leading digits.
// 1490000 is reduced to 149, has no such zero and gives "1.490 V"; 1600000 is reduced to 160, has
// one and gives "1.60 V"; 1000000 stays at 1000, has three and gives "1 V".
QString VxImportWizardDlg::FormatMicrovolts(qint32 microvolts)
{
    // Widened to 64 bits so that negating the smallest 32-bit value below does not overflow.
    const qint64 v = microvolts;
    qint64 c = v;
    while (c > 1000 || c < -1000)
        c /= 10;
    int z = 0;
    while (c != 0 && c % 10 == 0 && z < 3) {
        c /= 10;
        ++z;
    }
    const int p = 3 - z;
    const qint64 magnitude = v < 0 ? -v : v;
    if (magnitude >= 1000000000)
        return QString::asprintf("%.*lf kV", p, double(v) / 1e9);
    if (magnitude >= 1000000)
        return QString::asprintf("%.*lf V", p, double(v) / 1e6);
    if (magnitude >= 1000)
        return QString::asprintf("%.*lf mV", p, double(v) / 1e3);
    return QString::asprintf("%d uV", int(v));
}

// Uses the largest unit that leaves at least 1 in front of the point, so 5000 becomes "5.000 ns".
// Values under 1000 are whole picoseconds and need no decimals.
QString VxImportWizardDlg::FormatPicoseconds(qint64 ps)
{
    if (ps >= 1000000000000LL)
        return QString::asprintf("%.3lf s", double(ps) / 1e12);
    if (ps >= 1000000000LL)
        return QString::asprintf("%.3lf ms", double(ps) / 1e9);
    if (ps >= 1000000LL)
        return QString::asprintf("%.3lf us", double(ps) / 1e6);
    if (ps >= 1000LL)
        return QString::asprintf("%.3lf ns", double(ps) / 1e3);
    return QString::asprintf("%d ps", int(ps));
}

void VxImportWizardDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FitChannelColumns();
}

void VxImportWizardDlg::on_bnBrowse_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Source File"), QDir::currentPath(),
                                                      tr("CSV(*.csv);;Text(*.txt);;All Files(*.*)"));
    if (path.isEmpty())
        return;
    m_ui->cbFileName->setCurrentText(path);
    UpdatePageControls();
}

// The first page either opens a settings page or imports on the spot. A double click on the format
// list calls this directly, past the disabled state of the button, so the empty path has to be
// checked here too.
void VxImportWizardDlg::on_bnNext_clicked()
{
    const int row = m_ui->ltFileFormat->currentRow();
    const QString source = m_ui->cbFileName->currentText();
    if (source.isEmpty() && row != DsoTextRow) {
        ShowError(tr("The file path is empty!"));
        return;
    }
    if (row == LaTextRow) {
        m_ui->stPageWidget->setCurrentIndex(TextPage);
        return;
    }
    if (row == DsoTextRow) {
        if (m_demo)
            ShowError(tr("** Analog signal import function is not supported in demo mode **"));
        else
            m_ui->stPageWidget->setCurrentIndex(DsoPage);
        return;
    }
    // Also catches row -1, when no format is selected, before the user is asked about an output
    // file.
    if (row != AgilentCsvRow && row != TlaExchangeRow && row != OtherTextRow) {
        ShowError(tr("File import failed, please re-verify the source file format."));
        return;
    }
    if (!ChooseOutputPath(source))
        return;
    QString detail;
    bool ok = false;
    if (row == AgilentCsvRow)
        ok = LaTextImport::ReadAgilentCsv(*m_builder, source, m_outputPath, &detail);
    else if (row == TlaExchangeRow)
        ok = LaTextImport::ReadTlaExchange(*m_builder, source, m_outputPath, &detail);
    else
        ok = LaTextImport::ReadOtherLaText(*m_builder, source, m_outputPath, &detail);
    if (ok)
        AcceptWithWarnings();
    else if (m_builder->ReadOk() == 0)
        ShowError(tr("File import failed, please re-verify the source file format."), detail);
}

void VxImportWizardDlg::on_bnPrevious_clicked()
{
    m_ui->stPageWidget->setCurrentIndex(FormatPage);
}

void VxImportWizardDlg::on_ltFileFormat_currentRowChanged(int)
{
    UpdatePageControls();
}

void VxImportWizardDlg::on_ltFileFormat_doubleClicked(const QModelIndex &)
{
    on_bnNext_clicked();
}

void VxImportWizardDlg::on_stPageWidget_currentChanged(int)
{
    // Sets the height for the new page; UpdatePageControls then adjusts the width and keeps this
    // height, so the order matters.
    resize(sizeHint());
    UpdatePageControls();
}

// The table row is the index into m_sources. It is stored first because the record, the preview
// and the enabled states that follow all depend on the selection; -1 stands for none.
void VxImportWizardDlg::onDSOSelectionChanged(const QItemSelection &, const QItemSelection &)
{
    if (m_busy)
        return;
    const QModelIndex current = m_ui->tbDsoImportView->currentIndex();
    m_selectedSource = current.isValid() ? current.row() : -1;
    ShowSourceRecord();
    RefreshDsoPreview();
    UpdatePageControls();
}

void VxImportWizardDlg::on_bnDelDSO_clicked() {}

void VxImportWizardDlg::on_bnChangeDSO_clicked() {}

void VxImportWizardDlg::on_ItemTextChanged(const QString &)
{
    on_ItemChanged();
}

void VxImportWizardDlg::on_ItemSelChanged(int)
{
    on_ItemChanged();
}

// The common end of the settings signals of both pages. The visible page decides what else
// happens: on the text page the refresh already rereads the settings, while the analog page passes
// them on to DsoSettingsChanged.
void VxImportWizardDlg::on_ItemChanged()
{
    if (m_busy)
        return;
    UpdatePageControls();
    if (m_ui->stPageWidget->currentIndex() == DsoPage)
        DsoSettingsChanged();
}

// Steps from GHz through MHz and KHz to Hz and back to GHz. The number in the box stays, so the
// rate it means changes; as no settings signal is raised by this button, the change is passed on
// explicitly.
void VxImportWizardDlg::on_bnSR_Unit_clicked()
{
    m_dsoRateUnit = (m_dsoRateUnit + 1) % 4;
    m_ui->bnSR_Unit->setText(RateUnitText(m_dsoRateUnit));
    UpdatePageControls();
    DsoSettingsChanged();
}

void VxImportWizardDlg::on_bnCancel_2_clicked()
{
    reject();
}

void VxImportWizardDlg::on_bnCancel_clicked()
{
    reject();
}

// Validates the settings again, this time with messages, and imports the delimited text. The
// settings go to the reader in a fresh local record, so a failed attempt leaves m_sources as it
// was.
void VxImportWizardDlg::on_bnOK_2_clicked()
{
    if (!ReadTextPageSettings(true))
        return;
    const QString source = m_ui->cbFileName->currentText();
    if (!source.contains(QLatin1Char('.'))) {
        ShowError(tr("Source file directory format error!"));
        return;
    }
    if (!ChooseOutputPath(source))
        return;
    ImportSourceRecord settings;
    settings.Reset(0);
    settings.sourcePath = source;
    settings.separator = m_textSeparator;
    settings.dataStartRow = m_textStartRow;
    // The time column of -1 set by ReadTextPageSettings is what tells a manual rate from a
    // reference column.
    settings.intervalByHand = m_textTimeColumn < 0;
    settings.intervalReferenceColumn = m_textTimeColumn;
    // The interval is the whole number of picoseconds in one sample: 2e8 Hz gives 5000 and 3e8 Hz
    // gives 3333. With a reference column, or a rate of 0, it is preset to 5000, the interval of
    // 200 MHz.
    settings.sampleIntervalPs = m_textSampleRate > 0 ? qint64(1e12 / m_textSampleRate) : 5000;
    QString detail;
    if (LaTextImport::ReadDelimitedLaText(*m_builder, source, m_outputPath, settings, &detail)) {
        // Stored only after success, as the first record.
        m_sources[0] = settings;
        AcceptWithWarnings();
    } else {
        ShowError(tr("Text file convertion fail, please check the file format and try again!"), detail);
    }
}

void VxImportWizardDlg::on_bnPrevious_2_clicked()
{
    m_ui->stPageWidget->setCurrentIndex(FormatPage);
}

void VxImportWizardDlg::on_bnCancel_3_clicked()
{
    reject();
}

// Nothing has to be stored beyond the unit: the update of the visible text page recomputes the
// sample rate from it, and the import does so once more.
void VxImportWizardDlg::on_bnSR_Unit_2_clicked()
{
    m_textRateUnit = (m_textRateUnit + 1) % 4;
    m_ui->bnSR_Unit_2->setText(RateUnitText(m_textRateUnit));
    UpdatePageControls();
}
