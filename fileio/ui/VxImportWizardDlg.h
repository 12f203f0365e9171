#pragma once

#include "fileio/core/ImportPageBuilder.h"
#include "fileio/core/ImportSourceRecord.h"

#include <QDialog>
#include <QItemSelection>
#include <QStandardItemModel>

#include <array>
#include <memory>

class VxImportWizardForm;

// The import wizard: one foreign waveform source (an LA text export, or
// oscilloscope text files) becomes an LA page file next to it, whose path
// GetImportedFilePath hands to the main window once the dialog is accepted.
// Page 0 chooses the format and the file, page 1 sets up the oscilloscope
// sources, page 2 the delimited text. The readers run on the GUI thread
// inside the button handlers.
class VxImportWizardDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int SourceCount = 12;
    enum FormatRow
    {
        AgilentCsvRow = 0,
        TlaExchangeRow = 1,
        LaTextRow = 2,
        DsoTextRow = 3,
        OtherTextRow = 4
    };
    enum StackPage
    {
        FormatPage = 0,
        DsoPage = 1,
        TextPage = 2
    };

    VxImportWizardDlg(const ImportSourceRecord *previous, int count, bool demo, QWidget *parent = nullptr);
    ~VxImportWizardDlg() override;

    // False before an import produced a page file.
    bool GetImportedFilePath(QString &path) const;

    const VxImportWizardForm *Form() const { return m_ui.get(); }
    const ImportSourceRecord &Source(int index) const { return m_sources[size_t(index)]; }

    // The page-2 settings read into the text members; with showErrors a
    // negative rate is reported in a message box. False for a negative rate.
    bool ReadTextPageSettings(bool showErrors);
    char TextSeparator() const { return m_textSeparator; }
    double TextSampleRate() const { return m_textSampleRate; }
    int TextTimeColumn() const { return m_textTimeColumn; }
    int TextStartRow() const { return m_textStartRow; }

    // Shows the selected source record in the page-1 controls.
    bool ShowSourceRecord();
    void FitChannelColumns();
    // A channel name no source record uses (null once depth reaches 13).
    QString MakeUniqueChannelName(const QString &name, int depth) const;
    static QString FormatMicrovolts(qint32 microvolts);
    static QString FormatPicoseconds(qint64 ps);
    // The page file of a source: its path up to its last '.', then ".VKW".
    static QString OutputPathFor(const QString &source);

    void SelectSource(int index) { m_selectedSource = index; }

    // The oscilloscope page (VxImportWizardDlg_Dso.cpp). Adds the files as
    // sources from record first on (the next free records); refused with a
    // message when they do not fit the free records. The number added.
    int AddDsoSourceFiles(int first, const QStringList &paths);
    // The page's controls into the selected record; false (the rate field
    // focused, with showMessages a message) for a rate not above 0.
    bool StoreDsoSettings(bool showMessages);
    void RefreshDsoPreview();
    void RebuildDsoTable();
    void UpdateDsoTableRow();
    // The channel table's texts of a record; a differential source shows
    // "0" as threshold in a full rebuild and nothing in a row update.
    static QStringList DsoTableRowTexts(const ImportSourceRecord &record, bool fullRebuild);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void on_bnBrowse_clicked();
    void on_bnNext_clicked();
    void on_bnOK_clicked();
    void on_bnPrevious_clicked();
    void on_ltFileFormat_currentRowChanged(int row);
    void on_ltFileFormat_doubleClicked(const QModelIndex &index);
    void on_stPageWidget_currentChanged(int page);
    void onDSOSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void on_bnAddDSO_clicked();
    void on_bnDelDSO_clicked();
    void on_bnChangeDSO_clicked();
    void on_ItemTextChanged(const QString &text);
    void on_ItemSelChanged(int value);
    void on_ItemChanged();
    void on_bnSR_Unit_clicked();
    void on_bnApply_clicked();
    void on_bnCancel_2_clicked();
    void on_bnCancel_clicked();
    void on_bnOK_2_clicked();
    void on_bnPrevious_2_clicked();
    void on_bnCancel_3_clicked();
    void on_bnSR_Unit_2_clicked();

private:
    int AddDsoSourceFiles(int first);
    void DetectDsoFileHeader(int record);
    void ReadIntervalFromReference();
    void DsoSettingsChanged();
    void SelectDsoRow(int record);
    QList<QStandardItem *> DsoTableItems(const ImportSourceRecord &record, bool fullRebuild) const;

    void UpdatePageControls();
    void RefreshTextPreview();
    // The output path of source, once the user agreed to replace what lies
    // there; false (with a message) when it would replace the source itself
    // or the user kept the old file.
    bool ChooseOutputPath(const QString &source);
    void ShowError(const QString &text, const QString &detail = QString());
    void AcceptWithWarnings();

    std::unique_ptr<VxImportWizardForm> m_ui;
    std::array<ImportSourceRecord, SourceCount> m_sources;
    std::unique_ptr<ImportPageBuilder> m_builder;
    bool m_demo = false;
    bool m_busy = false;
    QString m_outputPath;
    int m_selectedSource = 0;
    int m_dsoRateUnit = 0;
    QStandardItemModel m_channelModel;
    QStandardItemModel m_dsoPreviewModel;
    char m_textSeparator = ',';
    double m_textSampleRate = 1000000000.0;
    int m_textRateUnit = 0;
    int m_textTimeColumn = -1;
    int m_textStartRow = 0;
    QStandardItemModel m_textPreviewModel;
};
