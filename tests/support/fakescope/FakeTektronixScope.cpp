#include "FakeTektronixScope.h"

#include "FakeScopeState.h"

namespace faketek {

double TekValue(const FakeScopeState &state, const char *key, double fallback)
{
    return state.values.value(QByteArray(key), fallback).toDouble();
}

bool TekChannelShown(const FakeScopeState &state, qint64 channel)
{
    const qint64 hidden = state.values.value(QByteArrayLiteral("hidden"), 0).toLongLong();
    return channel >= 1 && channel <= state.channels && !((hidden >> (channel - 1)) & 1);
}

FakeScopeReply TekNothing(FakeScopeState &, const FakeScopeCommand &)
{
    return FakeScopeReply::None();
}

// A handler that stores the command's argument under a key.
FakeScopeHandler TekStore(const char *key)
{
    const QByteArray name(key);
    return [name](FakeScopeState &state, const FakeScopeCommand &command) {
        state.values.insert(name, QString::fromLatin1(command.arguments));
        return FakeScopeReply::None();
    };
}

// A handler that answers a number kept under a key.
FakeScopeHandler TekAnswer(const char *key, double fallback)
{
    const QByteArray name(key);
    return [name, fallback](FakeScopeState &state, const FakeScopeCommand &) {
        return FakeScopeReply::Number(TekValue(state, name.constData(), fallback));
    };
}

} // namespace faketek

using namespace faketek;

QByteArray FakeTektronixScope::DefaultIdentity() const
{
    return QByteArrayLiteral("TEKTRONIX,DPO4104,C010101,CF:91.1CT FV:v2.16");
}

QByteArray FakeTektronixScope::UnknownIdentity()
{
    return QByteArrayLiteral("TEKTRONIX,XYZ9999,C000000,CF:91.1CT FV:v1.00");
}

