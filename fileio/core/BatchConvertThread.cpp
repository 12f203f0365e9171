/*
 * Decodes a list of capture files on a worker thread and saves a report for each decode label that
 * yields rows. The run checks the output folder, converts old LAW files to temporary pages, loads
 * the optional template, then takes file after file through one shared handler and finally merges
 * the reports by decoder if one file is wanted. A failing input or label is reported through
 * sig_Error and the batch goes on; a bad output folder, missing plugins or a bad template end it.
 * Progress lives in members that onRequestProgressUpdate reads during the run, and m_stop is
 * polled between files and labels.
 */
#include "fileio/core/BatchConvertThread.h"

#include "app/core/WorkingFolders.h"
#include "decode/core/DecoderPluginCatalogue.h"
#include "decode/core/LaDecodeHandler.h"
#include "decode/core/LaDecodeReport.h"
#include "decode/core/ReportSaveOptions.h"
#include "fileio/core/BatchPage.h"
#include "fileio/core/LegacyLawConverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>

namespace BatchConvertWords {

const QLatin1String kFileNameField("%FileName%");

// A word another thread writes whole: read once, whole.
int ReadWhole(const int &word)
{
    return *static_cast<const volatile int *>(&word);
}

} // namespace BatchConvertWords

BatchConvertThread::BatchConvertThread(const BatchSettings &settings, QObject *parent)
    : QThread(parent), m_settings(settings)
{
}

// The thread works on this object's members, so the destructor asks it to stop and waits for its
// end before they go away.
BatchConvertThread::~BatchConvertThread()
{
    RequestStop();
    wait();
}

QString BatchConvertThread::ErrorText(int code, const QString &file)
{
    switch (code) {
    case ErrorInternal:
        return tr("Internal Error") + QLatin1Char('\n');
    case ErrorTemplateOpen:
        return tr("Template File Open Error, ") + file + QLatin1Char('\n');
    case ErrorFileOpen:
        return tr("File Open Error, ") + file + QLatin1Char('\n');
    case ErrorDecode:
        return tr("Decode Error, ") + file + QLatin1Char('\n');
    case ErrorMerge:
        return tr("Report Merge Error, ") + file + QLatin1Char('\n');
    case ErrorOutputDir:
        return tr("Report Output Directory Error, ") + file + QLatin1Char('\n');
    default:
        return tr("Error %1, ").arg(code) + file + QLatin1Char('\n');
    }
}

// Replaces control characters and those that file names refuse by an underscore, one for one:
// "A/B" becomes "A_B".
QString BatchConvertThread::FileNamePart(const QString &decoderName)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString part = decoderName;
    for (QChar &c : part) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c))
            c = QLatin1Char('_');
    }
    return part;
}

// The output folder is joined as it stands, so it must end with a slash. The base keeps its dot:
// with folder "D:/out/", input "C:/in/run1.x" and decoder "UART" the text report is
// "D:/out/run1._UART.TXT", or "D:/out/run1.UART_Temp.TXT" when reports are to be merged. An input
// without a dot gives "run1_UART.TXT".
QString BatchConvertThread::ReportFileName(const BatchSettings &settings, const QString &input,
                                           const QString &decoderName)
{
    const QString name = input.mid(input.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot + 1);
    const QString decoder = FileNamePart(decoderName);
    QString file = settings.outputDir + base;
    file += settings.oneFile ? decoder + QStringLiteral("_Temp") : QStringLiteral("_") + decoder;
    return file + (settings.csv ? QStringLiteral(".CSV") : QStringLiteral(".TXT"));
}

// Turns the two typed characters backslash and n into a line break before the path goes in. In the
// other order a path holding that pair would be broken up too.
QString BatchConvertThread::SeparatorFor(const QString &separator, const QString &reportPath)
{
    QString text = separator;
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    text.replace(BatchConvertWords::kFileNameField, reportPath);
    return text;
}

