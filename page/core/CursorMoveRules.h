#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// The rules of the toolbar's cursor move and search tool without its
// widgets: which cursors a press moves and from where, the time inputs in
// picoseconds, the value request of a label, and the list entries built from
// the area's labels. Cursors are A to Z (0 to 25).
class CursorMoveRules
{
public:
    static constexpr int kCursors = 26;

    // The cursors one press moves: from `anchor`, `count` cursors from
    // `first` on.
    struct Move
    {
        int anchor;
        int first;
        int count;
    };

    int Selected() const { return m_selected; }
    void Select(int cursor);
    bool NewGroup() const { return m_newGroup; }
    // A new move type starts a new group.
    void StartNewGroup() { m_newGroup = true; }

    // One cursor: the selected one from its own place; a group press after
    // it starts anew.
    Move SingleMove();
    // `spinCount` cursors from the selected one, never past Z: the first
    // press from the selected cursor, further presses from the group's last.
    Move GroupMove(int spinCount);
    // The area moved a cursor: one of the group (the selected cursor up to
    // the selected plus spinCount) makes the next group press start anew.
    void CursorMoved(int index, int spinCount);

    // A time text in a unit (0 ps, 1 ns, 2 us, 3 ms, 4 s) as picoseconds;
    // false for a text that is no number, and for negative, NaN, infinite or
    // larger than 2^63 - 1 ps times.
    static bool ReadTimeValue(const QString &text, int unit, quint64 *ps);

    enum class ValueRequest
    {
        Nothing,  // a label of another kind: nothing to send
        Rejected, // the field turns red, nothing is sent
        Value,    // value and mask on a signal or group label
        Text,     // the typed text on a decoder label
    };
    // The request of a value text on a label of `kind` with `channels`
    // channels: an empty text, a label without channels and a text the
    // notation rejects are refused (a rejected pattern would match
    // everywhere).
    static ValueRequest BuildValueRequest(int kind, int channels, const QString &text, quint64 *value,
                                          quint64 *mask);

    // What the list combos offer, from the area's labels.
    struct Label
    {
        QString name;
        int kind;
        QVector<int> channels; // a decode label's: its decoder's channels
    };
    struct Entry
    {
        QString text;
        int data;
    };
    // One entry per channel of every label but oscilloscope ones:
    // "name(CH n)", the channel.
    static QVector<Entry> ChannelEntries(const QVector<Label> &labels);
    // Every label but oscilloscope ones (and, for the pulse search, decode
    // labels): the name, the label index.
    static QVector<Entry> LabelEntries(const QVector<Label> &labels, bool pulseSearch);

private:
    int m_selected = 1;
    bool m_newGroup = true;
};
