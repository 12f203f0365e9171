#pragma once

// A family with no oscilloscope's dialect, for the tests of the I/O
// libraries and the driver base: "*IDN?" answers the identity, "LINE? text"
// the text, "BLOCK? n" a definite-length block of n sample bytes (channel 0),
// "NEWLINES? n" a block of n '\n' bytes, "NUMBER? x" the number x,
// "SILENT" nothing, "ARM" arms and "DONE?" counts a status query (1 once
// complete, else 0).

#include "FakeScopeFamily.h"

class EchoFamily : public FakeScopeFamily
{
public:
    QByteArray Name() const override { return QByteArrayLiteral("echo"); }
    QByteArray DefaultIdentity() const override { return QByteArrayLiteral("FAKE,ECHO 1000,0001,1.0"); }
    void Register(FakeScopeCommandTable &table) override;
};
