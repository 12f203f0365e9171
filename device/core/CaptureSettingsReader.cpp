/*
 * Parses the binary settings section field by field in stored order, with the version deciding
 * which fields are present. Read and ReadExtra share ReadScopeChannels for the oscilloscope part,
 * and errors go through Fail, which keeps the text for ErrorString(). Channel records hold raw
 * pointers into the sample arrays beside them, so both readers set these pointers again after
 * handing the arrays to the caller. The two lists must therefore stay together and keep the same
 * order.
 */
#include "device/core/CaptureSettingsReader.h"

#include "device/core/CaptureSettingsWriter.h"
#include "waveform/core/vXDataStream.h"

#include <cstring>
#include <memory>

namespace {
constexpr int kPiece = 1 << 20;
constexpr qint32 kRenumberedFrom = 3;
constexpr quint64 kDefaultRate = 200000000;
} // namespace

bool CaptureSettingsReader::ReadBlock(vXDataStream &in, qint64 n, QByteArray *out)
{
    out->clear();
    // The upper bound also keeps the int sizes below from overflowing. A length of 0 succeeds with
    // an empty result.
    if (n < 0 || n > kMaxBlockBytes)
        return false;
    while (out->size() < n) {
        // A block of 2.5 MiB is read as 1, 1 and 0.5 MiB; resize keeps the bytes already read.
        const int want = int(qMin<qint64>(kPiece, n - out->size()));
        const int old = out->size();
        out->resize(old + want);
        if (!ReadInto(in, out->data() + old, want)) {
            out->clear();
            return false;
        }
    }
    return true;
}

