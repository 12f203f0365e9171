#include "FakeAgilentFamily.h"

#include "FakeScopeState.h"

#include <QVariant>

namespace {

double agiFakeNumber(const FakeScopeState &state, const char *key, double fallback)
{
    const QVariant value = state.values.value(QByteArray(key));
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : fallback;
}

QByteArray agiFakeModel(const QByteArray &identity)
{
    const QList<QByteArray> fields = identity.split(',');
    return fields.size() > 1 ? fields[1].trimmed() : identity.trimmed();
}

bool agiFakeIsDso1000(const FakeScopeState &state)
{
    return agiFakeModel(state.identity).startsWith("DSO10");
}

int agiFakeDisplayMask(const FakeScopeState &state)
{
    const int channels = qMin(FakeAgilentFamily::ChannelsOf(state.identity), state.channels);
    const int all = channels > 0 ? (1 << channels) - 1 : 0;
    const QVariant mask = state.values.value("display");
    return mask.isValid() ? (mask.toInt() & all) : all;
}

qint64 agiFakeReportedLength(const FakeScopeState &state)
{
    if (state.HasFault(FakeScopeFault::RecordLengthMinusOne))
        return -1;
    if (state.HasFault(FakeScopeFault::RecordLengthHuge))
        return 1000000000;
    return state.recordLength;
}

FakeScopeReply agiFakeNothing(FakeScopeState &, const FakeScopeCommand &)
{
    return FakeScopeReply::None();
}

} // namespace

QByteArray FakeAgilentFamily::DefaultIdentity() const
{
    return IdentityOf("DSO-X 3034A");
}

QByteArray FakeAgilentFamily::IdentityOf(const QByteArray &model)
{
    return "AGILENT TECHNOLOGIES," + model + ",MY52160123,02.35.2013061800";
}

int FakeAgilentFamily::ChannelsOf(const QByteArray &identity)
{
    const QByteArray model = agiFakeModel(identity);
    int end = model.size();
    while (end > 0 && !(model[end - 1] >= '0' && model[end - 1] <= '9'))
        --end;
    return end > 0 ? model[end - 1] - '0' : 0;
}

