#pragma once

#include <QObject>
#include <QString>

// The signals of the main window's file job under way, which its wait
// dialog follows: the job names its file (and the next file, when it writes
// several), shows a second line of text, and ends. They may be emitted on
// the job's worker thread; every job body ends with sig_ForceStop, which
// lets the dialog close.
class FileJobSignals : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void sig_OnFileProcStart(bool fLoading, const QString &strFileName);
    void sig_OnFileNameChange(bool fLoading, const QString &strFileName);
    void sig_OnSetMsg2(const QString &text);
    void sig_ForceStop();
};
