/*
 * Builds the import wizard's widgets in code: three pages in one stack, for the file format, the
 * oscilloscope sources and the delimited text. SetupUi creates the widgets, names them, lays them
 * out and finally calls RetranslateUi, which sets the captions and can run again later. Small
 * helpers create named widgets and the separator group that two pages share. No signals are
 * connected and no models attached here; the dialog reaches the widgets through the form's
 * members, which are valid once SetupUi has run.
 */
#include "fileio/ui/VxImportWizardForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace import_wizard_form {

// The parent owns and deletes the widget. The name is copied into a QString, so a caller may pass
// qPrintable of a temporary. Object names follow the members, and the dialog's slots such as
// on_bnNext_clicked use them in Qt's naming scheme, so a renamed widget needs its slot renamed
// too.
template <typename T> T *Make(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A maxWidth of 0 sets no limit, as for edTrigPos, which fills the rest of its row.
QLineEdit *Edit(QWidget *parent, const char *name, int maxWidth)
{
    auto *e = Make<QLineEdit>(parent, name);
    if (maxWidth > 0)
        e->setMaximumWidth(maxWidth);
    return e;
}

// The context is the dialog's class name, under which the translations are looked up. Without a
// matching entry the English text is returned, so a caption is not left empty.
QString Text(const char *text)
{
    return QCoreApplication::translate("VxImportWizardDlg", text);
}

// A "Separate by" group: comma, space, tab, semicolon and another character
// in its edit, named with the page's suffix ("" or "_2").
QGroupBox *SeparatorGroup(QWidget *parent, const QString &suffix, QRadioButton **comma, QRadioButton **space,
                          QRadioButton **tab, QRadioButton **semi, QRadioButton **other, QLineEdit **edit)
{
    // The joined name is a temporary that lives until the end of the statement, long enough for
    // Make to copy it.
    auto *group = Make<QGroupBox>(parent, qPrintable("gbSeparator" + suffix));
    auto *row = new QHBoxLayout(group);
    // The addresses and the names run in parallel: entry 2 with suffix "_2" fills *tab with a
    // button named "raTab_2". The creation order also matters to RetranslateUi, which assigns
    // captions by position. Sharing the group as parent makes the five buttons exclude one
    // another.
    QRadioButton **radios[] = {comma, space, tab, semi, other};
    const char *names[] = {"raComma", "raSpace", "raTab", "raSemi", "raOtherSep"};
    for (int i = 0; i < 5; ++i) {
        *radios[i] = Make<QRadioButton>(group, qPrintable(names[i] + suffix));
        row->addWidget(*radios[i]);
    }
    *edit = Edit(group, qPrintable("edOtherSep" + suffix), 50);
    row->addWidget(*edit);
    return group;
}

} // namespace import_wizard_form

using namespace import_wizard_form;

