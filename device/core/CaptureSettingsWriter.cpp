/*
 * Serialises a capture's settings as one run of fields in which the version number decides which
 * fields exist. Write walks that run for the version asked for; WriteLegacyBlock and
 * WriteConverted spell it out by hand for the legacy and the current version, and WriteExtra
 * writes the oscilloscope part alone. A field added or moved in Write for one of those two
 * versions therefore has to change there too. The writers that return bool look at the stream's
 * error state once, at the end.
 */
#include "device/core/CaptureSettingsWriter.h"

#include "waveform/core/vXDataStream.h"

#include <cstring>

namespace {
void WriteRaw(vXDataStream &out, const void *data, int size)
{
    out.writeRawData(static_cast<const char *>(data), size);
}
} // namespace

// Works on a copy, so the caller's list keeps its length: three channels come back as four, two as
// two, none as none.
QVector<LA_DSO_CHANNEL> CaptureSettingsWriter::PairedChannels(const QVector<LA_DSO_CHANNEL> &channels)
{
    QVector<LA_DSO_CHANNEL> paired = channels;
    if (paired.size() % 2) {
        LA_DSO_CHANNEL empty;
        // These bytes go into the file, so no member may be left unset. Zeroing also makes
        // SampleBytes 0, so the added record brings no sample data.
        std::memset(&empty, 0, sizeof empty);
        paired.append(empty);
    }
    return paired;
}

// Makes two passes: first the records of all channels, then their sample blocks in the same order.
// The list is written as it comes, so its length must be twice the pair count the caller has
// already written.
void CaptureSettingsWriter::WriteScopeChannels(vXDataStream &out, const QVector<LA_DSO_CHANNEL> &channels,
                                               bool withBrand)
{
    for (const LA_DSO_CHANNEL &channel : channels)
        channel.Write(out, withBrand);
    for (const LA_DSO_CHANNEL &channel : channels) {
        // A channel with a size but no buffer gets that many zero bytes, so the sample blocks
        // behind it keep their place.
        if (channel.SampleBytes > 0 && channel.Samples)
            WriteRaw(out, channel.Samples, channel.SampleBytes);
        else if (channel.SampleBytes > 0)
            out.writeRawData(QByteArray(channel.SampleBytes, '\0').constData(), channel.SampleBytes);
    }
}

bool CaptureSettingsWriter::Write(vXDataStream &out, const LaCaptureSettings &s, bool settingsOnly,
                                  qint32 version, int *progress)
{
    m_error.clear();
    // Tested before the first byte goes out, so a refused version leaves the stream and the
    // progress counter untouched.
    if (version < kOldestVersion || version > kCurrentVersion) {
        m_error = tr("Capture settings version %1 cannot be written").arg(version);
        return false;
    }
    out << kTag << version << s.laModeId;
    if (version > 101)
        out << s.channelCount;
    out << qint32(s.thresholds.size());
    for (qint32 mv : s.thresholds)
        out << mv;
    out << s.memorySize << s.clockMode;
    // Up to version 103 only the first kOldSize bytes of the record are stored, so the layout of
    // that leading part must not change.
    WriteRaw(out, &s.trigRecord, version <= 103 ? TrigRecord::kOldSize : TrigRecord::kSize);
    // Newer fields are not simply appended: this version 112 block stands before the version 103
    // flag.
    if (version >= 112) {
        out << qint32(s.stateProgram.size());
        if (!s.stateProgram.isEmpty())
            WriteRaw(out, s.stateProgram.constData(), s.stateProgram.size());
    }
    if (version >= 103)
        out << qint32(s.podBMapping ? 1 : 0);
    if (version >= 105)
        WriteRaw(out, &s.stateClock, StateClockSetting::kSize);
    // Two flags share one byte: saveRaw alone gives 1, schmitt alone 2, both 3.
    if (version >= 107)
        out << qint8((s.saveRaw ? 1 : 0) | (s.schmitt ? 2 : 0));
    if (version >= 108)
        WriteRaw(out, &s.glitch, GlitchFilterSetting::kSize);
    if (version >= 109)
        s.trigTable.Write(out);
    if (version >= 110)
        out << s.captureTime;
    if (version >= 111) {
        WriteRaw(out, s.deskew.data(), int(s.deskew.size()));
        out << qint8(s.deskewEnabled ? 1 : 0);
    }
    out << s.scopeSampleRate << s.reserved;
    const bool withChannels = !settingsOnly && !s.scopeChannels.isEmpty();
    // The section stores pairs: an odd count gets a zero record last.
    const QVector<LA_DSO_CHANNEL> paired = withChannels ? PairedChannels(s.scopeChannels) : QVector<LA_DSO_CHANNEL>();
    // Five channels are padded to six records and give a count of 3; with settingsOnly the list is
    // empty and the count is 0.
    out << qint32(paired.size() / 2);
    AddProgress(progress, kProgressAfterScope);
    if (withChannels)
        WriteScopeChannels(out, paired, version > 105);
    if (version > 105)
        out << s.scopeDescription.toLocal8Bit().constData();
    if (version > 112)
        WriteRaw(out, &s.swFilter, SwFilterSetting::kSize);
    AddProgress(progress, kProgressAtEnd);
    // A failure shows up only here, when part of the section may be in the stream and the progress
    // has been added in full.
    if (out.hasError()) {
        m_error = tr("Writing the capture settings failed: %1").arg(out.errorString());
        return false;
    }
    return true;
}

