// The capture settings section and the swap-file section of KDN_LaCapture.

#include "device/core/KDN_LaCapture.h"

#include "device/core/CaptureRates.h"
#include "device/core/CaptureSettingsReader.h"
#include "device/core/CaptureSettingsWriter.h"

namespace {
// Saves and loads the capture settings and the scope channel section through the reader and writer
// classes, passing their error text on in m_error. After a successful settings load, the object's
// own copies of the rate are refreshed and signals bring the display up to date.
constexpr int kProgressAfterEmit = 1000;
constexpr const char *kBrandNames[] = {"",          ":KELVARIS", ":Agilent", ":HAMEG",
                                       ":Keysight", ":LeCroy",   ":R & S",   ":Tektronix"};
constexpr int kBrandCount = 8;
} // namespace

bool KDN_LaCapture::WriteCaptureSettings(vXDataStream &out, int *progress, bool settingsOnly)
{
    CaptureSettingsWriter writer;
    if (!writer.Write(out, m_settings, settingsOnly, CaptureSettingsWriter::kCurrentVersion, progress)) {
        m_error = writer.ErrorString();
        return false;
    }
    return true;
}

bool KDN_LaCapture::ReadCaptureSettings(vXDataStream &in, int *progress)
{
    CaptureSettingsReader reader;
    // Reads into m_settings directly. On failure the method returns before the rates are taken
    // over or a signal is sent.
    if (!reader.Read(in, m_settings, progress)) {
        m_error = reader.ErrorString();
        return false;
    }
    TrigRecord &record = m_settings.trigRecord;
    m_captureSampleRate = record.SampleRate;
    m_sampleRate = record.SampleRate;
    // The old block was compiled for the former settings. Left in place, it would be taken for a
    // trigger that belongs to the loaded ones.
    m_trigBlock.clear();

    int brand = 0;
    // The last scope channel's SampleFormat selects the name. Without channels, index 0 adds just
    // a space before the description, and an index outside 0 to 7 shows the description alone.
    if (!m_settings.scopeChannels.isEmpty())
        brand = m_settings.scopeChannels.last().SampleFormat;
    QString shown = m_settings.scopeDescription;
    if (brand >= 0 && brand < kBrandCount)
        shown = QLatin1String(kBrandNames[brand]) + QLatin1Char(' ') + m_settings.scopeDescription;
    if (reader.Version() > 105)
        emit sig_UpdateDsoInfo(shown, 0);

    EmitCaptureInfo();
    emit sig_UpdateMemory(int(m_settings.memorySize / kMiB));
    const quint64 base = ClampConverterRate(m_sampleRate);
    emit sig_UpdateGlitchFilter(glitchFilterText(base, m_settings.glitch),
                                !isGlitchFilterEnabled(m_settings.glitch));
    emit sig_UpdateGlitchFilterData(m_settings.glitch.Mask, GlitchFilterSetting::kMaskBytes,
                                    m_settings.glitch.Width);
    emit sig_UpdateCaptureTime(quint64(m_settings.captureTime));
    EmitDataWidth();
    // The argument true tells receivers that the mapping comes from a load and not from a rate or
    // memory change.
    EmitPodBMapping(true);
    if (progress)
        *progress += kProgressAfterEmit;
    return true;
}

int KDN_LaCapture::WriteExtraSection(vXDataStream &out, int reserved, int *progress)
{
    Q_UNUSED(reserved);
    CaptureSettingsWriter writer;
    return writer.WriteExtra(out, m_settings.scopeChannels, progress);
}

bool KDN_LaCapture::ReadExtraSection(vXDataStream &in, int *progress)
{
    CaptureSettingsReader reader;
    if (!reader.ReadExtra(in, m_settings.scopeChannels, m_settings.scopeSamples, progress)) {
        m_error = reader.ErrorString();
        return false;
    }
    return true;
}