// Meant for a dialog that has no layout yet, since a second top-level layout would be rejected by
// Qt. The widgets belong to their parents and go with the dialog, so the form's pointers must not
// be used after that.
void VxImportWizardForm::SetupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("VxImportWizardDlg"));
    dialog->resize(1157, 518);
    // Set before any child exists, so that the heading font, which is copied from a label further
    // down, starts from this family.
    QFont font = dialog->font();
    font.setFamily(QStringLiteral("Arial"));
    dialog->setFont(font);
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(5, 5, 5, 5);
    stPageWidget = Make<QStackedWidget>(dialog, "stPageWidget");
    outer->addWidget(stPageWidget);

    // Page 0.
    page = Make<QWidget>(stPageWidget, "page");
    {
        auto *v = new QVBoxLayout(page);
        label_2 = Make<QLabel>(page, "label_2");
        // A copy of the label's own font, made bold and two points larger: 9 becomes 11. Both
        // headings of the page share it.
        QFont heading = label_2->font();
        heading.setBold(true);
        heading.setPointSize(heading.pointSize() + 2);
        label_2->setFont(heading);
        label = Make<QLabel>(page, "label");
        ltFileFormat = Make<QListWidget>(page, "ltFileFormat");
        label_3 = Make<QLabel>(page, "label_3");
        label_3->setFont(heading);
        label_4 = Make<QLabel>(page, "label_4");
        cbFileName = Make<QComboBox>(page, "cbFileName");
        // Editable, so that a path can be typed as well as picked with the browse button.
        cbFileName->setEditable(true);
        bnBrowse = Make<QToolButton>(page, "bnBrowse");
        bnBrowse->setIcon(QIcon(QStringLiteral(":/icon/res/FileBrowse32.png")));
        bnNext = Make<QPushButton>(page, "bnNext");
        bnCancel = Make<QPushButton>(page, "bnCancel");
        v->addWidget(label_2);
        v->addWidget(label);
        // The stretch of 1 gives the list the page's spare height, while the labels and fields
        // keep their own.
        v->addWidget(ltFileFormat, 1);
        v->addWidget(label_3);
        v->addWidget(label_4);
        // Created without a parent; addLayout puts it under the page's layout, which then owns it.
        auto *file = new QHBoxLayout;
        file->addWidget(cbFileName, 1);
        file->addWidget(bnBrowse);
        v->addLayout(file);
        auto *buttons = new QHBoxLayout;
        // The stretch in front pushes the buttons to the right edge.
        buttons->addStretch(1);
        buttons->addWidget(bnNext);
        buttons->addWidget(bnCancel);
        v->addLayout(buttons);
    }
    // The order of the addWidget calls gives the page numbers. They must agree with StackPage in
    // the dialog, where FormatPage is 0, DsoPage 1 and TextPage 2; DsoSettingsChanged compares the
    // current index with DsoPage.
    stPageWidget->addWidget(page);

    // Page 1.
    page_2 = Make<QWidget>(stPageWidget, "page_2");
    {
        // Two columns of equal stretch: the channel list with its buttons on the left, the
        // settings and preview on the right.
        auto *h = new QHBoxLayout(page_2);
        auto *left = new QVBoxLayout;
        label_5 = Make<QLabel>(page_2, "label_5");
        tbDsoImportView = Make<QTableView>(page_2, "tbDsoImportView");
        // Whole rows and one at a time, because the dialog keeps a single selected record, and a
        // row stands for one record.
        tbDsoImportView->setSelectionBehavior(QAbstractItemView::SelectRows);
        tbDsoImportView->setSelectionMode(QAbstractItemView::SingleSelection);
        bnAddDSO = Make<QPushButton>(page_2, "bnAddDSO");
        bnDelDSO = Make<QPushButton>(page_2, "bnDelDSO");
        bnChangeDSO = Make<QPushButton>(page_2, "bnChangeDSO");
        left->addWidget(label_5);
        left->addWidget(tbDsoImportView, 1);
        auto *sourceButtons = new QHBoxLayout;
        sourceButtons->addWidget(bnAddDSO);
        sourceButtons->addWidget(bnDelDSO);
        sourceButtons->addWidget(bnChangeDSO);
        left->addLayout(sourceButtons);
        h->addLayout(left, 1);

        auto *right = new QVBoxLayout;
        // Holds the three settings groups in one widget. The preview and the buttons below are
        // outside it, so showing or enabling this widget does not affect them.
        wdDsoImportSetting = Make<QWidget>(page_2, "wdDsoImportSetting");
        auto *settings = new QVBoxLayout(wdDsoImportSetting);
        // Without this the nested layout would add its own margins, and the groups would be
        // indented against the preview.
        settings->setContentsMargins(0, 0, 0, 0);
        gbDataProcess = Make<QGroupBox>(wdDsoImportSetting, "gbDataProcess");
        auto *process = new QGridLayout(gbDataProcess);
        gbSeparator = SeparatorGroup(gbDataProcess, QString(), &raComma, &raSpace, &raTab, &raSemi,
                                     &raOtherSep, &edOtherSep);
        // Spans the four columns of the grid, so the row of separators does not widen the first
        // column used by the labels below.
        process->addWidget(gbSeparator, 0, 0, 1, 4);
        label_6 = Make<QLabel>(gbDataProcess, "label_6");
        // No entries are added here. StoreDsoSettings stores the index as the record's voltage
        // unit, so entries must follow the order V, mV, uV used for the channel table.
        cbVoltUnit = Make<QComboBox>(gbDataProcess, "cbVoltUnit");
        process->addWidget(label_6, 1, 0);
        process->addWidget(cbVoltUnit, 1, 1);
        // A parent of their own makes the three input type buttons one exclusive set.
        // StoreDsoSettings treats neither differential button being checked as single-ended.
        wdInputSel = Make<QWidget>(gbDataProcess, "wdInputSel");
        auto *input = new QGridLayout(wdInputSel);
        input->setContentsMargins(0, 0, 0, 0);
        raSingleEnd = Make<QRadioButton>(wdInputSel, "raSingleEnd");
        lbThreshold = Make<QLabel>(wdInputSel, "lbThreshold");
        lbThreshold->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cbThreshold = Make<QComboBox>(wdInputSel, "cbThreshold");
        // Free text is allowed beside the list, and StoreDsoSettings parses the current text, not
        // an index. The list holds at most ten entries.
        cbThreshold->setEditable(true);
        cbThreshold->setMaxCount(10);
        cbThreshold->setMaximumWidth(100);
        raDiff_A = Make<QRadioButton>(wdInputSel, "raDiff_A");
        raDiff_B = Make<QRadioButton>(wdInputSel, "raDiff_B");
        input->addWidget(raSingleEnd, 0, 0);
        input->addWidget(lbThreshold, 0, 1);
        input->addWidget(cbThreshold, 0, 2);
        input->addWidget(raDiff_A, 1, 0);
        // Spans the two columns that the threshold label and its box take in the row above.
        input->addWidget(raDiff_B, 1, 1, 1, 2);
        process->addWidget(wdInputSel, 2, 0, 1, 4);
        label_7 = Make<QLabel>(gbDataProcess, "label_7");
        edRow = Edit(gbDataProcess, "edRow", 100);
        label_8 = Make<QLabel>(gbDataProcess, "label_8");
        process->addWidget(label_7, 3, 0);
        process->addWidget(edRow, 3, 1);
        process->addWidget(label_8, 3, 2);
        label_9 = Make<QLabel>(gbDataProcess, "label_9");
        edCol = Edit(gbDataProcess, "edCol", 100);
        process->addWidget(label_9, 4, 0);
        process->addWidget(edCol, 4, 1);
        settings->addWidget(gbDataProcess);

        gbSampleItv = Make<QGroupBox>(wdDsoImportSetting, "gbSampleItv");
        auto *interval = new QGridLayout(gbSampleItv);
        // The two radio buttons of this group share its box as parent, so choosing one clears the
        // other. The row field stands before the column field, matching the captions; the channel
        // table prints the pair the other way round.
        raSRRefer = Make<QRadioButton>(gbSampleItv, "raSRRefer");
        edSR_Row = Edit(gbSampleItv, "edSR_Row", 50);
        label_10 = Make<QLabel>(gbSampleItv, "label_10");
        edSR_Col = Edit(gbSampleItv, "edSR_Col", 50);
        raSRManual = Make<QRadioButton>(gbSampleItv, "raSRManual");
        edSampleRate = Edit(gbSampleItv, "edSampleRate", 75);
        // Gets no caption here or in RetranslateUi. Its text is the current unit, which the dialog
        // sets together with the rate, so setting the captions again leaves the unit as it is.
        bnSR_Unit = Make<QPushButton>(gbSampleItv, "bnSR_Unit");
        interval->addWidget(raSRRefer, 0, 0);
        interval->addWidget(edSR_Row, 0, 1);
        interval->addWidget(label_10, 0, 2);
        interval->addWidget(edSR_Col, 0, 3);
        interval->addWidget(raSRManual, 1, 0);
        interval->addWidget(edSampleRate, 1, 1);
        interval->addWidget(bnSR_Unit, 1, 2);
        settings->addWidget(gbSampleItv);

        // Built like the interval group, with a reference cell or a value entered by hand. The
        // position field is also written in the reference case, to show what was read from the
        // file.
        gbTrigPos = Make<QGroupBox>(wdDsoImportSetting, "gbTrigPos");
        auto *trigger = new QGridLayout(gbTrigPos);
        raTrigRefer = Make<QRadioButton>(gbTrigPos, "raTrigRefer");
        edTR_Row = Edit(gbTrigPos, "edTR_Row", 50);
        label_11 = Make<QLabel>(gbTrigPos, "label_11");
        edTR_Col = Edit(gbTrigPos, "edTR_Col", 50);
        raTrigManual = Make<QRadioButton>(gbTrigPos, "raTrigManual");
        edTrigPos = Edit(gbTrigPos, "edTrigPos", 0);
        trigger->addWidget(raTrigRefer, 0, 0);
        trigger->addWidget(edTR_Row, 0, 1);
        trigger->addWidget(label_11, 0, 2);
        trigger->addWidget(edTR_Col, 0, 3);
        trigger->addWidget(raTrigManual, 1, 0);
        trigger->addWidget(edTrigPos, 1, 1, 1, 3);
        settings->addWidget(gbTrigPos);
        right->addWidget(wdDsoImportSetting);

        label_12 = Make<QLabel>(page_2, "label_12");
        tbPreview = Make<QTableView>(page_2, "tbPreview");
        bnApply = Make<QPushButton>(page_2, "bnApply");
        right->addWidget(label_12);
        right->addWidget(tbPreview, 1);
        right->addWidget(bnApply);
        bnPrevious = Make<QPushButton>(page_2, "bnPrevious");
        bnOK = Make<QPushButton>(page_2, "bnOK");
        bnCancel_2 = Make<QPushButton>(page_2, "bnCancel_2");
        // These buttons belong to the right column and not to the full page width, so they line up
        // under the preview.
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(bnPrevious);
        buttons->addWidget(bnOK);
        buttons->addWidget(bnCancel_2);
        right->addLayout(buttons);
        h->addLayout(right, 1);
    }
    stPageWidget->addWidget(page_2);

    // Page 2.
    page_3 = Make<QWidget>(stPageWidget, "page_3");
    {
        auto *v = new QVBoxLayout(page_3);
        auto *top = new QHBoxLayout;
        // The suffix keeps the object names apart from those of page 1. Both pages live in the
        // same dialog, and a lookup by name would otherwise find whichever widget comes first.
        gbSeparator_2 = SeparatorGroup(page_3, QStringLiteral("_2"), &raComma_2, &raSpace_2, &raTab_2,
                                       &raSemi_2, &raOtherSep_2, &edOtherSep_2);
        top->addWidget(gbSeparator_2);
        gbSampleItv_2 = Make<QGroupBox>(page_3, "gbSampleItv_2");
        auto *interval = new QGridLayout(gbSampleItv_2);
        raSRRefer_2 = Make<QRadioButton>(gbSampleItv_2, "raSRRefer_2");
        spRefColumn = Make<QSpinBox>(gbSampleItv_2, "spRefColumn");
        // Columns count from 1. A spin box starts at 0, so setting this range also moves its value
        // to 1, and typed numbers outside 1 to 99 are not accepted.
        spRefColumn->setRange(1, 99);
        raSRManual_2 = Make<QRadioButton>(gbSampleItv_2, "raSRManual_2");
        edSampleRate_2 = Edit(gbSampleItv_2, "edSampleRate_2", 75);
        bnSR_Unit_2 = Make<QPushButton>(gbSampleItv_2, "bnSR_Unit_2");
        interval->addWidget(raSRRefer_2, 0, 0);
        interval->addWidget(spRefColumn, 0, 1);
        interval->addWidget(raSRManual_2, 1, 0);
        interval->addWidget(edSampleRate_2, 1, 1);
        interval->addWidget(bnSR_Unit_2, 1, 2);
        top->addWidget(gbSampleItv_2);
        v->addLayout(top);
        auto *start = new QHBoxLayout;
        label_16 = Make<QLabel>(page_3, "label_16");
        spStartRow = Make<QSpinBox>(page_3, "spStartRow");
        // The range again makes 1 the starting value, so the data begins at the first row until
        // the user changes it.
        spStartRow->setRange(1, 99);
        label_17 = Make<QLabel>(page_3, "label_17");
        start->addWidget(label_16);
        start->addWidget(spStartRow);
        start->addWidget(label_17);
        start->addStretch(1);
        v->addLayout(start);
        label_14 = Make<QLabel>(page_3, "label_14");
        tbPreview_2 = Make<QTableView>(page_3, "tbPreview_2");
        v->addWidget(label_14);
        // The preview takes the height left over by the settings above it.
        v->addWidget(tbPreview_2, 1);
        bnPrevious_2 = Make<QPushButton>(page_3, "bnPrevious_2");
        bnOK_2 = Make<QPushButton>(page_3, "bnOK_2");
        bnCancel_3 = Make<QPushButton>(page_3, "bnCancel_3");
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(bnPrevious_2);
        buttons->addWidget(bnOK_2);
        buttons->addWidget(bnCancel_3);
        v->addLayout(buttons);
    }
    stPageWidget->addWidget(page_3);
    // The wizard opens on the format page.
    stPageWidget->setCurrentIndex(0);
    // Comes last because RetranslateUi uses widgets of all three pages, which must exist by then.
    RetranslateUi(dialog);
}

