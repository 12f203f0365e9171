#pragma once

#include "page/core/CursorMeasBlock.h"
#include "papage/core/PARecordPiece.h"
#include "protocol/core/PTC_STAT.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>

class QMutex;
class TrendGraphSection;
class cProtocolSettingStore;
class vXDataStream;

// The body of a protocol-analyzer page in a page file, in the environment
// (settings only) and in the swap file of a page that lost focus, made of
// plain objects so that a test can write and read it without a widget. The
// body is little-endian: the caller's stream is switched for it and put back.
//
// Layout: the version word, the settings-store piece, then tagged pieces
// (100 columns, 101 records, 107 trend graph, 102 statistics, 103 waveform,
// 104 window, 105 texts, 106 cursors) and 1000. Tags carry no lengths, so a
// wrong or unknown tag means the rest cannot be found: the body is damaged.
class PAPageBody
{
    Q_DECLARE_TR_FUNCTIONS(PAPageBody)
public:
    static constexpr qint32 kVersion = 101;
    static constexpr qint32 kVersionOld = 100;
    static constexpr qint32 kVersionLogger = 12337;

    enum Tag : qint32
    {
        TagColumns = 100,
        TagRecords = 101,
        TagStatistics = 102,
        TagWaveform = 103,
        TagWindow = 104,
        TagTexts = 105,
        TagCursors = 106,
        TagGraph = 107,
        TagEnd = 1000,
    };
    static constexpr qint32 kStatisticsTag = qint32(0x99331236);
    static constexpr qint32 kWindowTag = qint32(0x99331240);
    static constexpr qint32 kWindowTagOld = qint32(0x99331237); // no dock list
    static constexpr qint32 kTextsTag = qint32(0x99331243);
    static constexpr qint32 kTextsTagOld = qint32(0x99331239); // legacy value and elapsed text only
    static constexpr qint32 kCursorsTag = qint32(0x99331241);
    static constexpr qint32 kGraphTag = qint32(0x99331242);
    static constexpr int kMaxDocks = 16;

    struct Dock
    {
        qint32 width = -1;
        qint32 height = -1;
        qint32 x = 0;
        qint32 y = 0;
    };
    struct Window
    {
        QByteArray geometry;
        QByteArray state;
        QVector<Dock> docks; // at most 16 kept
    };

    // What a body is made of: written from, read into. A read fills a fresh
    // Parts (settings a copy of the page's store, records a store of its
    // own), so that a damaged body leaves the page as it was.
    struct Parts
    {
        // Null: the body is the version word alone.
        cProtocolSettingStore *settings = nullptr;
        // A page without an instrument keeps the settings of every protocol
        // in the file, not only of those its store holds.
        bool settingsTakeOtherIds = false;
        bool hasDataModel = true;
        QVector<PAPageColumn> columns;
        // Told the file's columns as soon as they are read, before the
        // records (whose store needs them to keep their fields).
        std::function<void(const QVector<PAPageColumn> &columns)> columnsRead;
        vXListBase<PAReportRecord> *records = nullptr;
        QMutex *recordMutex = nullptr;
        qint64 recordLimit = 0x7FFFFFFFFFFFFFFF;
        qint32 currentRow = -1;
        // The shown trend graph, or the spare one. Its section is written
        // while the page shows the graph instead of the table (graph mode);
        // a read sets graphShown from the body's graph flag.
        TrendGraphSection *graph = nullptr;
        bool graphShown = false;
        StatRowList statistics;
        // The waveform section of the page's waveform view; empty: none is
        // written, and a body that holds one is refused.
        std::function<bool(vXDataStream &, QString *)> writeWaveform;
        std::function<bool(vXDataStream &, QString *)> readWaveform;
        // Called once the whole body has been read (its end mark, or the end
        // of a swap body), never for a damaged or broken one: a reader that
        // keeps its section aside takes it into the view here, so that damage
        // after the section leaves the view as it was. Empty: readWaveform
        // takes the section itself.
        std::function<void()> takeWaveform;
        Window window;
        qint16 legacy = -1;
        QString elapsedText;
        QString searchText;
        qint32 searchField = 0;
        CursorMeasBlock cursors;
    };

    enum class Form
    {
        Page,        // the page file
        Environment, // settings only: store, columns, window, cursors
        Swap,        // records, statistics and the waveform's swap data
    };

    struct SaveOptions
    {
        Form form = Form::Page;
        // Record indexes of a range; -1: from the first, to the last.
        qint64 firstRecord = -1;
        qint64 lastRecord = -1;
        int *progress = nullptr; // 0 to 10,000
    };
    static bool Write(vXDataStream &out, Parts &parts, const SaveOptions &options, QString *error);

    struct LoadOptions
    {
        bool swap = false;
        int *progress = nullptr;
        const std::atomic<bool> *abort = nullptr;
    };
    struct LoadResult
    {
        qint32 version = 0;
        bool broken = false;    // the user broke the load
        bool hadColumns = false;
        bool hadRecords = false;
        bool hadStatistics = false;
        bool hadWindow = false;
        bool hadTexts = false;
        bool hadCursors = false;
    };
    // Reads a body. A logger file (version 12337) is read up to its logger
    // header: the settings-store and column pieces; the replay is the
    // caller's. False with error (DamagedText gives the user's text) for an
    // empty stream, an unknown version or a damaged piece.
    static bool Read(vXDataStream &in, Parts &parts, const LoadOptions &options, LoadResult *result,
                     QString *error);

    // The body part of a logger file's settings bytes, after the page-file
    // header: the version 12337, the settings-store piece and the column
    // piece (no tag before it), in the stream's own byte order: the logger's
    // files keep the big-endian order of the page-file header. A reader
    // finds such a body by its version in either order.
    static bool WriteLoggerSettings(vXDataStream &out, Parts &parts, QString *error);

    // "The page in the file is damaged and cannot be opened." and the reason.
    static QString DamagedText(const QString &reason);

    static bool WriteWindow(vXDataStream &out, const Window &window);
    static bool ReadWindow(vXDataStream &in, Window *window, QString *error);
};
