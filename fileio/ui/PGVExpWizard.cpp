/*
 * Runs the settings dialog of a vector export: the widgets hold the choices, and the accessors
 * translate them on demand with the help of PgvWizardRules. A change of model rebuilds the list of
 * working frequencies; the sample rate, the current frequency and the conversion method together
 * decide the conversion note. Next and Previous step through the stacked pages, and Next on the
 * last page accepts the dialog once a file name is present. Nothing is copied out on acceptance,
 * so the accessors need the dialog to be alive still, and with it the cursor record when one was
 * given.
 */
#include "fileio/ui/PGVExpWizard.h"

#include "ui_PGVExpWizard.h"

#include "app/core/FormatHelpers.h"
#include "fileio/core/PgModelTable.h"
#include "fileio/core/PgvWizardRules.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

constexpr int kPgDefaultModel = 2;
constexpr int kPgDefaultIdleUs = 10;

// QFileDialog::getSaveFileName has further, defaulted parameters that a function pointer does not
// carry; this wrapper gives it the four-argument shape of BrowseFunction.
QString runSaveFileDialog(QWidget *parent, const QString &caption, const QString &start,
                          const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

} // namespace

// An empty browse is replaced by the real save dialog, so on_bnBrowse_clicked can call m_browse
// without testing it.
PGVExpWizard::PGVExpWizard(quint64 sampleRate, const CURSOR_INFO *cursors, QWidget *parent,
                           BrowseFunction browse)
    : QDialog(parent), m_ui(new Ui::PGVExpWizard), m_sampleRate(sampleRate), m_cursors(cursors),
      m_browse(browse ? std::move(browse) : BrowseFunction(runSaveFileDialog))
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(470, 444);
    m_ui->stackedWidget->setCurrentIndex(0);

    for (int i = 0; i < PgModelCount(); ++i)
        m_ui->cbModel->addItem(QString::fromLatin1(PgModelAt(i).name), PgModelAt(i).id);
    m_ui->raUseIdleCmp->setChecked(true);
    m_ui->spIdleConv->setValue(kPgDefaultIdleUs);
    m_ui->raRealSample->setChecked(true);
    m_ui->ckRepeat->setChecked(true);
    // Selected before the model's signal is connected, so no slot runs here; the explicit fill and
    // info calls further down do that work for the first display.
    m_ui->cbModel->setCurrentIndex(kPgDefaultModel);

    // The positions in both lists are what PgvWizardRules receives: 0 is the buffer's edge, 1 to 6
    // are the cursors T and A to E, and 7 exists in the end list only. A new or moved entry
    // changes what the rules are asked for.
    m_ui->cbRangeStart->addItems({tr("Buffer Start"), tr("Cursor T"), tr("Cursor A"), tr("Cursor B"),
                                  tr("Cursor C"), tr("Cursor D"), tr("Cursor E")});
    m_ui->cbRangeEnd->addItems({tr("Buffer End"), tr("Cursor T"), tr("Cursor A"), tr("Cursor B"),
                                tr("Cursor C"), tr("Cursor D"), tr("Cursor E"), tr("PG Limitation")});
    m_ui->cbRangeEnd->setCurrentIndex(m_ui->cbRangeEnd->count() - 1);

    // The form's rate is a placeholder: the page's own rate, written as the
    // toolbar's rate menu writes it, is what the working frequency and the
    // conversion ratio are weighed against.
    m_ui->lbSampleRate->setText(FormatFrequencyText(double(m_sampleRate), 1));

    FillWorkFrequencies(m_ui->cbModel->currentIndex());
    connect(m_ui->cbModel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PGVExpWizard::on_PGModelSelChanged);
    connect(m_ui->raRealSample, &QRadioButton::clicked, this, &PGVExpWizard::on_ConvertMethodChanged);
    connect(m_ui->raSlowerSig, &QRadioButton::clicked, this, &PGVExpWizard::on_ConvertMethodChanged);
    UpdateModelInfo(m_ui->cbModel->currentIndex());
    UpdateConvertInfo();
    UpdateNavigationButtons();
}

// Defined here, where the form's generated type is complete, because the unique_ptr in the header
// has to delete it.
PGVExpWizard::~PGVExpWizard() = default;

QString PGVExpWizard::GetFileName() const
{
    return m_ui->cbFileDir->currentText();
}

// Without a cursor record the start is 0 whatever entry is chosen; GetRangeEnd answers NoRangeEnd
// in the same case.
quint64 PGVExpWizard::GetRangeStart() const
{
    return m_cursors ? PgvWizardRules::RangeStartTime(*m_cursors, m_ui->cbRangeStart->currentIndex()) : 0;
}

