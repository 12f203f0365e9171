#pragma once

#include "protocol/storage/fieldtables/StorageFieldWalk.h"

#include <QByteArray>
#include <QColor>
#include <QVector>
#include <QWidget>

class QAction;
class QBoxLayout;
class QLabel;
class QMenu;
class QScrollArea;
class cInputEdit;

// The frame of one SD/eMMC command or response laid out for editing, as
// every SD trigger editor shows it: the table's leaf fields in rows of eight
// bits (one row per frame byte), a coloured caption over each field and an
// edit per field; beside them the help of the field the user is in; a value
// menu under that field. The area reads and writes a value/care pattern of
// the frame, position p in bit 7 - p % 8 of byte p / 8.
class SDFrameFieldArea : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFrameBytes = StorageTriggerPattern::kBytes;
    static constexpr int kFixedColour = 8;

    explicit SDFrameFieldArea(QWidget *parent = nullptr);

    // The caption colours: 0-7 taken in turn, 8 for fixed fields.
    static QColor FieldColour(int index);

    // Positions from `bits` on lie outside what the owner keeps: their edits
    // show don't care, are disabled and never stored. 0 keeps the whole frame.
    void SetStoredBits(int bits) { m_storedBits = bits; }
    int StoredBits() const { return m_storedBits; }

    // A new layout: the edits and captions rebuilt with their presets
    // (entryName gives the number of fields preset from it), the help back
    // to "(Description)". helpName is what fields that ask for it add to
    // their help (empty: nothing).
    void SetTable(const SDFrameFieldEntry *table, const QByteArray &entryName, const QByteArray &helpName);
    const SDFrameFieldEntry *Table() const { return m_walk.table; }

    // Every matched field shows its bits of the pattern ('X' where the care
    // bit is clear).
    void LoadPattern(const quint8 *value, const quint8 *care);
    // Every matched field's text into its bits of the pattern (the bits of
    // other fields kept), then every fixed top-level row at its place. A
    // text that cannot be read stores don't care; its edit stays red with
    // the reason as its tip. Returns the care-byte count: the last byte with
    // a care bit, plus one.
    int StorePattern(quint8 *value, quint8 *care);

    int FieldCount() const { return m_edits.size(); }
    cInputEdit *Field(int i) const { return i >= 0 && i < m_edits.size() ? m_edits[i] : nullptr; }
    const StorageFieldLeaf *Leaf(int i) const;
    // The caption of field i, or of the captioned field before it.
    QLabel *CaptionOf(int i) const;
    QLabel *Detail() const { return m_detail; }
    QMenu *ValueMenu() const { return m_menu; }
    QScrollArea *Container() const { return m_container; }
    int FocusedField() const { return m_focused; }
    int BitWidth() const { return m_bitWidth; }
    void HideMenu();

signals:
    // The user left a field or chose a value from the menu.
    void FieldEdited();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void Rebuild();
    void PlaceWidths();
    void CheckField(int i);
    void ShowFieldHelp(int i);
    void OnSetFocus();
    void OnKillFocus();
    void OnMenuChosen(QAction *action);
    bool Stored(const StorageFieldLeaf &leaf) const;

    StorageFieldWalk m_walk;
    QByteArray m_entryName;
    QByteArray m_helpName;
    int m_storedBits = 0;
    int m_bitWidth = 8;
    int m_focused = -1;
    QScrollArea *m_container = nullptr;
    QWidget *m_contents = nullptr;
    QLabel *m_detail = nullptr;
    QMenu *m_menu = nullptr;
    QBoxLayout *m_rows[2 * kFrameBytes] = {};
    QVector<cInputEdit *> m_edits;
    QVector<QLabel *> m_captions;
    QVector<int> m_captionOf; // per field: its caption, or -1
    QVector<int> m_captionSpan;
};