bool CaptureSettingsReader::ReadInto(vXDataStream &in, void *data, int n)
{
    char *bytes = static_cast<char *>(data);
    int done = 0;
    // One call may deliver fewer bytes than asked for, so reading goes on until n are there; a
    // result of 0 or less means failure.
    while (done < n) {
        const int got = in.readRawData(bytes + done, n - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

// Returns false so that a caller can record the message and leave in one statement.
bool CaptureSettingsReader::Fail(const QString &message)
{
    m_error = message;
    return false;
}

// All channel records come first, then the sample blocks in the same order: 2 pairs mean 4 records
// followed by 4 blocks. Callers check the range of pairs beforehand.
bool CaptureSettingsReader::ReadScopeChannels(vXDataStream &in, qint32 pairs, bool withBrand,
                                              QVector<LA_DSO_CHANNEL> &channels, QVector<QByteArray> &samples)
{
    channels.clear();
    samples.clear();
    for (int i = 0; i < 2 * pairs; ++i) {
        LA_DSO_CHANNEL record;
        if (!record.Read(in, withBrand))
            return Fail(tr("Oscilloscope channel record %1 is damaged or missing").arg(i));
        channels.append(record);
    }
    for (int i = 0; i < channels.size(); ++i) {
        QByteArray data;
        if (!ReadBlock(in, channels[i].SampleBytes, &data))
            return Fail(tr("The samples of oscilloscope channel %1 end early").arg(i));
        samples.append(data);
    }
    // The pointers refer to buffers owned by samples and hold only while those arrays are neither
    // changed nor freed. A channel without samples gets null.
    for (int i = 0; i < channels.size(); ++i)
        channels[i].Samples = samples[i].isEmpty() ? nullptr : samples[i].data();
    return true;
}

bool CaptureSettingsReader::Read(vXDataStream &in, LaCaptureSettings &settings, int *progress)
{
    m_error.clear();
    // Fields without an else branch below, such as channelCount in version 101 or swFilter up to
    // version 112, keep the values copied here.
    auto parsed = std::make_unique<LaCaptureSettings>(settings);
    LaCaptureSettings &s = *parsed;
    qint32 tag = 0;
    qint32 version = 0;
    in >> tag >> version;
    if (in.hasError())
        return Fail(tr("The capture settings are missing"));
    if (tag != CaptureSettingsWriter::kTag)
        return Fail(tr("The capture settings section has the tag %1").arg(tag));
    if (version < CaptureSettingsWriter::kOldestVersion || version > CaptureSettingsWriter::kCurrentVersion)
        return Fail(tr("Capture settings version %1 is not supported").arg(version));
    // Set before the rest is parsed, so Version() names this section even if a later field fails;
    // a rejected tag or version leaves the previous value.
    m_version = version;

    in >> s.laModeId;
    if (version > 101)
        in >> s.channelCount;
    qint32 count = 0;
    in >> count;
    if (in.hasError() || count < 0 || count > kMaxThresholds)
        return Fail(tr("The capture settings hold %1 thresholds").arg(count));
    // Every stored threshold is read so that the fields behind them stay in
    // place; only the first 16 groups exist.
    for (qint32 g = 0; g < count; ++g) {
        qint32 mv = 0;
        in >> mv;
        if (g < LaCaptureSettings::kThresholdGroups)
            s.thresholds[size_t(g)] = mv;
    }
    in >> s.memorySize >> s.clockMode;
    if (in.hasError())
        return Fail(tr("The capture settings end before the trigger record"));

    // Cleared first so that bytes the shorter read of versions up to 103 does not cover are zero,
    // not the caller's old values.
    std::memset(&s.trigRecord, 0, sizeof(s.trigRecord));
    if (!ReadInto(in, &s.trigRecord, version <= 103 ? TrigRecord::kOldSize : TrigRecord::kSize))
        return Fail(tr("The trigger record ends early"));
    if (version >= 112) {
        qint32 blobSize = 0;
        in >> blobSize;
        // ReadBlock rejects a negative size, so blobSize needs no check of its own.
        if (in.hasError() || !ReadBlock(in, blobSize, &s.stateProgram))
            return Fail(tr("The state-machine program (%1 bytes) is damaged").arg(blobSize));
    } else {
        s.stateProgram.clear();
        // The state-machine trigger came in as type 3 and moved the others up.
        if (s.trigRecord.TrigType >= kRenumberedFrom)
            s.trigRecord.TrigType += 1;
    }
    // A stored rate of 0 is replaced by 200 MHz, and a trigger position of 0 by 1.
    if (s.trigRecord.SampleRate == 0)
        s.trigRecord.SampleRate = kDefaultRate;
    if (s.trigRecord.TrigPosition == 0)
        s.trigRecord.TrigPosition = 1;

    if (version >= 103) {
        qint32 podB = 0;
        in >> podB;
        s.podBMapping = podB != 0;
    } else {
        s.podBMapping = false;
    }
    if (version >= 105) {
        std::memset(&s.stateClock, 0, sizeof(s.stateClock));
        if (!ReadInto(in, &s.stateClock, StateClockSetting::kSize))
            return Fail(tr("The state clock setting ends early"));
    }
    if (version >= 107) {
        qint8 bits = 0;
        in >> bits;
        // Bit 0 is saveRaw and bit 1 is schmitt, so a stored 2 turns on schmitt alone.
        s.saveRaw = bits & 1;
        s.schmitt = bits & 2;
    } else {
        s.saveRaw = false;
        s.schmitt = false;
    }
    if (version >= 108 && !ReadInto(in, &s.glitch, GlitchFilterSetting::kSize))
        return Fail(tr("The glitch filter setting ends early"));
    if (version >= 109 && !s.trigTable.Read(in))
        return Fail(s.trigTable.ErrorString());
    if (version >= 110)
        in >> s.captureTime;
    else
        s.captureTime = 0;
    if (version >= 111) {
        qint8 enabled = 0;
        // The table has no stored length: the size of the array in memory decides how many bytes
        // are taken.
        if (!ReadInto(in, s.deskew.data(), int(s.deskew.size())))
            return Fail(tr("The deskew table ends early"));
        in >> enabled;
        s.deskewEnabled = enabled & 1;
    } else {
        s.deskew.fill(0);
        s.deskewEnabled = false;
    }

    qint32 pairs = 0;
    in >> s.scopeSampleRate >> s.reserved >> pairs;
    if (in.hasError())
        return Fail(tr("The capture settings end before the oscilloscope channels"));
    if (pairs < 0 || pairs > kMaxScopePairs)
        return Fail(tr("The capture settings claim %1 oscilloscope channel pairs").arg(pairs));
    CaptureSettingsWriter::AddProgress(progress, CaptureSettingsWriter::kProgressAfterScope);
    // ReadScopeChannels has already recorded its message, so a plain false is enough here.
    if (!ReadScopeChannels(in, pairs, version > 105, s.scopeChannels, s.scopeSamples))
        return false;
    if (version > 105) {
        qint32 length = 0;
        in >> length;
        QByteArray text;
        if (in.hasError() || !ReadBlock(in, length, &text))
            return Fail(tr("The oscilloscope description (%1 bytes) is damaged").arg(length));
        // The text ends at its first NUL; without one the whole block is used.
        const int zero = text.indexOf('\0');
        s.scopeDescription = QString::fromLocal8Bit(zero >= 0 ? text.left(zero) : text);
    }
    if (version > 112) {
        std::memset(&s.swFilter, 0, sizeof(s.swFilter));
        if (!ReadInto(in, &s.swFilter, SwFilterSetting::kSize))
            return Fail(tr("The software glitch filter setting ends early"));
    }
    if (in.hasError())
        return Fail(tr("The capture settings are damaged: %1").arg(in.errorString()));
    CaptureSettingsWriter::AddProgress(progress, CaptureSettingsWriter::kProgressAtEnd);

    settings = std::move(s);
    // The moved samples keep their buffers; point the records at them again.
    for (int i = 0; i < settings.scopeChannels.size(); ++i)
        settings.scopeChannels[i].Samples =
            settings.scopeSamples[i].isEmpty() ? nullptr : settings.scopeSamples[i].data();
    return true;
}

// This section has no tag or version: it starts with the pair count, and its records are always
// read with the brand. A count of 0 succeeds and empties both lists.
bool CaptureSettingsReader::ReadExtra(vXDataStream &in, QVector<LA_DSO_CHANNEL> &channels,
                                      QVector<QByteArray> &samples, int *progress)
{
    m_error.clear();
    qint32 pairs = 0;
    in >> pairs;
    if (in.hasError() || pairs < 0 || pairs > kMaxScopePairs)
        return Fail(tr("The swap section claims %1 oscilloscope channel pairs").arg(pairs));
    CaptureSettingsWriter::AddProgress(progress, CaptureSettingsWriter::kProgressAfterScope);
    QVector<LA_DSO_CHANNEL> newChannels;
    QVector<QByteArray> newSamples;
    if (pairs > 0 && !ReadScopeChannels(in, pairs, true, newChannels, newSamples))
        return false;
    channels = newChannels;
    samples = newSamples;
    // The assignments above share their data with the local lists, so data() makes separate copies
    // here. The pointers set by ReadScopeChannels refer to the local buffers, which are freed on
    // return, and must be replaced.
    for (int i = 0; i < channels.size(); ++i)
        channels[i].Samples = samples[i].isEmpty() ? nullptr : samples[i].data();
    CaptureSettingsWriter::AddProgress(progress, CaptureSettingsWriter::kProgressAtEnd);
    return true;
}
