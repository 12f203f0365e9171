/*
 * Shows the save options of a report in a dialog and collects the user's changes in m_options. The
 * constructor builds the widgets, fills the cursor lists, then runs WriteControls to show the
 * options and UpdateControls to enable and hide what the choice of mode and the report allow. The
 * Save button runs ReadControls, the reverse of WriteControls, just before the dialog is accepted.
 * Rows and columns are counted from 1 on screen and from 0 in the options, so the two methods must
 * be changed together.
 */
#include "decode/ui/cPASaveCSV.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLineEdit *NumberField(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // Ten characters are enough for the largest int, 2147483647. A larger entry such as 9999999999
    // still fits the field, but toInt fails on it and Number gives 0.
    edit->setMaxLength(10);
    return edit;
}

int Number(const QLineEdit *edit)
{
    return edit->text().toInt(); // text that is not a number reads as 0
}

// Turns a number counted from 1 into one counted from 0: 5 becomes 4. Zero, which is also what a
// blank field reads as, stays 0 instead of becoming -1, the value the options use for a range that
// is not set.
int LessOne(int v)
{
    return v != 0 ? v - 1 : 0;
}

} // namespace

cPASaveCSV::cPASaveCSV(const ReportSaveOptions &options, QWidget *page, const QStringList &recentNames)
    : QDialog(page), m_options(options)
{
    setObjectName(QStringLiteral("cPASaveCSV"));
    setWindowTitle(tr("Save to TXT/CSV"));
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    auto *top = new QVBoxLayout(this);

    auto *total = new QHBoxLayout;
    total->addWidget(new QLabel(tr("Total number of lines:"), this));
    m_txtTotalLines = new QLabel(this);
    m_txtTotalLines->setObjectName(QStringLiteral("m_txtTotalLines"));
    m_txtTotalLines->setFrameShape(QFrame::Panel);
    total->addWidget(m_txtTotalLines, 1);
    top->addLayout(total);

    m_rbSaveAll = new QRadioButton(tr("Save all in one file"), this);
    m_rbSaveAll->setObjectName(QStringLiteral("m_rbSaveAll"));
    top->addWidget(m_rbSaveAll);
    auto *split = new QHBoxLayout;
    // The three radio buttons sit in different layouts but share the dialog as parent, and that is
    // what makes them exclude each other. Moving one into a group box would break this.
    m_rbSaveSplit = new QRadioButton(tr("Save each file within"), this);
    m_rbSaveSplit->setObjectName(QStringLiteral("m_rbSaveSplit"));
    m_edSaveSplit_Lines = NumberField(this, "m_edSaveSplit_Lines");
    split->addWidget(m_rbSaveSplit);
    split->addWidget(m_edSaveSplit_Lines);
    split->addWidget(new QLabel(tr("lines"), this));
    top->addLayout(split);
    m_rbSaveRange = new QRadioButton(tr("Save selected range"), this);
    m_rbSaveRange->setObjectName(QStringLiteral("m_rbSaveRange"));
    top->addWidget(m_rbSaveRange);

    m_gbRangeSel = new QGroupBox(tr("Select Range/Row"), this);
    m_gbRangeSel->setObjectName(QStringLiteral("m_gbRangeSel"));
    m_gbRangeSel->setCheckable(true);
    auto *range = new QGridLayout(m_gbRangeSel);
    m_edRowFrom = NumberField(m_gbRangeSel, "m_edRowFrom");
    m_edRowTo = NumberField(m_gbRangeSel, "m_edRowTo");
    m_cbRangeFrom = new QComboBox(m_gbRangeSel);
    m_cbRangeFrom->setObjectName(QStringLiteral("m_cbRangeFrom"));
    m_cbRangeTo = new QComboBox(m_gbRangeSel);
    m_cbRangeTo->setObjectName(QStringLiteral("m_cbRangeTo"));
    range->addWidget(new QLabel(tr("From"), m_gbRangeSel), 0, 0);
    range->addWidget(m_edRowFrom, 0, 1);
    range->addWidget(m_cbRangeFrom, 0, 2);
    range->addWidget(new QLabel(tr("To"), m_gbRangeSel), 1, 0);
    range->addWidget(m_edRowTo, 1, 1);
    range->addWidget(m_cbRangeTo, 1, 2);
    top->addWidget(m_gbRangeSel);

    m_gbColSelect = new QGroupBox(tr("Select Column Number"), this);
    m_gbColSelect->setObjectName(QStringLiteral("m_gbColSelect"));
    m_gbColSelect->setCheckable(true);
    auto *columns = new QGridLayout(m_gbColSelect);
    m_edColFrom = NumberField(m_gbColSelect, "m_edColFrom");
    m_edColTo = NumberField(m_gbColSelect, "m_edColTo");
    columns->addWidget(new QLabel(tr("From"), m_gbColSelect), 0, 0);
    columns->addWidget(m_edColFrom, 0, 1);
    columns->addWidget(new QLabel(tr("To"), m_gbColSelect), 1, 0);
    columns->addWidget(m_edColTo, 1, 1);
    top->addWidget(m_gbColSelect);

    m_cbAdvReport = new QCheckBox(tr("Advance report"), this);
    m_cbAdvReport->setObjectName(QStringLiteral("m_cbAdvReport"));
    top->addWidget(m_cbAdvReport);

    auto *saveAs = new QGroupBox(tr("Save as"), this);
    auto *saveLayout = new QHBoxLayout(saveAs);
    cbSaveFileName = new QComboBox(saveAs);
    cbSaveFileName->setObjectName(QStringLiteral("cbSaveFileName"));
    cbSaveFileName->setEditable(true);
    auto *browse = new QPushButton(QStringLiteral("..."), saveAs);
    browse->setObjectName(QStringLiteral("m_btnBrowse"));
    saveLayout->addWidget(cbSaveFileName, 1);
    saveLayout->addWidget(browse);
    top->addWidget(saveAs);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(tr("Save"), this);
    ok->setObjectName(QStringLiteral("bnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("bnCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, &cPASaveCSV::on_m_btnBrowse_clicked);
    connect(ok, &QPushButton::clicked, this, &cPASaveCSV::on_bnOK_clicked);
    connect(cancel, &QPushButton::clicked, this, &cPASaveCSV::on_bnCancel_clicked);
    // The clicked signals come from the user's actions and not from setChecked, so WriteControls
    // can set the buttons and boxes without running these slots.
    connect(m_rbSaveAll, &QRadioButton::clicked, this, &cPASaveCSV::on_m_rbSaveAll_clicked);
    connect(m_rbSaveSplit, &QRadioButton::clicked, this, &cPASaveCSV::on_m_rbSaveSplit_clicked);
    connect(m_rbSaveRange, &QRadioButton::clicked, this, &cPASaveCSV::on_m_rbSaveRange_clicked);
    connect(m_gbRangeSel, &QGroupBox::clicked, this, &cPASaveCSV::on_m_gbRangeSel_clicked);
    connect(m_gbColSelect, &QGroupBox::clicked, this, &cPASaveCSV::on_m_gbColSelect_clicked);

    // The lists must be filled before WriteControls, which looks up the stored cursors in them.
    // Each entry carries its letter code as data, 67 for cursor C, and 0 stands for the buffer's
    // head or end, just as SaveRowRange reads from and to.
    if (m_options.rangeKind == 0) {
        m_cbRangeFrom->addItem(tr("Buffer Head"), 0);
        m_cbRangeTo->addItem(tr("Buffer End"), 0);
        for (int letter = 'A'; letter <= 'Z'; ++letter) {
            if (m_options.CursorInUse(letter)) {
                m_cbRangeFrom->addItem(tr("Cursor ") + QChar(letter), letter);
                m_cbRangeTo->addItem(tr("Cursor ") + QChar(letter), letter);
            }
        }
    }
    // Without lines to save, or without a usable number of lines per file, the dialog starts from
    // the defaults. This drops the file name and the cursor table too and turns the range kind to
    // rows, so the cursor lists filled above are then hidden.
    if (m_options.linesPerFile <= 0 || m_options.lineCount <= 0)
        m_options.Reset();
    WriteControls();
    UpdateControls();
    // The first item added to an empty combo box becomes the current one and overwrites the edit
    // text, so the file name is put back after the recent names.
    cbSaveFileName->addItems(recentNames);
    cbSaveFileName->setEditText(m_options.fileName);
    // Connected last, so that the names filled in above do not reach onSaveNameChanged as if the
    // user had typed them.
    connect(cbSaveFileName, &QComboBox::editTextChanged, this, &cPASaveCSV::onSaveNameChanged);
    // Replaces the size that adjustSize found in UpdateControls; with a fixed size, later calls of
    // it no longer resize the dialog.
    setFixedSize(459, 521);
}

void cPASaveCSV::WriteControls()
{
    const ReportSaveOptions &o = m_options;
    cbSaveFileName->setEditText(o.fileName);
    // The three conditions leave just one button checked. Split wins when both flags are set, the
    // same precedence as in SaveRowRange.
    m_rbSaveSplit->setChecked(o.splitIntoFiles);
    m_rbSaveRange->setChecked(o.saveRange && !o.splitIntoFiles);
    m_rbSaveAll->setChecked(!o.splitIntoFiles && !o.saveRange);
    m_txtTotalLines->setText(QString::number(o.lineCount));
    m_edSaveSplit_Lines->setText(QString::number(o.linesPerFile));
    m_cbAdvReport->setChecked(o.advanceReport);
    m_gbColSelect->setChecked(o.columnSelection);
    // A stored cursor that is no longer in use has no entry in the list; the first entry, the
    // buffer's head or end, is chosen for it.
    const auto select = [](QComboBox *box, int value) {
        const int at = box->findData(value);
        box->setCurrentIndex(at < 0 ? 0 : at);
    };
    // Without a stored range the fields offer the whole report: 500 lines show as 1 to 500. The
    // column fields below do the same with columnCount.
    if (!o.saveRange) {
        m_edRowFrom->setText(QStringLiteral("1"));
        m_edRowTo->setText(QString::number(o.lineCount));
        m_cbRangeFrom->setCurrentIndex(0);
        m_cbRangeTo->setCurrentIndex(0);
    } else if (o.rangeKind == 1) {
        // Rows 9 to 19 in the options show as 10 to 20, and LessOne takes the 1 off again in
        // ReadControls.
        m_edRowFrom->setText(QString::number(o.from + 1));
        m_edRowTo->setText(QString::number(o.to + 1));
    } else {
        select(m_cbRangeFrom, o.from);
        select(m_cbRangeTo, o.to);
    }
    if (o.columnSelection) {
        m_edColFrom->setText(QString::number(o.columnFrom + 1));
        m_edColTo->setText(QString::number(o.columnTo + 1));
    } else {
        m_edColFrom->setText(QStringLiteral("1"));
        m_edColTo->setText(QString::number(o.columnCount));
    }
}

void cPASaveCSV::UpdateControls()
{
    m_edSaveSplit_Lines->setEnabled(m_rbSaveSplit->isChecked());
    m_gbColSelect->setEnabled(m_rbSaveRange->isChecked());
    m_gbRangeSel->setEnabled(m_rbSaveRange->isChecked());
    // Row fields and cursor lists share the same box, and the range kind decides which pair is
    // seen. The dialog has no control for the kind itself.
    const bool rows = m_options.rangeKind == 1;
    m_gbRangeSel->setTitle(rows ? tr("Select Row Number") : tr("Select Range"));
    m_cbRangeFrom->setVisible(!rows);
    m_cbRangeTo->setVisible(!rows);
    m_edRowFrom->setVisible(rows);
    m_edRowTo->setVisible(rows);
    // With no column box beside it, the range box has nothing to be chosen against and loses its
    // check mark.
    if (!m_options.columnSelectionOffered) {
        m_gbColSelect->hide();
        m_gbRangeSel->setCheckable(false);
    }
    if (!m_options.rangeSelectionOffered) {
        m_gbRangeSel->hide();
        // The range button also governs the column box, so it goes only when neither rows nor
        // columns are offered.
        if (!m_options.columnSelectionOffered)
            m_rbSaveRange->hide();
    }
    adjustSize();
}

void cPASaveCSV::ReadControls()
{
    ReportSaveOptions &o = m_options;
    o.fileName = cbSaveFileName->currentText();
    o.splitIntoFiles = m_rbSaveSplit->isChecked();
    o.saveRange = m_rbSaveRange->isChecked();
    // A split save needs at least one line per file.
    o.linesPerFile = qMax(1, Number(m_edSaveSplit_Lines));
    o.advanceReport = m_cbAdvReport->isChecked();
    o.columnSelection = m_gbColSelect->isChecked();
    // from and to are read in every mode, but they count only for a range save: PlanSave sets them
    // anew for each split part, and a save of everything ignores them.
    if (o.rangeKind == 1) {
        o.from = LessOne(Number(m_edRowFrom));
        o.to = LessOne(Number(m_edRowTo));
    } else {
        o.from = m_cbRangeFrom->currentData().toInt();
        o.to = m_cbRangeTo->currentData().toInt();
    }
    o.columnFrom = LessOne(Number(m_edColFrom));
    o.columnTo = LessOne(Number(m_edColTo));
}

void cPASaveCSV::on_m_btnBrowse_clicked()
{
    QString filter;
    const QString name =
        QFileDialog::getSaveFileName(this, tr("Save Text file"), cbSaveFileName->currentText(),
                                     tr("TEXT files (*.TXT);; CSV files (*.CSV)"), &filter);
    // A cancelled file dialog gives an empty name; the name, the format and the overwrite flag
    // then stay as they were.
    if (name.isEmpty())
        return;
    // Setting the text also runs onSaveNameChanged, so the flag is cleared after it and that value
    // stands. The file dialog has by then asked about replacing an existing file itself.
    cbSaveFileName->setEditText(name);
    // The format follows the chosen filter, not the suffix of the name. The test looks for the
    // capital letters CSV, so a translation of the filter text has to keep them in the second
    // filter and out of the first.
    m_options.csv = filter.contains(QLatin1String("CSV"));
    m_confirmOverwrite = false;
}

void cPASaveCSV::on_bnOK_clicked()
{
    const QString name = cbSaveFileName->currentText();
    // Any answer but Yes returns with the dialog still open and m_options untouched, because
    // ReadControls has not run yet.
    if (m_confirmOverwrite && QFileInfo::exists(name)) {
        const auto answer = QMessageBox::warning(this, tr("Confirm File Save"),
                                                 QFileInfo(name).fileName() + QLatin1Char(' ') +
                                                     tr("already exists.\nDo you want to replace it?"),
                                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    // The controls are read before accept, so that the options are complete by the time the dialog
    // reports its result.
    ReadControls();
    accept();
}
