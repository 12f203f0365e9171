#pragma once

#include "protocol/core/cProtocolStat.h"

// The Modbus statistics: the request line's and the response line's rows,
// each with its "Addr" and "Function" rows; the line rows count the frames
// (Txns) and the characters (Bytes) received on their line.
class cMODBUSStat : public cProtocolStat
{
public:
    enum RowId
    {
        RequestRow = 1,
        ResponseRow = 2,
        AddrRow = 3,
        FunctionRow = 4,
        AddrValueRow = 5,
    };

    explicit cMODBUSStat(cProtocolModule *owner);

    void ResetRows() override;
    // Adds characters and frames of the request (Tx) and response (Rx) lines.
    void Count(int requestCharacters, int responseCharacters, int requestFrames, int responseFrames);

private:
    // The caller holds the mutex.
    void BuildTree();
    bool HasTree();
};
