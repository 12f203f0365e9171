#include "MakerFamily.h"

#include "FakeScopeState.h"

namespace {

QVariant makerValue(const FakeScopeState &state, const QByteArray &key, const QVariant &fallback)
{
    return state.values.value(key, fallback);
}

int makerRunBits(const FakeScopeState &state)
{
    return state.values.value("run", 4).toInt();
}

} // namespace

void MakerFamily::Register(FakeScopeCommandTable &table)
{
    table.Add("*IDN?", [](FakeScopeState &state, const FakeScopeCommand &) {
        if (state.HasFault(FakeScopeFault::UnknownIdentity))
            return FakeScopeReply::Line("Zelto KV0000,H/W Ver:1.00,F/W Ver:1.00,HID:0");
        return FakeScopeReply::Line(state.identity);
    });
    table.Add("*NUMCHS?", [](FakeScopeState &state, const FakeScopeCommand &) {
        return FakeScopeReply::Integer(state.channels);
    });
    table.Add("*STB?", [](FakeScopeState &state, const FakeScopeCommand &) {
        if (state.IsArmed()) {
            const int queries = state.values.value("queries", 0).toInt() + 1;
            state.values.insert("queries", queries);
            // Arm reads the status once after the start and the stacking road
            // once more before the capture: complete no sooner than the third.
            if (state.StatusQuery() && queries >= 3 && !state.values.value("ready").toBool()) {
                state.values.insert("run", 2);
                state.values.insert("ready", true);
            }
        }
        const int ready = state.values.value("ready").toBool() ? 128 : 0;
        return FakeScopeReply::Integer(makerRunBits(state) | ready);
    });
    table.Add("RUNSTOP", [](FakeScopeState &state, const FakeScopeCommand &) {
        if (makerRunBits(state) == 4) {
            if (!state.HasFault(FakeScopeFault::NeverArmed)) {
                state.Arm();
                state.values.insert("run", 1);
                state.values.insert("queries", 0);
                state.values.insert("ready", false);
            }
        } else {
            state.values.insert("run", 4);
        }
        return FakeScopeReply::None();
    });

    struct Setting
    {
        const char *pattern;
        const char *key;
        const char *initial;
    };
    // Queries answer the stored value; the same command with an argument stores it.
    for (const Setting &setting :
         {Setting{"TRIGGER:A:METHOD", "method", "EDGE FALLING"}, Setting{"TRIGGER:A:MODE", "mode", "0"},
          Setting{"TRIGGER:A:SOURCE", "source", "CH1"},
          Setting{"Horizontal:TRIGGER:POSITION", "trigger", "50"},
          Setting{"Horizontal:Scale", "scale", "2000000"}}) {
        const QByteArray key(setting.key);
        const QByteArray initial(setting.initial);
        table.Add(QByteArray(setting.pattern) + '?',
                  [key, initial](FakeScopeState &state, const FakeScopeCommand &) {
                      return FakeScopeReply::Line(makerValue(state, key, initial).toByteArray());
                  });
        table.Add(setting.pattern, [key](FakeScopeState &state, const FakeScopeCommand &command) {
            QByteArray value = command.arguments;
            if (value.endsWith('%'))
                value.chop(1);
            state.values.insert(key, value);
            return FakeScopeReply::None();
        });
    }
    for (const Setting &setting :
         {Setting{"CH#:VOLTS", "volts", "100"}, Setting{"CH#:Probe", "probe", "1"},
          Setting{"CH#:BWLimit", "bwlimit", "FULL"}, Setting{"CH#:Coupling", "coupling", "DC"}}) {
        const QByteArray key(setting.key);
        const QByteArray initial(setting.initial);
        table.Add(QByteArray(setting.pattern) + '?',
                  [key, initial](FakeScopeState &state, const FakeScopeCommand &command) {
                      if (key == "volts" && state.HasFault(FakeScopeFault::ZeroVoltsPerDiv))
                          return FakeScopeReply::Line("0");
                      const QByteArray channelKey = key + QByteArray::number(command.numbers.value(0));
                      return FakeScopeReply::Line(makerValue(state, channelKey, initial).toByteArray());
                  });
        table.Add(setting.pattern, [key](FakeScopeState &state, const FakeScopeCommand &command) {
            state.values.insert(key + QByteArray::number(command.numbers.value(0)), command.arguments);
            return FakeScopeReply::None();
        });
    }
    table.Add("CH#:PROBETYPE?",
              [](FakeScopeState &, const FakeScopeCommand &) { return FakeScopeReply::Line("VOLTAGE"); });
    table.Add("CH#:PROBECURRENT?",
              [](FakeScopeState &, const FakeScopeCommand &) { return FakeScopeReply::Integer(1); });
    table.Add("HORIZONTAL:RECORDLENGTH?", [](FakeScopeState &state, const FakeScopeCommand &) {
        if (state.HasFault(FakeScopeFault::RecordLengthMinusOne))
            return FakeScopeReply::Integer(-1);
        if (state.HasFault(FakeScopeFault::RecordLengthHuge))
            return FakeScopeReply::Integer(1000000000);
        return FakeScopeReply::Integer(state.recordLength);
    });
    table.Add("HORIZONTAL:RECORDLENGTH", [](FakeScopeState &state, const FakeScopeCommand &command) {
        state.values.insert("recordlength", command.arguments);
        return FakeScopeReply::None();
    });
    table.Add("DATA:SOURCE:CH#", [](FakeScopeState &state, const FakeScopeCommand &command) {
        state.values.insert("datasource", command.numbers.value(0));
        return FakeScopeReply::None();
    });
    table.Add("WAVEFORM?", [](FakeScopeState &state, const FakeScopeCommand &) {
        const int channel = state.values.value("datasource", 1).toInt() - 1;
        // Made once per channel, length and seed.
        const QByteArray key = "waveform" + QByteArray::number(channel) + ':' +
                               QByteArray::number(state.recordLength) + ':' + QByteArray::number(state.seed);
        const auto cached = state.values.constFind(key);
        if (cached != state.values.constEnd())
            return FakeScopeReply::DataBlock(cached->toByteArray());
        const QByteArray bytes = state.SampleBytes(channel, state.recordLength);
        QByteArray samples(bytes.size() * 2, Qt::Uninitialized);
        for (int i = 0; i < bytes.size(); ++i) {
            const int level = static_cast<unsigned char>(bytes[i]) - 128;
            const qint16 value = qint16(level * 100);
            samples[2 * i] = char(value & 0xFF);
            samples[2 * i + 1] = char((value >> 8) & 0xFF);
        }
        state.values.insert(key, samples);
        return FakeScopeReply::DataBlock(samples);
    });
    auto number = [](const char *key, double fallback) {
        const QByteArray name(key);
        return [name, fallback](FakeScopeState &state, const FakeScopeCommand &) {
            return FakeScopeReply::Number(state.values.value(name, fallback).toDouble());
        };
    };
    table.Add("WFMPRE:XOFS?", number("xofs", 0));
    table.Add("WFMPRE:XINCR?", number("xincrement", 10000));
    table.Add("WFMPRE:YMUL?", [](FakeScopeState &state, const FakeScopeCommand &) {
        if (state.HasFault(FakeScopeFault::ZeroVoltsPerDiv))
            return FakeScopeReply::Number(0);
        return FakeScopeReply::Number(state.values.value("ymul", 40.0).toDouble());
    });
    table.Add("WFMPRE:YOFSA?", number("yofsa", 0));
    table.Add("WFMPRE:YOFSB?", number("yofsb", 0));
    table.Add("CH#:OFFSET?", number("offset", 0));
    table.Add("CH#:POSition?", number("position", 0.5));
    table.Add("MEASurement:VPP?",
              [](FakeScopeState &, const FakeScopeCommand &) { return FakeScopeReply::Line("800mV"); });
    table.Add("MEASurement:VHIGH?",
              [](FakeScopeState &, const FakeScopeCommand &) { return FakeScopeReply::Line("0.4"); });
    table.Add("MEASurement:VLOW?",
              [](FakeScopeState &, const FakeScopeCommand &) { return FakeScopeReply::Line("-0.4"); });
}