// Sets captions and titles and leaves entered values, selections and the unit buttons untouched,
// so it can be called again after a language change. The English texts are the lookup keys:
// altering one, even its blanks, separates it from its translation.
void VxImportWizardForm::RetranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(Text("Import Setting Dialog"));
    label_2->setText(Text("File Format"));
    label->setText(Text("Select a file format"));
    label_3->setText(Text("Select File"));
    label_4->setText(Text("Enter a file name or browse"));
    bnNext->setText(Text("Next"));
    bnCancel->setText(Text("Cancel"));

    label_5->setText(Text("Channel List"));
    bnAddDSO->setText(Text("Add New Data"));
    bnDelDSO->setText(Text("Delete"));
    bnChangeDSO->setText(Text("Change Source"));
    gbDataProcess->setTitle(Text("Data Process Settings"));
    // Both separator groups have the same five buttons, so one loop serves page 1 and page 2.
    for (QGroupBox *group : {gbSeparator, gbSeparator_2}) {
        group->setTitle(Text("Separate by"));
        // findChildren returns the buttons in the order they were created, which SeparatorGroup
        // fixes as comma, space, tab, semicolon, other. The texts below must keep that order, or a
        // button would carry another separator's caption.
        const QList<QRadioButton *> radios = group->findChildren<QRadioButton *>();
        // The macro leaves the literal as it is and marks it for the translation tools, which
        // cannot follow the variable passed to Text. The lookup happens in the loop, in the same
        // context.
        const char *texts[] = {QT_TRANSLATE_NOOP("VxImportWizardDlg", "Comma"),
                               QT_TRANSLATE_NOOP("VxImportWizardDlg", "Space"),
                               QT_TRANSLATE_NOOP("VxImportWizardDlg", "Tab"),
                               QT_TRANSLATE_NOOP("VxImportWizardDlg", "Semicolon"),
                               QT_TRANSLATE_NOOP("VxImportWizardDlg", "Other: ")};
        // Limited by both counts, so a radio button added to the group later would stay without a
        // caption instead of reading past the texts.
        for (int i = 0; i < radios.size() && i < 5; ++i)
            radios[i]->setText(Text(texts[i]));
    }
    label_6->setText(Text("Voltage Unit:"));
    raSingleEnd->setText(Text("Single End:"));
    lbThreshold->setText(Text("Threshold"));
    raDiff_A->setText(Text("Differential: Data+"));
    raDiff_B->setText(Text("Differential: Data-"));
    label_7->setText(Text("Data start from row"));
    label_8->setText(Text("to file end."));
    label_9->setText(Text("Get data from column"));
    gbSampleItv->setTitle(Text("Sampling Interval Settings"));
    // Reads as one sentence across the row: this caption, the row field, ", Column", then the
    // column field. Moving a field in the grid means changing these captions as well.
    raSRRefer->setText(Text("Refering: Row"));
    label_10->setText(Text(", Column"));
    // The caption runs on into the rate field and the unit button, hence the equals sign and the
    // trailing blank.
    raSRManual->setText(Text("Sampling Rate = "));
    gbTrigPos->setTitle(Text("Trigger Position Settings"));
    raTrigRefer->setText(Text("Refering: Row"));
    label_11->setText(Text(", Column"));
    raTrigManual->setText(Text("Trigger at sample"));
    label_12->setText(Text("File Preview"));
    bnApply->setText(Text("Apply current settings to all channels"));
    bnPrevious->setText(Text("Previous"));
    bnOK->setText(Text("Process"));
    bnCancel_2->setText(Text("Cancel"));

    gbSampleItv_2->setTitle(Text("Sampling Interval Settings"));
    // Page 2 asks for a column alone, so there is no second label as in the page 1 group.
    raSRRefer_2->setText(Text("Refering: Column"));
    raSRManual_2->setText(Text("Sampling Rate = "));
    label_16->setText(Text("Data start from row"));
    label_17->setText(Text("to file end."));
    label_14->setText(Text("File Preview"));
    bnPrevious_2->setText(Text("Previous"));
    bnOK_2->setText(Text("Process"));
    bnCancel_3->setText(Text("Cancel"));
}