void FakeAgilentFamily::Register(FakeScopeCommandTable &table)
{
    table.Add("*IDN?", [](FakeScopeState &s, const FakeScopeCommand &) {
        if (s.HasFault(FakeScopeFault::UnknownIdentity))
            return FakeScopeReply::Line("AGILENT TECHNOLOGIES,ZZO9999Q,MY00000000,01.00");
        return FakeScopeReply::Line(s.identity);
    });

    // The rate, in each spelling of the families.
    auto rate = [](FakeScopeState &s, const FakeScopeCommand &) {
        if (s.HasFault(FakeScopeFault::RateNotMultipleOf1000))
            return FakeScopeReply::Line("1234.5");
        return FakeScopeReply::Number(agiFakeNumber(s, "rate", 2e9));
    };
    table.Add(":ACQuire:SRATe?", rate);
    table.Add(":ACQuire:SRATe:ANALog?", rate);

    // Status: the acquisition completes after completeAfter status queries.
    table.Add("*OPC?", [](FakeScopeState &s, const FakeScopeCommand &) {
        return FakeScopeReply::Integer(s.StatusQuery() ? 1 : 0);
    });
    table.Add(":OPER:COND?", [](FakeScopeState &s, const FakeScopeCommand &) {
        // Bit 3: running (the acquisition not yet complete).
        return FakeScopeReply::Integer(s.StatusQuery() ? 0 : 8);
    });
    table.Add(":OPER:EVENT?",
              [](FakeScopeState &, const FakeScopeCommand &) { return FakeScopeReply::Integer(0); });
    table.Add(":AER?", [](FakeScopeState &s, const FakeScopeCommand &) {
        return FakeScopeReply::Integer(s.IsArmed() ? 1 : 0);
    });

    // Arming.
    for (const char *command :
         {":TRIGger:MODE", ":TRIGger:EDGE:SOURce", "TRIGger:EDGE:SLOPe", ":TRIGger:EDGE:SLOPe",
          ":TRIGger:EDGE:COUPling", ":TRIGger:LEVel", ":TRIGger:EDGE:LEVel", ":TRIGger:SWEep",
          ":TRIGger:EDGE:SWEep", ":WAVeform:POINts:MODE", ":ACQuire:POINts", ":TIMebase:VIEW",
          ":TIMebase:MODE", ":KEY:LOCK"})
        table.Add(command, agiFakeNothing);
    table.Add(":SINGle", [](FakeScopeState &s, const FakeScopeCommand &) {
        s.Arm();
        s.values.remove("stopped");
        return FakeScopeReply::None();
    });
    table.Add(":Stop", [](FakeScopeState &s, const FakeScopeCommand &) {
        s.values.insert("stopped", true);
        return FakeScopeReply::None();
    });

    // Time base.
    auto delay = [](FakeScopeState &s, const FakeScopeCommand &) {
        return FakeScopeReply::Number(agiFakeNumber(s, "delay", -1e-7));
    };
    auto setDelay = [](FakeScopeState &s, const FakeScopeCommand &c) {
        s.values.insert("delay set", c.arguments);
        return FakeScopeReply::None();
    };
    for (const char *command : {":TIMebase:DELay", ":TIMebase:OFFSet", ":TIMebase:WINDow:DELay"}) {
        table.Add(QByteArray(command) + '?', delay);
        table.Add(command, setDelay);
    }
    auto timeBase = [](FakeScopeState &s, const FakeScopeCommand &) {
        const QVariant text = s.values.value("timebase");
        return FakeScopeReply::Line(text.isValid() ? text.toByteArray() : QByteArrayLiteral("1.000E-04"));
    };
    auto setTimeBase = [](FakeScopeState &s, const FakeScopeCommand &c) {
        s.values.insert("timebase set", c.arguments);
        return FakeScopeReply::None();
    };
    for (const char *command : {":TIMebase:RANGe", ":TIMebase:SCALe"}) {
        table.Add(QByteArray(command) + '?', timeBase);
        table.Add(command, setTimeBase);
    }

    // Record length, in each spelling.
    auto points = [](FakeScopeState &s, const FakeScopeCommand &) {
        return FakeScopeReply::Integer(agiFakeReportedLength(s));
    };
    table.Add(":WAVeform:POINts?", points);
    table.Add(":ACQuire:POINts?", points);
    table.Add(":ACQuire:POINts:ANALog?", points);

    // Channels.
    table.Add(":CHANnel#:DISPlay?", [](FakeScopeState &s, const FakeScopeCommand &c) {
        const qint64 channel = c.numbers.value(0);
        const bool shown = channel >= 1 && channel <= 12 && (agiFakeDisplayMask(s) >> (channel - 1)) & 1;
        return FakeScopeReply::Integer(shown ? 1 : 0);
    });
    table.Add(":CHANnel#:SCALe?", [](FakeScopeState &s, const FakeScopeCommand &) {
        if (s.HasFault(FakeScopeFault::ZeroVoltsPerDiv))
            return FakeScopeReply::Integer(0);
        return FakeScopeReply::Number(agiFakeNumber(s, "vdiv", 1.0));
    });
    for (const char *command : {":CHANnel#:COUPling", ":CHANnel#:PROBe:COUPling", ":CHANnel#:BWLimit",
                                ":CHANnel#:PROBe", ":CHANnel#:PROBe:ATTenuation"})
        table.Add(command, agiFakeNothing);
    table.Add(":CHANnel#:PROBe?", [](FakeScopeState &s, const FakeScopeCommand &) {
        const QByteArray gain = QByteArray::number(agiFakeNumber(s, "probe", 10), 'g', 6);
        return FakeScopeReply::Line(agiFakeIsDso1000(s) ? gain + 'X' : gain);
    });
    table.Add(":CHANnel#:PROBe:ATTenuation?", [](FakeScopeState &s, const FakeScopeCommand &) {
        return FakeScopeReply::Line("DIV" + QByteArray::number(agiFakeNumber(s, "probe", 10), 'g', 6));
    });
    table.Add(":CHANnel#:LABel?", [](FakeScopeState &, const FakeScopeCommand &c) {
        return FakeScopeReply::Line("\"CH" + QByteArray::number(c.numbers.value(0)) + '"');
    });

    // The waveform.
    table.Add(":WAVeform:SOURce CHAN#", [](FakeScopeState &s, const FakeScopeCommand &c) {
        s.values.insert("source", c.numbers.value(0));
        return FakeScopeReply::None();
    });
    for (const char *command : {":WAVeform:FORMat", ":WAVeform:POINts", ":WAVeform:POINts:ANALog"})
        table.Add(command, agiFakeNothing);
    table.Add(":WAVeform:XINCrement?", [](FakeScopeState &s, const FakeScopeCommand &) {
        return FakeScopeReply::Number(1.0 / agiFakeNumber(s, "rate", 2e9));
    });
    table.Add(":WAVeform:XORigin?", [](FakeScopeState &s, const FakeScopeCommand &) {
        return FakeScopeReply::Number(agiFakeNumber(s, "delay", -1e-7));
    });
    table.Add(":WAVeform:XREFerence?",
              [](FakeScopeState &, const FakeScopeCommand &) { return FakeScopeReply::Integer(0); });
    table.Add(":WAVeform:YINCrement?", [](FakeScopeState &s, const FakeScopeCommand &) {
        return FakeScopeReply::Number(agiFakeNumber(s, "yincrement", 0.01));
    });
    table.Add(":WAVeform:YORigin?", [](FakeScopeState &s, const FakeScopeCommand &) {
        return FakeScopeReply::Number(agiFakeNumber(s, "yorigin", 0.25));
    });
    table.Add(":WAVeform:YREFerence?",
              [](FakeScopeState &, const FakeScopeCommand &) { return FakeScopeReply::Integer(128); });
    table.Add(":WAVeform:DATA?", [](FakeScopeState &s, const FakeScopeCommand &) {
        const int channel = s.values.value("source", 1).toInt();
        const QVariant given = s.values.value("data " + QByteArray::number(channel));
        if (given.isValid())
            return FakeScopeReply::DataBlock(given.toByteArray());
        return FakeScopeReply::DataBlock(s.SampleBytes(channel - 1, s.recordLength));
    });
}
