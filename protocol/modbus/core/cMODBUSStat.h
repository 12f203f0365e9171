#pragma once

#include "protocol/core/cProtocolStat.h"

// The Modbus statistics: the request line's and the response line's rows,
// each with its "Addr" and "Function" rows; the line rows count the
// characters received on their line (Bytes).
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
    // Adds characters of the request (Tx) and response (Rx) lines.
    void CountCharacters(int request, int response);

private:
    // The caller holds the mutex.
    void BuildTree();
    bool HasTree();
};
