#include "FakeLeCroyScope.h"

#include "FakeScopeState.h"

namespace fakelecroy {

double LeCroyValue(const FakeScopeState &state, const char *key, double fallback)
{
    return state.values.value(QByteArray(key), fallback).toDouble();
}

FakeScopeReply LeCroyNothing(FakeScopeState &, const FakeScopeCommand &)
{
    return FakeScopeReply::None();
}

QByteArray LeCroyField(const char *name, const QByteArray &value)
{
    return QByteArray(name).leftJustified(20, ' ') + ": " + value + '\r';
}

QByteArray LeCroyNumber(double value)
{
    return QByteArray::number(value, 'g', 12);
}

} // namespace fakelecroy

using namespace fakelecroy;

QByteArray FakeLeCroyScope::DefaultIdentity() const
{
    return QByteArrayLiteral("*IDN LECROY,WR44XI,LCRY0101N00001,6.5.0");
}

QByteArray FakeLeCroyScope::UnknownIdentity()
{
    return QByteArrayLiteral("*IDN LECROY,ZZ9000,LCRY0000000000,1.0.0");
}

QByteArray FakeLeCroyScope::Descriptor(const FakeScopeState &state, qint64 channel)
{
    qint64 points = state.recordLength;
    if (state.HasFault(FakeScopeFault::RecordLengthMinusOne))
        points = -1;
    else if (state.HasFault(FakeScopeFault::RecordLengthHuge))
        points = 1000000000;
    QByteArray text = "C" + QByteArray::number(channel) + ":INSPECT \"";
    text += LeCroyField("DESCRIPTOR_NAME", "WAVEDESC");
    text += LeCroyField("COMM_TYPE", "byte");
    text += LeCroyField("WAVE_ARRAY_COUNT", QByteArray::number(state.recordLength));
    text += LeCroyField("PNTS_PER_SCREEN", QByteArray::number(points));
    if (!state.HasFault(FakeScopeFault::HeaderMissingField))
        text += LeCroyField("VERTICAL_GAIN", LeCroyNumber(LeCroyValue(state, "verticalGain", 0.004)));
    text += LeCroyField("VERTICAL_OFFSET", LeCroyNumber(LeCroyValue(state, "verticalOffset", 0.05)));
    text += LeCroyField("HORIZ_INTERVAL", LeCroyNumber(LeCroyValue(state, "interval", 2e-10)));
    text += LeCroyField("HORIZ_OFFSET", LeCroyNumber(LeCroyValue(state, "horizontalOffset", -1e-6)));
    text += '"';
    return text;
}

void FakeLeCroyScope::Register(FakeScopeCommandTable &table)
{
    const QByteArray identity = DefaultIdentity();
    table.Add("*IDN?", [identity](FakeScopeState &state, const FakeScopeCommand &) {
        if (state.HasFault(FakeScopeFault::UnknownIdentity))
            return FakeScopeReply::Line(UnknownIdentity());
        return FakeScopeReply::Line(state.identity.isEmpty() ? identity : state.identity);
    });
    for (const char *quiet :
         {"CHDR", "STOP", "TRIG_SELECT", "EX10:TRIG_SLOPE", "EX10:TRIG_COUPLING", "EX10:TRIG_LEVEL",
          "COMM_FORMAT", "C#:COUPLING", "BANDWIDTH_LIMIT", "TRIG_DELAY"})
        table.Add(quiet, LeCroyNothing);
    table.Add("TRIG_MODE", [](FakeScopeState &state, const FakeScopeCommand &command) {
        if (command.arguments.compare("SINGLE", Qt::CaseInsensitive) == 0)
            state.Arm();
        return FakeScopeReply::None();
    });
    table.Add("INR?", [](FakeScopeState &state, const FakeScopeCommand &) {
        if (!state.IsArmed())
            return FakeScopeReply::Integer(0);
        return FakeScopeReply::Integer(state.StatusQuery() ? 8193 : 8192);
    });
    table.Add("TRIG_DELAY?", [](FakeScopeState &state, const FakeScopeCommand &) {
        return FakeScopeReply::Number(LeCroyValue(state, "trigDelay", 1e-7));
    });
    table.Add("C#:TRACE?", [](FakeScopeState &state, const FakeScopeCommand &command) {
        const qint64 channel = command.numbers.value(0);
        const qint64 hidden = state.values.value(QByteArrayLiteral("hidden"), 0).toLongLong();
        const bool on = channel >= 1 && channel <= state.channels && !((hidden >> (channel - 1)) & 1);
        return FakeScopeReply::Line(on ? "ON" : "OFF");
    });
    table.Add("C#:INSPECT?", [](FakeScopeState &state, const FakeScopeCommand &command) {
        return FakeScopeReply::Line(Descriptor(state, command.numbers.value(0)));
    });
    table.Add("C#:VOLT_DIV?", [](FakeScopeState &state, const FakeScopeCommand &) {
        if (state.HasFault(FakeScopeFault::ZeroVoltsPerDiv))
            return FakeScopeReply::Number(0.0);
        return FakeScopeReply::Number(LeCroyValue(state, "voltsPerDiv", 0.1));
    });
    table.Add("C#:OFST?", [](FakeScopeState &, const FakeScopeCommand &command) {
        return FakeScopeReply::Number(0.05 * double(command.numbers.value(0)));
    });
    table.Add("C#:ATTENUATION?",
              [](FakeScopeState &, const FakeScopeCommand &) { return FakeScopeReply::Integer(1); });
    table.Add("C#:WF?", [](FakeScopeState &state, const FakeScopeCommand &command) {
        QByteArray bytes = state.SampleBytes(int(command.numbers.value(0)) - 1, state.recordLength);
        for (char &b : bytes)
            b = char(quint8(b) ^ 0x80);
        return FakeScopeReply::DataBlock(bytes);
    });
}
