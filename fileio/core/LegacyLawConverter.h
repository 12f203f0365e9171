#pragma once

#include "fileio/core/WriteImportedPageFile.h"
#include "waveform/core/WaveformStore.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Converts an old logic-analyzer waveform file (".law", versions 2.00 to
// 3.02) into a logic-analyzer page file: its channel items become labels and
// decoder settings, its oscilloscope block oscilloscope traces and its
// compressed samples the rows of a store, all written by
// WriteImportedPageFile. Created, set up, run once and deleted.
//
// The destination is written only when the conversion succeeds; a failed
// one leaves whatever was there. Every offset, length and count of the file
// is checked against the file before it is used.
class LegacyLawConverter
{
    Q_DECLARE_TR_FUNCTIONS(LegacyLawConverter)
public:
    enum StatusCode : qint32
    {
        Converted = 0,
        CannotOpen = 1,    // the source cannot be read or the destination written
        NoMemory = 2,      // no memory for the image of the source
        EmptySource = 3,   // reading the source returned no bytes
        NotReadable = 4,   // not a known version, refused, or a field beyond the file or out of range
        NoSampleData = 5,  // the sample data decompressed to nothing
        UnknownStorage = 6 // the samples use a compression or an encoding that is not read
    };

    // Bounds of the format.
    static constexpr int MaxLabels = 250;
    static constexpr int MaxGroupChannels = 256;
    static constexpr int ScopeChannelSlots = 12;

    LegacyLawConverter();

    // Run converts only when first is 0 and second is 1 (what every caller
    // passes).
    void Setup(int first, const QString &source, int second, const QString &destination);
    void Run();
    void Convert();

    // The page of an image of a LAW file, without writing it: Status() and
    // ErrorString() as Convert leaves them; on success Page() holds it.
    bool ReadImage(const QByteArray &image);
    const PageWriteContext &Page() const { return m_page; }

    qint32 Status() const { return m_status; }
    // Why the conversion failed, for the user; empty after a conversion.
    QString ErrorString() const { return m_error; }
    // What a conversion that succeeded left out or found damaged.
    const QStringList &Warnings() const { return m_warnings; }

    // The page file that a ".law" file opens as: its name cut at the last
    // "." with ".VKW" appended. True when path names a ".law" file (any case).
    static bool IsLawFile(const QString &path);
    static QString PagePathFor(const QString &lawPath);

private:
    class Image;
    struct Settings;

    bool Fail(StatusCode status, const QString &detail);
    bool ReadSettings(const Image &image, int versionCode, Settings *settings);
    bool ReadLabels(const Image &image);
    bool ReadScope(const Image &image);
    bool ReadSamples(const Image &image, const Settings &settings, qint64 periodPs);
    void SetView(const Settings &settings, qint64 periodPs, bool version3, qint64 triggerTime);
    void AddWarning(const QString &text);

    int m_first = 0;
    int m_second = 0;
    QString m_source;
    QString m_destination;
    qint32 m_status = Converted;
    QString m_error;
    QStringList m_warnings;

    WaveformStore m_store;
    PageWriteContext m_page;
    qint32 m_probeFactor[ScopeChannelSlots];
};
