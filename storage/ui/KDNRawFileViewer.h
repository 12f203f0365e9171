#pragma once

#include "waveform/core/WaveformAreaHost.h"

#include <QDialog>
#include <QModelIndex>

class QAbstractTableModel;
class QLabel;
class QSplitter;
class QTableView;
class WaveformArea;

// Shows a raw capture dump of the tuning runs as LA waveforms above the
// decode report of the display. The display is hosted at the dump's sample
// rate, so its decode labels bind their decoders; a double click on a report
// row centres the display on that row's time.
class KDNRawFileViewer : public QDialog, public WaveformAreaHost
{
    Q_OBJECT

public:
    explicit KDNRawFileViewer(QWidget *parent = nullptr);

    // Fills the display from the dump at path: records of one time word,
    // extraHeaderWords further words and samplesPerRecord samples of
    // bitsPerSample bits. A missing or unreadable file shows an empty
    // display; a file that ends in a partial record shows the whole records
    // and says how many bytes were left over. A display without rows gets
    // one for every sample bit; the view holds the whole dump. False when
    // nothing could be shown; Message() says why (also shown under the
    // report).
    bool LoadRawFile(const QString &path, int samplesPerRecord, int bitsPerSample, int extraHeaderWords,
                     qint64 sampleRate);
    QString Message() const { return m_message; }

    WaveformArea *Area() const { return m_area; }
    QTableView *Table() const { return tableView; }

    // WaveformAreaHost
    qint64 GetSampleRate() const override { return m_sampleRate; }
    QString UnfilteredRowsPath() const override { return QString(); }
    void UpdateStoreMode(int) override {}

protected:
    void showEvent(QShowEvent *event) override;

signals:
    void UpdateDisplayTS(quint64 timeStamp);

public slots:
    void onUpdateDecodeReport(QString name, QAbstractTableModel *model, int *counter);
    void onReportDoubleClicked(QModelIndex index);

private:
    void SetMessage(const QString &text);
    // One channel row for every sample bit, from firstChannel on, when the
    // display has no rows yet.
    void AddSampleRows(int firstChannel, int bitsPerSample);
    // Zooms the display so that the whole dump fills its view (a shown
    // window: the view has its size only then).
    void ShowWholeDump();

    QSplitter *splitter = nullptr;
    QWidget *widget = nullptr;
    QTableView *tableView = nullptr;
    QLabel *lbMessage = nullptr;
    WaveformArea *m_area = nullptr;
    qint64 m_sampleRate = 0;
    bool m_fitPending = false;
    QString m_message;
};

// Opens the viewer of the tuning runs' dump, "TuningData.bin" in the working
// directory, non-modal over parent; it deletes itself when closed.
KDNRawFileViewer *OpenTuningRawViewer(QWidget *parent);
