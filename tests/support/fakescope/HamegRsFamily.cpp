#include "HamegRsFamily.h"

#include "FakeScopeState.h"

namespace {

double hamegRsValue(const FakeScopeState &state, const char *key, double fallback)
{
    const auto found = state.values.constFind(QByteArray(key));
    return found == state.values.constEnd() ? fallback : found->toDouble();
}

bool hamegRsDisplayed(const FakeScopeState &state, qint64 channel)
{
    const int mask = int(hamegRsValue(state, "displayed", double((1 << state.channels) - 1)));
    return channel >= 1 && channel <= 12 && (mask >> (channel - 1)) & 1;
}

FakeScopeReply hamegRsStored(FakeScopeState &state, const FakeScopeCommand &command, const QByteArray &key)
{
    state.values.insert(key, command.arguments);
    return FakeScopeReply::None();
}

} // namespace

QByteArray HamegRsFamily::Name() const
{
    return m_kind == Kind::Hameg ? QByteArrayLiteral("hameg") : QByteArrayLiteral("rs");
}

QByteArray HamegRsFamily::DefaultIdentity() const
{
    return m_kind == Kind::Hameg ? QByteArrayLiteral("HAMEG,HMO3054,012345678,05.886")
                                 : QByteArrayLiteral("Rohde&Schwarz,RTO,1316.1000k04/100123,2.45.1.1");
}

