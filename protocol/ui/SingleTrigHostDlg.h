#pragma once

#include <QByteArray>
#include <QDialog>

#include <memory>

class QFrame;
class QPushButton;
class SingleTrigEditor;

// The dialog of a protocol module's one packet trigger: it hosts the editor
// of one trigger object (registered by the trigger family for the kind, see
// SingleTrigEditor) and trades a trigger record with it. The object meets
// the editor in a zeroed scratch record holding the caller's selections at
// bytes 112-239 and the caller's entry at the kind's offset; the editor
// then shows the stored values when the selections say they were set
// before (record byte 231), else its defaults. OK lets the object write a
// fresh zeroed record and copies entry and selections out of it; Cancel
// keeps the caller's copies as they came.
class SingleTrigHostDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kRecordBytes = 2288;
    static constexpr int kSelectionOffset = 112;
    static constexpr int kSelectionBytes = 128;
    // Selection byte 119: set once a trigger was stored.
    static constexpr int kSetBeforeOffset = kSelectionOffset + 119;
    static constexpr int kEditorSize = 380;

    // Where the kind's object entry lies in the record; after the
    // selections and inside the record.
    struct EntrySlot
    {
        int kind;
        int offset;
        int bytes;
    };

    // Copies `entry` (slot.bytes; null: zeros) and `selections`
    // (kSelectionBytes; null: zeros). Without a registered editor the frame
    // stays empty and only Cancel works.
    SingleTrigHostDlg(const EntrySlot &slot, const quint8 *entry, const quint8 *selections,
                      QWidget *parent = nullptr);
    ~SingleTrigHostDlg() override;

    bool HasEditor() const { return m_editor != nullptr; }
    // The dialog's copies: as given until OK, then as the object wrote them.
    const QByteArray &Entry() const { return m_entry; }
    const QByteArray &Selections() const { return m_selections; }

public slots:
    void on_bnOK_clicked();
    void on_bnDefault_clicked();
    void on_bnCancel_clicked();

private:
    EntrySlot m_slot;
    QByteArray m_entry;
    QByteArray m_selections;
    std::unique_ptr<SingleTrigEditor> m_editor;
    QFrame *m_frame;
    QPushButton *m_default;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