// Stages other than loading and decoding report 100 percent. Both counters are in hundredths of a
// percent and are divided as integers, so 5075 shows as 50.
void BatchConvertThread::onRequestProgressUpdate()
{
    const int stage = m_stage;
    double percent = 100;
    if (stage == StageLoading) {
        percent = BatchConvertWords::ReadWhole(m_loadProgress) / 100;
    } else if (stage == StageDecoding) {
        // Copied once, because the run clears m_decoding after each decode; the test and the use
        // must see the same pointer.
        const LaDecodeHandler *handler = m_decoding;
        percent = handler ? BatchConvertWords::ReadWhole(handler->Param()->iProgress) / 100 : 0;
    }
    emit sig_UpdateProgress(m_fileIndex, stage, m_labelIndex, m_labelCount, percent);
}

// RunBatch returns early on several errors, so the cleanup stands here, where each of those ways
// passes. The finished stage is set after it and sent at once.
void BatchConvertThread::run()
{
    RunBatch();
    DeleteConverted();
    m_stage = StageFinished;
    onRequestProgressUpdate();
}

void BatchConvertThread::RunBatch()
{
    const QFileInfo output(m_settings.outputDir);
    if (m_settings.outputDir.isEmpty() || !output.isDir() || !output.isWritable()) {
        emit sig_Error(ErrorOutputDir, m_settings.outputDir);
        return;
    }
    // Working copies: conversion replaces paths in them, while m_settings keeps the user's own
    // paths for messages and report names.
    QStringList files = m_settings.files;
    QString templateFile = m_settings.templateFile;
    if (!ConvertLawInputs(files, templateFile))
        return;

    QStringList names = DecoderPluginNames();
    QStringList paths = DecoderPluginPaths();
    // An empty catalogue gets one rescan; if there is still no plugin, no label could be decoded
    // and the run ends.
    if (names.isEmpty() || paths.isEmpty()) {
        RescanDecoderPlugins();
        names = DecoderPluginNames();
        paths = DecoderPluginPaths();
    }
    if (names.isEmpty() || paths.isEmpty()) {
        emit sig_Error(ErrorInternal, QString());
        return;
    }

    Template templ;
    if (m_settings.useTemplate) {
        m_stage = StageLoading;
        m_fileIndex = 0;
        if (!LoadTemplate(templateFile, templ)) {
            emit sig_Error(ErrorTemplateOpen, m_settings.templateFile);
            return;
        }
    }

    LaDecodeHandler handler;
    for (int f = 0; f < files.size() && !m_stop; ++f) {
        if (files[f].isEmpty())
            continue; // its conversion failed and was reported
        DecodeFile(f, files[f], m_settings.useTemplate ? &templ : nullptr, names, paths, handler);
    }
    // The handler is local to this function, so the shared pointer must not outlast it.
    m_decoding = nullptr;
    // Also reached after a stop request: the reports finished by then are still merged.
    if (m_settings.oneFile)
        MergeGroups();
}

// A file that fails to convert leaves an empty entry and does not end the run. Entries are never
// removed, so index f still finds the same file in m_settings.files. A template that fails ends
// the run, since each file would depend on it.
bool BatchConvertThread::ConvertLawInputs(QStringList &files, QString &templateFile)
{
    for (int f = 0; f < files.size(); ++f) {
        if (!LegacyLawConverter::IsLawFile(files[f]))
            continue;
        m_fileIndex = f;
        const QString page = ConvertLaw(files[f]);
        if (page.isEmpty())
            emit sig_Error(ErrorFileOpen, files[f]);
        files[f] = page;
    }
    if (m_settings.useTemplate && LegacyLawConverter::IsLawFile(templateFile)) {
        templateFile = ConvertLaw(templateFile);
        if (templateFile.isEmpty()) {
            emit sig_Error(ErrorTemplateOpen, m_settings.templateFile);
            return false;
        }
    }
    return true;
}