void HamegRsFamily::Register(FakeScopeCommandTable &table)
{
    const bool hameg = m_kind == Kind::Hameg;
    table.Add("*IDN?", [hameg](FakeScopeState &state, const FakeScopeCommand &) {
        if (state.HasFault(FakeScopeFault::UnknownIdentity))
            return FakeScopeReply::Line(hameg ? "HAMEG,HMO9999,0,0" : "Rohde&Schwarz,RTX,9999.0000k99/0,0");
        return FakeScopeReply::Line(state.identity);
    });
    table.Add(":STATus:OPERation:EVENt?",
              [](FakeScopeState &, const FakeScopeCommand &) { return FakeScopeReply::Integer(0); });
    // Bit 3 while the armed acquisition waits; 0 once it is complete. The
    // HMO1002 answers 0 as soon as it waits for its trigger.
    table.Add(":STATus:OPERation:CONDition?", [hameg](FakeScopeState &state, const FakeScopeCommand &) {
        const bool complete = state.StatusQuery();
        if (!state.IsArmed())
            return FakeScopeReply::Integer(hameg ? 16 : 0);
        const bool small = hameg && state.identity.contains("HMO1002");
        if (small)
            return FakeScopeReply::Integer(state.HasFault(FakeScopeFault::NeverComplete) ? 8 : 0);
        return FakeScopeReply::Integer(complete ? 0 : 8);
    });
    table.Add(":SINGle", [](FakeScopeState &state, const FakeScopeCommand &) {
        state.Arm();
        return FakeScopeReply::None();
    });
    for (const char *setting :
         {":TRIGger:A:TYPE", ":TRIGger:A:SOURce", ":TRIGger:EXTern:COUPling", ":TRIGger:A:EDGE:SLOPe",
          ":TRIGger:A:LEVel", ":TRIGger:A:MODE", ":TRIGger1:TYPE", ":TRIGger1:SOURce",
          ":TRIGger1:ANEDge:COUPling", ":TRIGger1:EDGE:SLOPe", ":TRIG:LEV5", ":TRIGger1:MODE", ":FORMat",
          ":TIMebase:HORizontal:POSition"}) {
        const QByteArray key(setting);
        table.Add(key, [key](FakeScopeState &state, const FakeScopeCommand &command) {
            return hamegRsStored(state, command, key);
        });
    }
    table.Add(":CHANnel#:COUPling", [](FakeScopeState &state, const FakeScopeCommand &command) {
        return hamegRsStored(state, command, "coupling" + QByteArray::number(command.numbers.value(0)));
    });
    table.Add(":CHANnel#:BANDwidth", [](FakeScopeState &state, const FakeScopeCommand &command) {
        return hamegRsStored(state, command, "bandwidth" + QByteArray::number(command.numbers.value(0)));
    });
    table.Add(":CHANnel#:DATA:POINts",
              [](FakeScopeState &, const FakeScopeCommand &) { return FakeScopeReply::None(); });

    table.Add(hameg ? ":TIMebase:POSition?" : ":TIMebase:HORizontal:POSition?",
              [](FakeScopeState &state, const FakeScopeCommand &) {
                  return FakeScopeReply::Number(hamegRsValue(state, "position", 0));
              });
    table.Add(":TIMebase:ZOOM:STATe?", [](FakeScopeState &state, const FakeScopeCommand &) {
        return FakeScopeReply::Integer(qint64(hamegRsValue(state, "zoom", 0)));
    });
    table.Add(":TIMebase:RANGe?", [](FakeScopeState &state, const FakeScopeCommand &) {
        return FakeScopeReply::Number(double(state.recordLength) * hamegRsValue(state, "period", 1e-9));
    });
    table.Add(":CHANnel#:STATe?", [](FakeScopeState &state, const FakeScopeCommand &command) {
        return FakeScopeReply::Integer(hamegRsDisplayed(state, command.numbers.value(0)) ? 1 : 0);
    });
    auto period = [](FakeScopeState &state, const FakeScopeCommand &) {
        if (state.HasFault(FakeScopeFault::RateNotMultipleOf1000))
            return FakeScopeReply::Number(1 / 1234.5);
        return FakeScopeReply::Number(hamegRsValue(state, "period", 1e-9));
    };
    table.Add(":CHANnel#:DATA:XINCrement?", period);
    table.Add(":ACQuire:RESolution?", period);
    table.Add(":CHANnel#:DATA:XORigin?", [](FakeScopeState &state, const FakeScopeCommand &) {
        return FakeScopeReply::Number(-0.5 * double(state.recordLength) *
                                      hamegRsValue(state, "period", 1e-9));
    });
    table.Add(":CHANnel#:DATA:YINCrement?", [](FakeScopeState &state, const FakeScopeCommand &) {
        if (state.HasFault(FakeScopeFault::ZeroVoltsPerDiv))
            return FakeScopeReply::Number(0);
        return FakeScopeReply::Number(hamegRsValue(state, "yincrement", 0.0009765625));
    });
    table.Add(":CHANnel#:DATA:YORigin?", [](FakeScopeState &state, const FakeScopeCommand &) {
        return FakeScopeReply::Number(hamegRsValue(state, "yorigin", 0.01953125));
    });
    table.Add(":CHANnel#:DATA:YRESolution?",
              [](FakeScopeState &, const FakeScopeCommand &) { return FakeScopeReply::Integer(8); });
    table.Add(":CHANnel#:DATA:HEADer?", [](FakeScopeState &state, const FakeScopeCommand &command) {
        const QByteArray channelKey = "header" + QByteArray::number(command.numbers.value(0));
        qint64 length = qint64(hamegRsValue(state, channelKey.constData(), double(state.recordLength)));
        if (state.HasFault(FakeScopeFault::RecordLengthMinusOne))
            length = -1;
        if (state.HasFault(FakeScopeFault::RecordLengthHuge))
            length = 1000000000;
        const QByteArray span = "-9.000E-04,9.000E-04";
        if (state.HasFault(FakeScopeFault::HeaderMissingField))
            return FakeScopeReply::Line(span);
        const int perSample = state.HasFault(FakeScopeFault::ValuesPerSampleMinusOne) ? -1 : 1;
        return FakeScopeReply::Line(span + ',' + QByteArray::number(length) + ',' +
                                    QByteArray::number(perSample));
    });
    table.Add(":CHANnel#:SCALe?", [](FakeScopeState &state, const FakeScopeCommand &) {
        if (state.HasFault(FakeScopeFault::ZeroVoltsPerDiv))
            return FakeScopeReply::Number(0);
        return FakeScopeReply::Number(hamegRsValue(state, "scale", 0.1));
    });
    table.Add(":CHANnel#:POSition?", [](FakeScopeState &state, const FakeScopeCommand &) {
        return FakeScopeReply::Number(hamegRsValue(state, "chposition", 1));
    });
    table.Add(":CHANnel#:OFFSet?", [](FakeScopeState &state, const FakeScopeCommand &) {
        return FakeScopeReply::Number(hamegRsValue(state, "offset", 0.2));
    });
    // Hameg: unsigned bytes; Rohde & Schwarz: signed bytes (128 below).
    table.Add(":CHANnel#:DATA?", [hameg](FakeScopeState &state, const FakeScopeCommand &command) {
        const int channel = int(command.numbers.value(0)) - 1;
        const qint64 zoom = hameg && hamegRsValue(state, "zoom", 0) != 0 ? 2 : 1;
        const qint64 length = state.recordLength * zoom;
        // Made once per channel, length and seed: the record of a deep
        // model takes longer to make than to send.
        const QByteArray key = "data" + QByteArray::number(channel) + ':' + QByteArray::number(length) + ':' +
                               QByteArray::number(state.seed);
        const auto cached = state.values.constFind(key);
        if (cached != state.values.constEnd())
            return FakeScopeReply::DataBlock(cached->toByteArray());
        QByteArray bytes = state.SampleBytes(channel, length);
        if (!hameg) {
            for (char &b : bytes)
                b = char(quint8(b) - 128);
        }
        state.values.insert(key, bytes);
        return FakeScopeReply::DataBlock(bytes);
    });
}
