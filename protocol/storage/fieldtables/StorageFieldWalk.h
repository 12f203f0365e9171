#pragma once

#include "protocol/storage/fieldtables/SDFrameFields.h"
#include "trigger/core/BitPattern.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include <cstdint>

// What a reader of the field-description tables does with them: walk a
// table into its leaf fields, lay out, preset and explain one editor per
// field, and build the value/mask pattern of a trigger from the texts
// entered. Shared by every storage trigger editor; no widgets.

// One field of the walk: a row without a sub-list, at its place in the frame.
struct StorageFieldLeaf
{
    const SDFrameFieldEntry *row = nullptr; // in its table or sub-list
    int position = 0;                       // first cell; 0 is the frame's first bit
    int width = 0;
    int topIndex = 0;    // index of the top-level row the field comes from
    int topPosition = 0; // first cell of that row
};

struct StorageFieldWalk
{
    const SDFrameFieldEntry *table = nullptr;
    int topBit = 0; // frame bit of cell 0 (the first row's highBit)
    int length = 0; // cells: the widths of the top-level rows added up
    QVector<StorageFieldLeaf> leaves;
};

// Every leaf field of the table in transmission order, sub-lists walked in
// place. A walk stops at the end row; a table too deep or too long to be a
// frame (a damaged table) stops early rather than running away.
StorageFieldWalk WalkFields(const SDFrameFieldEntry *table);
// The number of leaf fields of the table (one editor each).
int CountFrameFields(const SDFrameFieldEntry *table);

// The frame bits a leaf covers, as "[hi:lo]" or "[bit]". The command filter
// table repeats its header eight times; its fields take their rows' bits.
int LeafFrameBit(const StorageFieldWalk &walk, const StorageFieldLeaf &leaf);
QByteArray LeafBitsText(const StorageFieldWalk &walk, const StorageFieldLeaf &leaf);

// Cells under the leaf's caption: its own and those of the captionless
// leaves after it; 0 for a leaf without a caption (it widens the one before).
int FieldCaptionSpan(const StorageFieldWalk &walk, int leafIndex);

// 2, 10 or 16 (an editor of one bit is base 16 and shows one digit).
int FieldBase(const StorageFieldLeaf &leaf);
bool FieldIsFixed(const SDFrameFieldEntry &row);

// A value as the leaf's editor shows it: one digit for a single bit; else in
// the field's base, in base 2 when a group of four bits is partly X, and in
// base 16 when a decimal editor holds X digits it cannot show.
QByteArray FieldValueText(const StorageFieldLeaf &leaf, const BitPattern &value);

// The first number in a list entry's name ("CMD 17 - ..." gives 17), as
// written there: the integer, or the text that is not one ("-1", "9.5",
// "1e3"); empty when the name holds no number.
QByteArray EntryNumberText(const char *entryName);

// The editor's preset: the fixed text; else, for a field preset from the
// entry, the entry's number when it is an integer that fits the field
// (0 to 2^width - 1), every bit X otherwise; else every bit X.
QByteArray FieldPresetText(const StorageFieldLeaf &leaf, const char *entryName);
QVector<QByteArray> FieldPresetTexts(const StorageFieldWalk &walk, const char *entryName);

// The help line: the label, then a blank line and the description (or,
// for a row that asks for it, the entry's name).
QByteArray FieldHelpText(const SDFrameFieldEntry &row, const char *entryName);

// The value menu: empty for none; the row's value texts; or "Xh (Any)"
// ("XXh (Any)" above two bits) and every value from 0h.
QList<QByteArray> FieldMenuTexts(const StorageFieldLeaf &leaf);
// What choosing a menu text enters: up to its first blank, one character
// for an editor of one bit.
QByteArray FieldMenuChoiceText(const StorageFieldLeaf &leaf, const QByteArray &menuText);

// Reads a value text for a field of `width` bits into `value` (width set to
// the field's). Decimal digits; 0/1/X and "b"; hexadecimal/X and "h"
// (either case; binary and hexadecimal terms may be joined by blanks or
// commas); an empty text or a lone X is every bit don't care. A text the
// notation rejects, or a value with a 1 above the field's width, is
// refused with an error that names the field; nothing is cut.
bool ReadFieldValue(const SDFrameFieldEntry &row, int width, const QByteArray &text, BitPattern *value,
                    QString *error);

// The trigger pattern of a frame: position p is bit 7 - p % 8 of byte p / 8;
// a mask bit of 1 must match.
struct StorageTriggerPattern
{
    static constexpr int kBytes = 17; // 136 bits
    uint8_t value[kBytes] = {};
    uint8_t mask[kBytes] = {};
    int length = 0;           // last byte with a mask bit, plus one
    bool filterTable = false; // built from CommandFilterFields
};

// Builds the pattern from one text per leaf of the walk (fixed fields take
// their fixed text whatever is given; unmatched fields are left out), then
// writes every top-level fixed row at its place. On a text that cannot be
// read, returns false with the error and leaves `pattern` unchanged.
bool BuildFieldPattern(const StorageFieldWalk &walk, const QVector<QByteArray> &texts,
                       StorageTriggerPattern *pattern, QString *error);