void FakeTektronixScope::Register(FakeScopeCommandTable &table)
{
    const QByteArray identity = DefaultIdentity();
    table.Add("*IDN?", [identity](FakeScopeState &state, const FakeScopeCommand &) {
        if (state.HasFault(FakeScopeFault::UnknownIdentity))
            return FakeScopeReply::Line(UnknownIdentity());
        return FakeScopeReply::Line(state.identity.isEmpty() ? identity : state.identity);
    });
    for (const char *quiet :
         {"*CLS", "HEADER OFF", "HORIZONTAL:VIEW", "TRIGGER:MAIN:EDGE:SOURCE", "TRIGGER:MAIN:LEVEL",
          "TRIGGER:A:EDGE:SOURCE", "TRIGGER:A:LEVEL", "AUXIN:PROBE:GAIN", "HORIZONTAL:ROLL",
          "HORIZONTAL:DELAY:STATE", "HORIZONTAL:DELAY:MODE", "DATA:ENCDG", "DATA:START", "CH#:PROBE",
          "CH#:PROBE:GAIN"})
        table.Add(quiet, TekNothing);
    table.Add("CH#:COUP", TekStore("coupling"));
    table.Add("CH#:BAN", TekStore("bandwidth"));
    table.Add("HORIZONTAL:POSITION", TekStore("setPosition"));
    table.Add("HORIZONTAL:TRIGGER:POSITION", TekStore("setTriggerPosition"));

    // Arming, the run state and completion.
    table.Add("ACQUIRE:STOPAFTER", [](FakeScopeState &state, const FakeScopeCommand &) {
        state.Arm();
        state.values.insert(QByteArrayLiteral("armedReported"), false);
        return FakeScopeReply::None();
    });
    table.Add("BUSY?", [](FakeScopeState &state, const FakeScopeCommand &) {
        return FakeScopeReply::Line(state.IsArmed() && !state.IsComplete() ? "1" : "0");
    });
    table.Add("TRIGGER:STATE?", [](FakeScopeState &state, const FakeScopeCommand &) {
        if (!state.IsArmed() || state.IsComplete())
            return FakeScopeReply::Line("SAVE");
        // The first look after arming says "ARMED", later ones "READY".
        if (!state.values.value(QByteArrayLiteral("armedReported")).toBool()) {
            state.values.insert(QByteArrayLiteral("armedReported"), true);
            return FakeScopeReply::Line("ARMED");
        }
        return FakeScopeReply::Line("READY");
    });
    table.Add("ACQUIRE:STATE?", [](FakeScopeState &state, const FakeScopeCommand &) {
        return FakeScopeReply::Line(state.StatusQuery() ? "0" : "1");
    });

    // The record and the time base.
    table.Add("HORIZONTAL:RECORDLENGTH?", [](FakeScopeState &state, const FakeScopeCommand &) {
        if (state.HasFault(FakeScopeFault::RecordLengthMinusOne))
            return FakeScopeReply::Integer(-1);
        if (state.HasFault(FakeScopeFault::RecordLengthHuge))
            return FakeScopeReply::Integer(1000000000);
        return FakeScopeReply::Integer(state.recordLength);
    });
    table.Add("WFMPRE:XINCR?", TekAnswer("period", 4e-9));
    for (const char *rate : {"HORIZONTAL:MAIN:SAMPLERATE?", "HORIZONTAL:SAMPLERATE?"}) {
        table.Add(rate, [](FakeScopeState &state, const FakeScopeCommand &) {
            if (state.HasFault(FakeScopeFault::RateNotMultipleOf1000))
                return FakeScopeReply::Number(1234.5);
            return FakeScopeReply::Number(TekValue(state, "rate", 250000000.0));
        });
    }
    for (const char *mode : {"HORIZONTAL:DELAY:MODE?", "HORIZONTAL:DELAY:STATE?"}) {
        table.Add(mode, [](FakeScopeState &state, const FakeScopeCommand &) {
            return FakeScopeReply::Line(
                state.values.value(QByteArrayLiteral("delayMode"), QStringLiteral("0"))
                    .toString()
                    .toLatin1());
        });
    }
    table.Add("HORIZONTAL:POSITION?", TekAnswer("position", 0.0));
    table.Add("HOR:TRIG:POS?", TekAnswer("triggerPosition", 50.0));
    table.Add("{HOR:DEL:TIM?|HORIZONTAL:DELAY:TIME?}", TekAnswer("delayTime", 1e-6));
    table.Add("{HOR:SCA?|HORIZONTAL:SCALE?|HORIZONTAL:MAIN:SCALE?}", TekAnswer("scale", 1e-6));

    // Channels.
    table.Add("SELECT:CH#?", [](FakeScopeState &state, const FakeScopeCommand &command) {
        return FakeScopeReply::Line(TekChannelShown(state, command.numbers.value(0)) ? "1" : "0");
    });
    table.Add("CH#:OFFSET?", [](FakeScopeState &, const FakeScopeCommand &command) {
        return FakeScopeReply::Number(0.25 * double(command.numbers.value(0)));
    });
    table.Add("CH#:PROBE?", TekAnswer("probe", 10.0));
    table.Add("CH#:PROBE:GAIN?", TekAnswer("probeGain", 0.1));
    for (const char *label : {"CH#:LABEL:NAME?", "CH#:LABEL?"}) {
        table.Add(label, [](FakeScopeState &, const FakeScopeCommand &command) {
            return FakeScopeReply::Line("\"CH" + QByteArray::number(command.numbers.value(0)) + "\"");
        });
    }

    // The transfer.
    table.Add("DATA:SOURCE CH#", [](FakeScopeState &state, const FakeScopeCommand &command) {
        state.values.insert(QByteArrayLiteral("source"), command.numbers.value(0));
        return FakeScopeReply::None();
    });
    table.Add("DATA:STOP #", [](FakeScopeState &state, const FakeScopeCommand &command) {
        state.values.insert(QByteArrayLiteral("stop"), command.numbers.value(0));
        return FakeScopeReply::None();
    });
    table.Add("{WFMPRE:YOFF?|WFMOUTPRE:YOFF?}", TekAnswer("yoff", 2.0));
    table.Add("{WFMPRE:YMULT?|WFMOUTPRE:YMULT?}", [](FakeScopeState &state, const FakeScopeCommand &) {
        if (state.HasFault(FakeScopeFault::ZeroVoltsPerDiv))
            return FakeScopeReply::Number(0.0);
        return FakeScopeReply::Number(TekValue(state, "ymult", 0.004));
    });
    table.Add("CURVE?", [](FakeScopeState &state, const FakeScopeCommand &) {
        const int source = state.values.value(QByteArrayLiteral("source"), 1).toInt();
        const qint64 stop = state.values.value(QByteArrayLiteral("stop"), state.recordLength).toLongLong();
        const QByteArray given = state.values.value(QByteArrayLiteral("curveBytes")).toByteArray();
        if (!given.isEmpty())
            return FakeScopeReply::DataBlock(given);
        QByteArray bytes = state.SampleBytes(source - 1, qMin(stop, state.recordLength));
        for (char &b : bytes)
            b = char(quint8(b) ^ 0x80); // signed bytes, as the scope sends them
        return FakeScopeReply::DataBlock(bytes);
    });
}
