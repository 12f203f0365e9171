#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

// The USB PD statistics: the root "USB PD" over a row per message name, in
// the order they first appear, each with its "Data" row (the data objects
// and extended data bytes of those messages). Codes of one name (the
// "Reserved" ones) share a row.
class cUSBPDStat : public cProtocolStat
{
public:
    // The name a message code is shown with.
    using CodeName = QString (*)(int code);

    cUSBPDStat(cProtocolModule *owner, CodeName codeName);

    void ResetRows() override;
    // One message of `code`: its row (made at its first message) counts it
    // and becomes the row the data is counted to.
    void CountMessage(int code);
    // A data object (4 bytes) or extended data byte (1) of the current
    // message; nothing before the first message.
    void CountData(int bytes);

    // For the tests: the rows as they stand.
    StatRowList Rows();

private:
    CodeName m_codeName;
    // Where each code's and each name's row stands among the top rows.
    StatRowIndex m_byCode;
    QHash<QString, int> m_byName;
    int m_messageRows = 0;
    int m_current = 0;
};
