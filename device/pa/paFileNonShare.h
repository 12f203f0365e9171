#pragma once

#include "device/pa/paFileShareCommon.h"

// A log part: written at the file's end by the capture thread alone.
class paFileNonShare : public paFileShareCommon
{
    Q_OBJECT

public:
    paFileNonShare(const QString &path, bool exclusive, QObject *parent = nullptr);
};
