#pragma once

#include "waveform/core/CURSOR_INFO.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class PGVExpWizard;
}

// The two-page settings wizard of the pattern-generator vector export: the
// model, the output file, the range and the repeat option on the first
// page; the idle loops, the working frequency and the conversion method on
// the second. The display reads the accessors once exec() accepted; the
// values they stand for are PgvWizardRules'.
class PGVExpWizard : public QDialog
{
    Q_OBJECT

public:
    // The file chosen in the save dialog (empty when it was cancelled); the
    // default runs QFileDialog::getSaveFileName.
    using BrowseFunction = std::function<QString(QWidget *parent, const QString &caption,
                                                 const QString &start, const QString &filter)>;

    // cursors: the display's cursor record, read when the accessors are
    // asked; it must outlive the wizard.
    PGVExpWizard(quint64 sampleRate, const CURSOR_INFO *cursors, QWidget *parent,
                 BrowseFunction browse = BrowseFunction());
    ~PGVExpWizard() override;

    QString GetFileName() const;
    quint64 GetRangeStart() const;
    quint64 GetRangeEnd() const;
    qint32 GetPgMemoryLimit() const;
    quint64 GetWorkFrequency() const;
    qint32 GetIdleLoopThreshold() const;
    bool IsSlowerSpeedConvert() const;
    bool IsRepeatOutput() const;

private slots:
    void on_bnNext_clicked();
    void on_bnPrevious_clicked();
    void on_bnCancel_clicked();
    void on_bnBrowse_clicked();
    void on_cbWorkFreq_currentIndexChanged(int index);

private:
    // Connected by pointer in the constructor: outside the slot table, so
    // that the by-name connection of the form does not look for controls
    // of these names.
    void on_PGModelSelChanged(int index);
    void on_ConvertMethodChanged();

    void FillWorkFrequencies(int model);
    void UpdateModelInfo(int model);
    void UpdateConvertInfo();
    void UpdateNavigationButtons();

    std::unique_ptr<Ui::PGVExpWizard> m_ui;
    quint64 m_sampleRate;
    const CURSOR_INFO *m_cursors;
    BrowseFunction m_browse;
};