QString BatchConvertThread::ConvertLaw(const QString &lawPath)
{
    // The page goes into a folder of the run's own, one sub-folder per file:
    // the page keeps the old file's name (the report names come from it), and
    // nothing of the user's, next to the source or elsewhere, is replaced.
    if (m_workFolder.isEmpty()) {
        QTemporaryDir folder(GetTempDirectory() + QStringLiteral("Batch-XXXXXX"));
        if (!folder.isValid())
            return QString();
        // The QTemporaryDir object ends with this block and would delete the folder with it;
        // DeleteConverted removes it after the run.
        folder.setAutoRemove(false);
        m_workFolder = folder.path();
    }
    // Numbered by the folders made so far (0, 1, 2), so two inputs with the same name from
    // different folders do not meet.
    const QString sub = m_workFolder + QStringLiteral("/%1").arg(m_convertedFolders.size());
    if (!QDir().mkdir(sub))
        return QString();
    // Noted before the conversion, so the cleanup also tries this folder when the conversion
    // fails.
    m_convertedFolders << sub;
    const QString page =
        sub + QLatin1Char('/') + QFileInfo(LegacyLawConverter::PagePathFor(lawPath)).fileName();
    LegacyLawConverter converter;
    converter.Setup(0, lawPath, 1, page);
    converter.Run();
    if (converter.Status() != LegacyLawConverter::Converted)
        return QString();
    m_converted << page;
    return page;
}

// Goes from the inside out, pages, then sub-folders, then the work folder, because rmdir removes
// only an empty folder. Clearing the lists and the path makes a second call do nothing.
void BatchConvertThread::DeleteConverted()
{
    for (const QString &page : qAsConst(m_converted))
        QFile::remove(page);
    m_converted.clear();
    // Only emptied folders go: what the run did not make stays.
    for (const QString &sub : qAsConst(m_convertedFolders))
        QDir().rmdir(sub);
    m_convertedFolders.clear();
    if (!m_workFolder.isEmpty())
        QDir().rmdir(m_workFolder);
    m_workFolder.clear();
}

bool BatchConvertThread::LoadTemplate(const QString &path, Template &templ)
{
    templ.page = std::make_unique<BatchPage>();
    if (templ.page->Load(path, &m_loadProgress) != BatchPage::LaPage)
        return false;
    // Only the labels, cursors and decoder settings are used from a template, so its samples need
    // not stay in memory. The page itself must stay, as DecodeFile takes the decoder settings from
    // it for each label.
    templ.page->DropWaveform();
    templ.labels = templ.page->Labels();
    templ.cursors = templ.page->Cursors();
    return true;
}

