#pragma once

// A page double for the device dialog, the page base, the main window and
// the waveform area: the base's fields and status labels, a small body it
// writes and reads through the page streams, a sample rate, and a count of
// what was asked of it.

#include "page/ui/VirtualSubWindow.h"
#include "waveform/core/vXDataStream.h"

#include <QLabel>

class FakePage : public VirtualSubWindow
{
public:
    explicit FakePage(int kind = LogicAnalyzerPage, bool withLabels = true, PageShell *shell = nullptr)
        : VirtualSubWindow(shell)
    {
        iPageKind = kind;
        if (withLabels) {
            pConnectionLabel = new QLabel(this);
            pDeviceLabel = new QLabel(this);
        }
    }
    bool OnDeviceSelected() override
    {
        ++devicesSelected;
        return acceptDevice;
    }
    void on_ChechVMConnect() override { ++connectionChecks; }
    void UpdateConnectionStatus() override
    {
        ++connectionStatusUpdates;
        UpdateConnectStatus(iVMIndex < 10 && iUsbType != 0, false);
    }
    void OnEnvSettingsChanged(const QList<int> &items) override { envChanges << items; }
    void ClearWaveform() override
    {
        ++clears;
        data.clear();
    }
    QString GetWindowTitle() const override
    {
        const QString kind = iPageKind == ProtocolAnalyzerPage ? QStringLiteral("Protocol Analyzer")
                                                               : QStringLiteral("Logic Analyzer");
        return kind + QLatin1Char('-') + strFilePath.section(QLatin1Char('/'), -1) +
               (fDataChanged ? QStringLiteral("*") : QStringLiteral(" "));
    }
    // The body: a marker word, then the data bytes.
    bool SavePage(vXDataStream &stream, bool swap, bool clearAfter, int, int) override
    {
        ++saves;
        if (failSaves)
            return false;
        stream << qint32(swap ? kSwapMarker : kBodyMarker) << data;
        if (swap && clearAfter)
            data.clear();
        return !stream.hasError();
    }
    bool SaveEnvironment(vXDataStream &stream) override
    {
        ++environmentSaves;
        stream << qint32(kEnvironmentMarker);
        return !stream.hasError();
    }
    bool LoadPage(vXDataStream &stream, bool swap) override
    {
        ++loads;
        qint32 marker = 0;
        QByteArray body;
        stream >> marker >> body;
        if (loadCrashes || stream.hasError() || marker != (swap ? kSwapMarker : kBodyMarker)) {
            // A swap image is the only copy: none of it stays on failure.
            if (swap)
                data.clear();
            return false;
        }
        data = body;
        (swap ? fSwapReloadPending : fFileReloadPending) = true;
        return true;
    }
    // A protocol-analyzer page's capture as the body of a logic-analyzer
    // page: the same marker and data, so the converted file opens as a page
    // holding them.
    bool HasWaveformSamples() const override { return hasSamples; }
    bool WriteConvertedLaBody(vXDataStream &stream, QString *error) override
    {
        ++conversions;
        if (failConversion) {
            if (error)
                *error = QStringLiteral("no waveform");
            return false;
        }
        stream << qint32(kBodyMarker) << data;
        return !stream.hasError();
    }
    QString GetReportIcon() const override
    {
        return iPageKind == ProtocolAnalyzerPage ? QStringLiteral(":/icon/res/RVO_PARpt.png")
                                                 : QStringLiteral(":/icon/res/RVO_LARpt.png");
    }
    void OnBeforeActivate() override { ++activationsPrepared; }
    bool ReloadAfterLoad() override
    {
        ++reloads;
        const bool pending = fFileReloadPending || fSwapReloadPending;
        fFileReloadPending = fSwapReloadPending = false;
        return pending;
    }
    bool IsBusy() const override { return busy; }
    qint64 GetSampleRate() const override { return sampleRate; }
    cProtocolModule *ProtocolModule() override { return protocolModule; }
    cProtocolSettingStore *ProtocolSettingStore() override { return settingStore; }

    QLabel *ConnectionLabel() const { return pConnectionLabel; }
    QLabel *DeviceLabel() const { return pDeviceLabel; }

    static constexpr qint32 kBodyMarker = 0x46414B45;
    static constexpr qint32 kSwapMarker = 0x53574150;
    static constexpr qint32 kEnvironmentMarker = 0x454E5600;

    QByteArray data;
    bool acceptDevice = true;
    bool failSaves = false;
    bool loadCrashes = false;
    bool busy = false;
    bool hasSamples = false;
    bool failConversion = false;
    int conversions = 0;
    int devicesSelected = 0;
    int connectionChecks = 0;
    int connectionStatusUpdates = 0;
    QList<QList<int>> envChanges;
    int clears = 0;
    int saves = 0;
    int environmentSaves = 0;
    int loads = 0;
    int activationsPrepared = 0;
    int reloads = 0;
    qint64 sampleRate = 0; // Hz
    // A protocol-analyzer page's module and store (not owned).
    cProtocolModule *protocolModule = nullptr;
    cProtocolSettingStore *settingStore = nullptr;
};
