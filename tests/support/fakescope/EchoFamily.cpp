#include "EchoFamily.h"

#include "FakeScopeState.h"

void EchoFamily::Register(FakeScopeCommandTable &table)
{
    table.Add("*IDN?", [](FakeScopeState &state, const FakeScopeCommand &) {
        return FakeScopeReply::Line(state.HasFault(FakeScopeFault::UnknownIdentity) ? QByteArray("FAKE,NONE,0,0")
                                                                                     : state.identity);
    });
    table.Add("LINE?", [](FakeScopeState &, const FakeScopeCommand &command) {
        return FakeScopeReply::Line(command.arguments);
    });
    table.Add("BLOCK?", [](FakeScopeState &state, const FakeScopeCommand &command) {
        return FakeScopeReply::DataBlock(state.SampleBytes(0, command.arguments.toLongLong()));
    });
    table.Add("NEWLINES?", [](FakeScopeState &, const FakeScopeCommand &command) {
        return FakeScopeReply::DataBlock(QByteArray(command.arguments.toInt(), '\n'));
    });
    table.Add("NUMBER?", [](FakeScopeState &, const FakeScopeCommand &command) {
        return FakeScopeReply::Line(command.arguments);
    });
    table.Add("SILENT", [](FakeScopeState &, const FakeScopeCommand &) { return FakeScopeReply::None(); });
    table.Add("ARM", [](FakeScopeState &state, const FakeScopeCommand &) {
        state.Arm();
        return FakeScopeReply::None();
    });
    table.Add("DONE?", [](FakeScopeState &state, const FakeScopeCommand &) {
        return FakeScopeReply::Integer(state.StatusQuery() ? 1 : 0);
    });
}
