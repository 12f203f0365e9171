#include "FakeScopeState.h"

void FakeScopeState::Arm()
{
    statusQueries = 0;
    complete = false;
    armed = !HasFault(FakeScopeFault::NeverArmed);
}

bool FakeScopeState::StatusQuery()
{
    if (!armed)
        return complete;
    ++statusQueries;
    if (!HasFault(FakeScopeFault::NeverComplete) && statusQueries >= completeAfter)
        complete = true;
    return complete;
}

QByteArray FakeScopeState::SampleBytes(int channel, qint64 n) const
{
    QByteArray bytes;
    if (n <= 0 || n > (qint64(1) << 28))
        return bytes;
    for (const MadeSamples &kept : made) {
        if (kept.seed == seed && kept.channel == channel && kept.n == n)
            return kept.bytes;
    }
    bytes.resize(int(n));
    // A triangle of 100 samples per half period, one channel a quarter
    // period after the other, with a little noise from a xorshift generator.
    quint32 x = seed * 2654435761u + quint32(channel + 1) * 40503u;
    if (x == 0)
        x = 1;
    char *out = bytes.data();
    const qint64 shift = qint64(channel) * 50;
    for (qint64 i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const qint64 phase = (i + shift) % 200;
        const int triangle = phase < 100 ? int(phase) : int(200 - phase);
        out[i] = char(128 - 50 + triangle + int(x & 7) - 4);
    }
    if (made.size() >= 12)
        made.removeFirst();
    made.append(MadeSamples{seed, channel, n, bytes});
    return bytes;
}