void BatchConvertThread::DecodeFile(int fileIndex, const QString &path, const Template *templ,
                                    const QStringList &names, const QStringList &paths,
                                    LaDecodeHandler &handler)
{
    // For a converted file, path is the temporary page; the user's own path is looked up by index
    // for messages and the report name.
    const QString shownPath = m_settings.files.value(fileIndex, path);
    m_stage = StageLoading;
    m_loadProgress = 0;
    m_labelIndex = 0;
    m_labelCount = 0;
    m_fileIndex = fileIndex;
    BatchPage page;
    if (page.Load(path, &m_loadProgress) != BatchPage::LaPage) {
        emit sig_Error(ErrorFileOpen, shownPath);
        return;
    }
    const int channels = page.ChannelCount();
    const qint64 rate = page.SampleRate();
    // Labels and decoder settings must come from the same page, because index l is used for both;
    // a template therefore replaces both together.
    const std::vector<CHINFO> labels = templ ? templ->labels : page.Labels();
    const CURSOR_INFO &cursors = templ ? templ->cursors : page.Cursors();
    m_labelCount = int(labels.size());
    m_stage = StageDecoding;

    for (int l = 0; l < int(labels.size()) && !m_stop; ++l) {
        m_labelIndex = l;
        const CHINFO &label = labels[size_t(l)];
        if (label.iLabelType != LABEL_DECODE)
            continue;
        // Set again for each label, since the one before may have left the stage at saving.
        m_stage = StageDecoding;
        const int plugin = label.iDecodeIdx;
        const LA_DECODE_PARAM *settings = templ ? templ->page->LabelDecoder(l) : page.LabelDecoder(l);
        // The stored plugin index has to fit both lists, the name and the path being taken from
        // the same position. A rate of 0 is refused as well, before it reaches the decoder.
        if (plugin < 0 || plugin >= names.size() || plugin >= paths.size() || !settings || rate <= 0) {
            emit sig_Error(ErrorDecode, shownPath);
            continue;
        }
        handler.ShiftChannelMap(false, false);
        // The handler is shared by all labels and files, so its labels, channel count, settings,
        // samples and cursors are set anew each time.
        handler.SetLabels(labels.data(), int(labels.size()), l);
        handler.SetChannelCount(channels);
        handler.SetExtraParam(0);
        const QString decoderName = names[plugin].left(15);
        if (!handler.LoadPlugin(paths[plugin])) {
            emit sig_Error(ErrorDecode, shownPath);
            continue;
        }
        // The stored settings carry the rate of the page that saved them
        // (none for a converted LAW page); the page decodes at its own rate,
        // which the waveform data sets after them, as on the page.
        handler.CopySettingsFrom(*settings);
        handler.SetWaveformData(&page.Store(), nullptr, 0, quint64(rate), qint64(page.TriggerTime()));
        handler.SetCursorPositions(&cursors);
        // Published just for the length of the decode, so that progress requests can read the
        // handler's counter.
        m_decoding = &handler;
        const bool decoded = handler.DecodeNow();
        m_decoding = nullptr;
        if (!decoded) {
            emit sig_Error(ErrorDecode, shownPath);
            continue;
        }
        m_stage = StageSaving;
        const LaDecodeReport *report = handler.Report();
        // A decode without rows is no error; it simply leaves no report file.
        if (!report || report->RowCount() == 0)
            continue;
        ReportSaveOptions options;
        options.fileName = ReportFileName(m_settings, shownPath, decoderName);
        options.lineCount = report->RowCount();
        options.columnCount = report->ColumnCount();
        options.cursorTable = reinterpret_cast<const quint8 *>(&page.Cursors());
        options.csv = m_settings.csv;
        options.columnFrom = m_settings.saveTimeColumn ? -1 : 1;
        options.columnTo = -1;
        options.noHeader = !m_settings.saveHeader;
        const bool saved = m_settings.csv ? report->SaveAsCsv(options.fileName, options, nullptr)
                                          : report->SaveAsTxt(options.fileName, options, nullptr);
        if (!saved) {
            emit sig_Error(ErrorDecode, shownPath);
            continue;
        }
        // Separate reports are final at this point. Otherwise the file is a temporary that joins
        // the group of its decoder, keyed by the name cut to 15 characters; groups and their
        // reports keep the order in which they were made.
        if (!m_settings.oneFile)
            continue;
        auto group = std::find_if(m_groups.begin(), m_groups.end(),
                                  [&](const Group &g) { return g.decoderName == decoderName; });
        if (group == m_groups.end())
            m_groups.append(Group{decoderName, {options.fileName}});
        else
            group->reports << options.fileName;
    }
}

// Joins the reports of each decoder into one file and puts the separator after each report, the
// last included. A failed group is reported with the paths of its kept reports, and the next group
// is still tried.
void BatchConvertThread::MergeGroups()
{
    const QString suffix = m_settings.csv ? QStringLiteral(".CSV") : QStringLiteral(".TXT");
    for (const Group &group : qAsConst(m_groups)) {
        const QString merged = m_settings.outputDir + FileNamePart(group.decoderName) + suffix;
        // QSaveFile writes beside the target and replaces it only at commit, so an earlier merged
        // file survives a failed merge.
        QSaveFile out(merged);
        bool written = out.open(QIODevice::WriteOnly);
        QStringList taken;
        for (const QString &report : group.reports) {
            if (!written)
                break;
            QFile in(report);
            if (in.open(QIODevice::ReadOnly)) {
                // readAll has no failure result of its own and may return part of the data, so the
                // file's error state is checked as well.
                written = out.write(in.readAll()) >= 0 && in.error() == QFile::NoError;
                // Lists the reports that were opened and read; only these are deleted after the
                // commit.
                taken << report;
            }
            written = written && out.write(SeparatorFor(m_settings.separator, report).toLocal8Bit()) >= 0;
        }
        // The temporaries go only once the merged file is whole on disk.
        if (!written || !out.commit()) {
            out.cancelWriting();
            emit sig_Error(
                ErrorMerge,
                tr("%1 (the reports are kept: %2)").arg(merged, group.reports.join(QStringLiteral(", "))));
            continue;
        }
        for (const QString &report : qAsConst(taken))
            QFile::remove(report);
    }
    m_groups.clear();
}
