#pragma once

// The tests' handle on the instrument stand-in: its control functions and its
// call log, reached through the same library file the binding loads. Holding
// the library open keeps the stand-in's state across the binding's unloads.

#include "instrument/StandInControl.h"

#include <QByteArray>
#include <QLibrary>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class StandInControl
{
public:
    // The stand-in beside the test program (the bin folder).
    static QString DefaultLibraryPath();
    // The copy that lacks some entry points (bin/standin-partial), its folder
    // and its file.
    static QString PartialLibraryFolder();
    static QString PartialLibraryPath();

    explicit StandInControl(const QString &libraryPath = DefaultLibraryPath());

    bool isValid() const { return valid; }
    QString errorString() const { return error; }

    void reset();
    // False with lastError() when the settings text is malformed.
    bool configure(const QString &settings);
    QString lastError() const;
    void setFaults(uint32_t faults);
    void setAttached(int device, bool attached);
    void setInUse(int device, bool inUse);
    void vanishAfter(int calls);
    // False with lastError() when the traffic description is malformed.
    bool setTraffic(const QString &description);

    QStringList log() const;
    // Only the calls of the named entry points, in order.
    QStringList log(const QStringList &entryPoints) const;
    // Each call with the bytes of its first input block (empty without one).
    struct Call
    {
        QString line;
        QByteArray block;
    };
    QVector<Call> calls(const QStringList &entryPoints = QStringList()) const;
    void clearLog();
    // The next `calls` laReadFWInfo calls fail.
    void failFirmwareReads(int calls);
    // The last block the entry point received; null when none.
    QByteArray lastBlock(const char *entryPoint) const;
    // The stand-in's own trigger matcher for a protocol id ("" removes it).
    bool setTriggerMatcher(uint32_t protocolId, const char *kind);
    // The trigger of the slot's last capture; false while none is found.
    bool triggerInfo(int slot, quint64 *sample, QString *cause) const;
    // Where the fields of a CAN source's frame end at a sample rate, by
    // field name ("start", "ide", "data", "eof", ...; "data" lists the
    // byte ends with commas); empty without such a source or frame.
    QMap<QString, QString> canFrameFields(const QString &name, quint64 sampleRate, int frame) const;
    // The same for frame `frame` of any source that tells its frames (an
    // spi source: "start", "words" (the word ends with commas), "end"; a
    // UART source: character or break `frame`, "start", "data", "parity",
    // "end", "line", "break", "value"; an I2S source: word `frame`,
    // "channel", "value", "bits", "start", "rise", "end").
    QMap<QString, QString> frameFields(const QString &name, quint64 sampleRate, int frame) const;

    // The stream of the next PA runs (empty: the traffic's).
    void setPaStream(const QByteArray &bytes);
    qint64 paDelivered(int slot) const;
    // Queue blocks of the slot whose life a call from another thread than
    // the queue's reader ended (since reset()).
    qint64 foreignBlockEnds(int slot) const;

private:
    template <typename T> void resolve(T &function, const char *name);

    QLibrary library;
    bool valid = false;
    QString error;
    void (*fnReset)() = nullptr;
    int (*fnConfigure)(const char *) = nullptr;
    int (*fnLastError)(char *, int) = nullptr;
    void (*fnSetFaults)(uint32_t) = nullptr;
    void (*fnSetAttached)(int, int) = nullptr;
    void (*fnSetInUse)(int, int) = nullptr;
    void (*fnVanishAfter)(int) = nullptr;
    int (*fnSetTraffic)(const char *) = nullptr;
    int (*fnLogCount)() = nullptr;
    int (*fnLogEntry)(int, char *, int) = nullptr;
    void (*fnClearLog)() = nullptr;
    int (*fnLogBlock)(int, void *, int) = nullptr;
    void (*fnSetPaStream)(const void *, int) = nullptr;
    long long (*fnPaDelivered)(int) = nullptr;
    long long (*fnForeignBlockEnds)(int) = nullptr;
    void (*fnFailFirmwareReads)(int) = nullptr;
    int (*fnLastBlock)(const char *, void *, int) = nullptr;
    int (*fnSetTriggerMatcher)(uint32_t, const char *) = nullptr;
    int (*fnTriggerInfo)(int, uint64_t *, char *, int) = nullptr;
    int (*fnCanFrameFields)(const char *, uint64_t, int, char *, int) = nullptr;
    int (*fnFrameFields)(const char *, uint64_t, int, char *, int) = nullptr;
};
