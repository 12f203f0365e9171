/*
 * Makes a trigger record from a protocol id and that protocol's settings, leaving the details to
 * two installable callbacks. Each Build overload ends in the last one, which zeroes the record,
 * calls the filler and then stamps type and flags. The chooser is asked only when the SD trigger
 * type is not given. Both callbacks live in process-wide statics without a lock, so install them
 * before building records.
 */
#include "trigger/core/ProtocolTriggerRecord.h"

#include <QtEndian>

#include <cstring>

namespace ProtocolTriggerRecord {

namespace {
// A static inside the function is constructed on first use, so a callback can be installed even
// during another file's static initialization.
Filler &Installed()
{
    static Filler filler;
    return filler;
}

CommandTriggerChooser &Chooser()
{
    static CommandTriggerChooser chooser;
    return chooser;
}

struct IdType
{
    int id;
    int type;
};
constexpr IdType kTypes[] = {{320, 17}, {500, 20}, {600, 8},  {610, 13}, {620, 14}, {640, 7},  {660, 28},
                             {670, 9},  {680, 10}, {690, 11}, {710, 27}, {720, 12}, {740, 22}, {750, 26},
                             {760, 15}, {770, 21}, {780, 23}, {790, 24}, {800, 25}, {810, 29}};
} // namespace

int TypeOfProtocol(int protocolId, bool sdCommandTrigger)
{
    if (protocolId > 1000)
        protocolId -= 1000;
    // Handled ahead of the table because the type depends on the flag as well as the id.
    if (protocolId == 310 || protocolId == 340)
        return sdCommandTrigger ? 16 : 19;
    for (const IdType &row : kTypes) {
        if (row.id == protocolId)
            return row.type;
    }
    return 0;
}

void SetFiller(Filler filler)
{
    Installed() = std::move(filler);
}

Setup Setup::FromBlock(const QByteArray &settings, const QVector<int> &channels)
{
    Setup setup;
    setup.settings = settings;
    // Each header field is read only if the block reaches its last byte: 9 bytes for the port, 28
    // for the bit rate.
    if (settings.size() > kPortFlagOffset)
        setup.port = settings.at(kPortFlagOffset) != 0;
    if (settings.size() >= kBitRateOffset + 4)
        setup.bitRate = qFromLittleEndian<qint32>(settings.constData() + kBitRateOffset);
    for (int channel : channels) {
        // The list is positional, so skipping just one bad channel would move the later ones into
        // the wrong places.
        if (channel < 0 || channel > 0xFFFF)
            break;
        setup.channels << quint16(channel);
    }
    return setup;
}

void SetCommandTriggerChooser(CommandTriggerChooser chooser)
{
    Chooser() = std::move(chooser);
}

void Build(TrigRecord *record, int protocolId, const QByteArray &settings)
{
    Build(record, protocolId, Setup::FromBlock(settings, QVector<int>()));
}

void Build(TrigRecord *record, int protocolId, const QByteArray &settings, bool sdCommandTrigger)
{
    Build(record, protocolId, Setup::FromBlock(settings, QVector<int>()), sdCommandTrigger);
}

void Build(TrigRecord *record, int protocolId, const Setup &setup)
{
    bool command = true;
    // The two types differ only for the SD and eMMC ids, so other protocols never reach the
    // chooser.
    if (Chooser() && TypeOfProtocol(protocolId, true) != TypeOfProtocol(protocolId, false)) {
        Setup withId = setup;
        withId.protocolId = protocolId;
        command = Chooser()(withId);
    }
    Build(record, protocolId, setup, command);
}

void Build(TrigRecord *record, int protocolId, const Setup &setup, bool sdCommandTrigger)
{
    if (!record)
        return;
    std::memset(record, 0, sizeof *record);
    const int type = TypeOfProtocol(protocolId, sdCommandTrigger);
    if (type != 0 && Installed()) {
        Setup withId = setup;
        withId.protocolId = protocolId;
        Installed()(type, record, withId);
    }
    // Set after the filler, so the filler cannot change the type, while flags it has set survive
    // the OR. Its result is not used: a false still leaves a record with type and flags.
    record->TrigType = type;
    record->Flags |= TrigRecord::kFilled | TrigRecord::kTransitional;
}

} // namespace ProtocolTriggerRecord
