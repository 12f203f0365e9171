#include "papage/core/PAProbeCheck.h"

#include "device/core/ProbeKinds.h"

PAProbeCheck::PAProbeCheck(bool enabled, int slot, int family, Detector detector)
    : m_enabled(enabled), m_slot(slot), m_family(family), m_detector(std::move(detector))
{
    if (!m_detector)
        m_detector = [](int s, int f, QVector<int> *kinds) { return DetectProbeKinds(s, f, *kinds); };
}

void PAProbeCheck::SetContext(quint64 sampleRate, int protocolId, bool highRate, bool includeWaveform)
{
    m_sampleRate = sampleRate;
    m_protocolId = protocolId;
    m_highRate = highRate;
    m_includeWaveform = includeWaveform;
}

void PAProbeCheck::SetExpectedProbe(int port, int kind, int threshold)
{
    if (port < 0 || port >= kPorts)
        return;
    m_expected[port] = kind;
    m_threshold[port] = threshold;
}

bool PAProbeCheck::ThresholdRange(int kind, int *minimum, int *maximum)
{
    switch (kind) {
    case ProbeKinds::La:
    case ProbeKinds::NandFlash:
        *minimum = -500;
        *maximum = 4500;
        return true;
    case ProbeKinds::Emmc:
        *minimum = 0;
        *maximum = 2587;
        return true;
    case ProbeKinds::Sd40:
    case ProbeKinds::Sd30:
        *minimum = -588;
        *maximum = 4890;
        return true;
    default:
        return false;
    }
}

bool PAProbeCheck::Check()
{
    m_code = Passed;
    m_message.clear();
    QVector<int> detected;
    if (!m_enabled || !m_detector(m_slot, m_family, &detected))
        return true;
    bool passed = true;
    for (int port = 0; port < kPorts; ++port) {
        const int expected = m_expected[port];
        if (expected == -1)
            continue;
        const int found = port < detected.size() ? detected[port] : ProbeKinds::None;
        const auto wrong = [&]() {
            m_code = WrongProbe;
            m_message = tr("Selected Probe type not detected.") + QStringLiteral("\n\n    ") + tr("Select: ") +
                        ProbeKindName(expected) + QStringLiteral("\n    ") + tr("Detect: ") + ProbeKindName(found) +
                        QLatin1Char('\n');
        };
        bool mismatch = expected != found;
        if (expected == ProbeKinds::La)
            mismatch = found == ProbeKinds::None; // an LA probe input takes any probe
        else if (expected == ProbeKinds::Sd30)
            mismatch = found != ProbeKinds::Sd30 && found != ProbeKinds::Sd40;
        if (mismatch) {
            wrong();
            return false;
        }
        int minimum = 0, maximum = 0;
        if (!ThresholdRange(expected, &minimum, &maximum)) {
            wrong();
            passed = false;
            continue;
        }
        if (m_threshold[port] > maximum || m_threshold[port] < minimum) {
            m_code = ThresholdOutOfRange;
            passed = false;
        }
    }
    return passed;
}
