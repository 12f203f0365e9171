#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <functional>

// The check before a PA capture that the probes plugged into the
// instrument fit the protocol: the kind expected on each port against the
// kind detected there, and each expected port's threshold against its
// probe's range. It never stops a capture itself: the page shows the
// verdict and asks whether to go on.
class PAProbeCheck
{
    Q_DECLARE_TR_FUNCTIONS(PAProbeCheck)
public:
    enum Result
    {
        Passed = 0,
        WrongProbe = 1,
        ChannelOutOfRange = 2, // the page's own code
        ThresholdOutOfRange = 3,
    };
    static constexpr int kPorts = 4;

    // The four detected kinds of a slot and family; false: no device or no
    // detection (the check then passes). Defaults to DetectProbeKinds.
    using Detector = std::function<bool(int slot, int family, QVector<int> *kinds)>;

    PAProbeCheck(bool enabled, int slot, int family, Detector detector = {});

    void SetContext(quint64 sampleRate, int protocolId, bool highRate, bool includeWaveform);
    // Ports 0 to 3; other ports are ignored. kind -1: the port is not used.
    void SetExpectedProbe(int port, int kind, int threshold);
    void SetConfigBlock(const QByteArray &block) { m_configBlock = block; }

    bool Check();
    Result Code() const { return m_code; }
    QString Message() const { return m_message; }

    // The threshold range (mV) of a probe kind; false for kinds without one.
    static bool ThresholdRange(int kind, int *minimum, int *maximum);

private:
    bool m_enabled;
    int m_slot;
    int m_family;
    Detector m_detector;
    int m_expected[kPorts] = {-1, -1, -1, -1};
    int m_threshold[kPorts] = {0, 0, 0, 0};
    quint64 m_sampleRate = 200000000;
    int m_protocolId = -1;
    bool m_highRate = false;
    bool m_includeWaveform = false;
    QByteArray m_configBlock;
    Result m_code = Passed;
    QString m_message;
};