bool CaptureSettingsWriter::WriteLegacyBlock(vXDataStream &out, quint64 sampleRate,
                                             const QVector<LA_DSO_CHANNEL> &channels,
                                             const QVector<QByteArray> &samples)
{
    LaCaptureSettings s;
    s.laModeId = 300;
    s.channelCount = 64;
    s.memorySize = 262144000;
    std::memset(&s.trigRecord, 0, sizeof(s.trigRecord));
    s.trigRecord.Flags = TrigRecord::kStartAt200MHz;
    s.trigRecord.SampleRate = sampleRate;
    s.scopeSampleRate = 1000000000;
    s.scopeChannels = channels;
    s.scopeSamples = samples;
    // Four thresholds only, as the old files had.
    m_error.clear();
    out << kTag << kLegacyVersion << s.laModeId << s.channelCount << qint32(4);
    for (int g = 0; g < 4; ++g)
        out << qint32(1600);
    out << s.memorySize << s.clockMode;
    WriteRaw(out, &s.trigRecord, TrigRecord::kSize);
    // The pod B flag. Version 106 has no state program before it and no raw/schmitt byte after the
    // state clock.
    out << qint32(0);
    WriteRaw(out, &s.stateClock, StateClockSetting::kSize);
    // Rounds down where Write pads: five channels give a count of 2, and only the first four are
    // written.
    out << s.scopeSampleRate << s.reserved << qint32(channels.size() / 2);
    WriteScopeChannels(out, channels.mid(0, (channels.size() / 2) * 2), true);
    out << "";
    if (out.hasError()) {
        m_error = tr("Writing the capture settings failed: %1").arg(out.errorString());
        return false;
    }
    return true;
}

bool CaptureSettingsWriter::WriteConverted(vXDataStream &out, quint32 protocolId, quint64 sampleRate,
                                           qint32 thresholdMv, const TrigRecord &protocolRecord,
                                           bool podBMapping)
{
    m_error.clear();
    // Rate and position are replaced in a copy; the other fields, flags included, go out as the
    // protocol's builder set them.
    TrigRecord record = protocolRecord;
    record.SampleRate = sampleRate;
    record.TrigPosition = 50;
    out << kTag << kCurrentVersion << qint32(protocolId) << qint32(128) << qint32(4);
    for (int g = 0; g < 4; ++g)
        out << thresholdMv;
    out << qint64(250000000) << qint32(0);
    WriteRaw(out, &record, TrigRecord::kSize);
    // The first zero is the length of the state program, so no program bytes follow; the second
    // word is the pod B flag.
    out << qint32(0) << qint32(podBMapping ? 1 : 0);
    StateClockSetting clock{};
    WriteRaw(out, &clock, StateClockSetting::kSize);
    out << qint8(0);
    GlitchFilterSetting glitch{};
    WriteRaw(out, &glitch, GlitchFilterSetting::kSize);
    WriteEmptyTriggerTable(out);
    out << qint64(0);
    const QByteArray deskew(LaCaptureSettings::kDeskewChannels, '\0');
    WriteRaw(out, deskew.constData(), deskew.size());
    // In order: deskew off, oscilloscope sample rate, the reserved word, no channel pairs and an
    // empty description.
    out << qint8(0) << qint64(500000000) << qint32(1) << qint32(0) << "";
    SwFilterSetting filter{};
    WriteRaw(out, &filter, SwFilterSetting::kSize);
    if (out.hasError()) {
        m_error = tr("Writing the capture settings failed: %1").arg(out.errorString());
        return false;
    }
    return true;
}

// The result counts the padding record, so three channels return 4. Stream errors are not reported
// here; the caller has to ask the stream.
int CaptureSettingsWriter::WriteExtra(vXDataStream &out, const QVector<LA_DSO_CHANNEL> &channels,
                                      int *progress)
{
    const QVector<LA_DSO_CHANNEL> paired = PairedChannels(channels);
    const int pairs = paired.size() / 2;
    out << qint32(pairs);
    AddProgress(progress, kProgressAfterScope);
    if (pairs > 0)
        WriteScopeChannels(out, paired, true);
    AddProgress(progress, kProgressAtEnd);
    return pairs * 2;
}
