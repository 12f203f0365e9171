#pragma once

#include "waveform/core/CHINFO.h"
#include "waveform/core/CURSOR_INFO.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>
#include <memory>
#include <vector>

class BatchPage;
class LaDecodeHandler;

// What the batch dialog hands to a run.
struct BatchSettings
{
    QStringList files;    // page files (".VKW") and old ".law" files, in order
    QString separator;    // between the reports of a merged file
    QString templateFile; // the page whose decode labels every file takes
    QString outputDir;    // ends with "/"
    bool oneFile = false; // one merged file per decoder
    bool saveTimeColumn = true;
    bool saveHeader = true;
    bool useTemplate = false;
    bool csv = true; // else TXT
};

// The batch export of decode reports: every input page file is read into
// plain objects (BatchPage), each of its decode labels (or the template's)
// is decoded on this thread and its report saved as a file of its own, or
// merged per decoder at the end. Old ".law" inputs are converted into a
// folder of the run's own under the program's temporary folder, and only
// the files the run made there are deleted at its end.
//
// Threads: run() owns the pages and the decode handler. The progress state
// is a set of atomics that onRequestProgressUpdate reads on the thread the
// object lives on (the dialog's); RequestStop may be called from any thread
// and ends the run after the label being decoded.
class BatchConvertThread : public QThread
{
    Q_OBJECT
public:
    enum Stage
    {
        StageLoading = 0,
        StageDecoding = 1,
        StageSaving = 2,
        StageFinished = 3
    };
    // The codes of sig_Error.
    enum ErrorCode
    {
        ErrorInternal = 0,     // no decoder plug-ins
        ErrorTemplateOpen = 1, // the template is no LA page (the run ends)
        ErrorFileOpen = 2,     // an input is no LA page, or its conversion failed
        ErrorDecode = 3,       // a decode failed or its report was not saved
        ErrorMerge = 4,        // a merged file was not written; its reports are kept
        ErrorOutputDir = 5     // the output folder is missing or not writable (the run ends)
    };

    explicit BatchConvertThread(const BatchSettings &settings, QObject *parent = nullptr);
    ~BatchConvertThread() override;

    void RequestStop() { m_stop = true; }
    bool StopRequested() const { return m_stop; }

    // The line the dialog collects for an error.
    static QString ErrorText(int code, const QString &file);
    // A decoder name as a part of a file name: path separators, characters
    // that file systems refuse and control characters become "_".
    static QString FileNamePart(const QString &decoderName);
    // The report file of an input and a decoder (the input's name up to and
    // including its last "."; merged reports are temporaries until the end).
    static QString ReportFileName(const BatchSettings &settings, const QString &input,
                                  const QString &decoderName);
    // The separator as the merged files carry it: "\n" as a line feed and
    // "%FileName%" as the report's path.
    static QString SeparatorFor(const QString &separator, const QString &reportPath);

public slots:
    void onRequestProgressUpdate();

signals:
    void sig_UpdateProgress(int fileIndex, int stage, int labelIndex, int labelCount, double percent);
    void sig_Error(int code, QString file);

protected:
    void run() override;

private:
    struct Group
    {
        QString decoderName;
        QStringList reports;
    };
    struct Template
    {
        std::unique_ptr<BatchPage> page;
        std::vector<CHINFO> labels;
        CURSOR_INFO cursors = CURSOR_INFO::Initial();
    };

    void RunBatch();
    // ".law" entries become page files in the run's folder; false when a
    // template did not convert (the run ends).
    bool ConvertLawInputs(QStringList &files, QString &templateFile);
    QString ConvertLaw(const QString &lawPath);
    void DeleteConverted();
    bool LoadTemplate(const QString &path, Template &templ);
    void DecodeFile(int fileIndex, const QString &path, const Template *templ, const QStringList &names,
                    const QStringList &paths, LaDecodeHandler &handler);
    void MergeGroups();

    BatchSettings m_settings;
    QString m_workFolder; // the run's own folder, when it converted anything
    QStringList m_converted;
    QStringList m_convertedFolders;
    QVector<Group> m_groups;

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_fileIndex{0};
    std::atomic<int> m_stage{StageLoading};
    std::atomic<int> m_labelIndex{0};
    std::atomic<int> m_labelCount{0};
    int m_loadProgress = 0; // added to by the page reader; read whole
    std::atomic<LaDecodeHandler *> m_decoding{nullptr};
};
