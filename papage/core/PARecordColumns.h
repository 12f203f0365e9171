#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>

class cProtocolModule;
struct ProtocolFieldInfo;

// The two words of each packet-table column that the record codec, the
// search and the cell texts read: the value kind (stream tag and number
// format) and the display kind (how the value is read). Row 0 is the time
// column; field i of a record is row i + 1. Each page hands its own copy to
// its store, models and search, so two pages of different protocols never
// read each other's columns.
class PARecordColumns
{
public:
    struct Column
    {
        qint32 valueKind = 0;
        qint32 displayKind = 0;
    };

    PARecordColumns() = default;
    explicit PARecordColumns(QVector<Column> rows);
    // The rows of a static field table up to its end row (at most 13).
    static PARecordColumns FromFieldTable(const ProtocolFieldInfo *rows);
    // The current protocol's columns and its code names (module slot 17).
    static PARecordColumns FromModule(cProtocolModule *module);

    // N: the rows, the time row included.
    int Count() const { return m_rows.size(); }
    // The fields that have a column: N - 1, at most twelve.
    int FieldCount() const;
    // Kinds of field i (row i + 1); 0 outside the table.
    qint32 ValueKind(int field) const;
    qint32 DisplayKind(int field) const;
    const QVector<Column> &Rows() const { return m_rows; }

    // Name of a code value (display kinds 9 and 11); empty without a source.
    QString CodeName(qint64 value) const { return m_codeName ? m_codeName(value) : QString(); }
    void SetCodeNames(std::function<QString(qint64)> names) { m_codeName = std::move(names); }

private:
    QVector<Column> m_rows;
    std::function<QString(qint64)> m_codeName;
};
