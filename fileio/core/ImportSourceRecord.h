#pragma once

#include <QString>
#include <QtGlobal>

// The settings of one import source: how its text is read, where its sample
// interval and its trigger come from and how its samples become a level.
// Rows and columns count from 1.
struct ImportSourceRecord
{
    enum InputType : qint32
    {
        SingleEnded = 0,
        DifferentialPlus = 1,
        DifferentialMinus = 2
    };
    enum VoltageUnit : qint32
    {
        Volts = 0,
        MilliVolts = 1,
        MicroVolts = 2
    };

    qint32 index = 0;
    QString name;
    QString sourcePath; // empty: the record is not in use
    qint32 inputType = SingleEnded;
    qint32 voltageUnit = Volts;
    qint32 dataColumn = 1;
    qint32 thresholdMicrovolts = 1600000;
    qint32 dataStartRow = 1;
    char separator = ',';
    qint64 sampleIntervalPs = 1000;
    qint32 intervalReferenceRow = 1;
    qint32 intervalReferenceColumn = 1;
    qint32 triggerPosition = 1;
    qint32 triggerReferenceColumn = 1;
    qint32 triggerReferenceRow = 1;
    bool intervalByHand = true;
    bool triggerByHand = true;
    bool importAsTrace = true;

    // The defaults of record number index.
    void Reset(qint32 recordIndex)
    {
        *this = ImportSourceRecord();
        index = recordIndex;
    }
};