quint64 PGVExpWizard::GetRangeEnd() const
{
    const int index = m_ui->cbRangeEnd->currentIndex();
    return m_cursors ? PgvWizardRules::RangeEndTime(*m_cursors, index) : PgvWizardRules::NoRangeEnd;
}

qint32 PGVExpWizard::GetPgMemoryLimit() const
{
    return PgvWizardRules::MemoryLimit(PgModelAt(m_ui->cbModel->currentIndex()),
                                       m_ui->cbRangeEnd->currentIndex());
}

// An empty frequency list has no current data, which converts to 0.
quint64 PGVExpWizard::GetWorkFrequency() const
{
    return m_ui->cbWorkFreq->currentData().toULongLong();
}

// The result is -1 when raNoIdleCmp is chosen; the number in the spin box is then ignored.
qint32 PGVExpWizard::GetIdleLoopThreshold() const
{
    return m_ui->raNoIdleCmp->isChecked() ? -1 : m_ui->spIdleConv->value();
}

bool PGVExpWizard::IsSlowerSpeedConvert() const
{
    return m_ui->raSlowerSig->isChecked();
}

bool PGVExpWizard::IsRepeatOutput() const
{
    return m_ui->ckRepeat->isChecked();
}

void PGVExpWizard::on_bnNext_clicked()
{
    QStackedWidget *pages = m_ui->stackedWidget;
    if (pages->currentIndex() < pages->count() - 1) {
        pages->setCurrentIndex(pages->currentIndex() + 1);
    } else if (!m_ui->cbFileDir->currentText().isEmpty()) {
        accept();
        return;
    } else {
        // The dialog stays open on the last page, so the user can go back and enter the name.
        QMessageBox::warning(this, tr("Error"), tr("File directory is empty!"), QMessageBox::Ok);
    }
    UpdateNavigationButtons();
}

void PGVExpWizard::on_bnPrevious_clicked()
{
    QStackedWidget *pages = m_ui->stackedWidget;
    if (pages->currentIndex() > 0)
        pages->setCurrentIndex(pages->currentIndex() - 1);
    UpdateNavigationButtons();
}

void PGVExpWizard::on_bnCancel_clicked()
{
    reject();
}

void PGVExpWizard::on_bnBrowse_clicked()
{
    const QString chosen =
        m_browse(this, tr("Save file"), QStringLiteral("*.pgv"), tr("PG Vector Files(.pgv)"));
    // A cancelled dialog keeps the name the box holds.
    const QString name = PgvWizardRules::BrowsedFileName(chosen);
    if (!name.isEmpty())
        m_ui->cbFileDir->setCurrentText(name);
}

void PGVExpWizard::on_cbWorkFreq_currentIndexChanged(int)
{
    UpdateConvertInfo();
}

// The conversion note needs no call here: refilling the frequencies changes the current entry of
// cbWorkFreq, and its slot updates the note.
void PGVExpWizard::on_PGModelSelChanged(int index)
{
    FillWorkFrequencies(index);
    UpdateModelInfo(index);
}

void PGVExpWizard::on_ConvertMethodChanged()
{
    UpdateConvertInfo();
}

// Clearing drops the earlier choice, and the first entry added becomes the current one. Both steps
// can raise currentIndexChanged, so UpdateConvertInfo may run while the list is still empty and
// then sees a frequency of 0.
void PGVExpWizard::FillWorkFrequencies(int model)
{
    m_ui->cbWorkFreq->clear();
    for (quint64 f : PgWorkFrequenciesUpTo(PgModelAt(model).maxClockHz))
        m_ui->cbWorkFreq->addItem(FormatFrequencyText(double(f), 0), qint64(f));
}

void PGVExpWizard::UpdateModelInfo(int model)
{
    m_ui->lbModelInfo->setText(PgvWizardRules::ModelInfoText(PgModelAt(model)));
}

void PGVExpWizard::UpdateConvertInfo()
{
    const QString text = PgvWizardRules::ConvertInfoText(
        m_sampleRate, m_ui->cbWorkFreq->currentData().toLongLong(), m_ui->raSlowerSig->isChecked());
    // An empty text means there is nothing to show for these values, and the label keeps its last
    // note.
    if (!text.isEmpty())
        m_ui->lbConvertInfo->setText(text);
}

void PGVExpWizard::UpdateNavigationButtons()
{
    QStackedWidget *pages = m_ui->stackedWidget;
    const bool last = pages->currentIndex() == pages->count() - 1;
    m_ui->bnNext->setText(last ? tr("Finish") : tr("Next") + QLatin1String(" >"));
    m_ui->bnPrevious->setText(QLatin1String("< ") + tr("Previous"));
    m_ui->bnPrevious->setEnabled(pages->currentIndex() > 0);
}
