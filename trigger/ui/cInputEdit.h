#pragma once

#include <QLineEdit>

// The cell of the trigger object editors: a line edit that shows one bit
// field (or a byte-sized piece of one) of a packet, keeps the binding to the
// field it shows and tells its owner when the user enters and leaves it.
// It neither checks nor colours what is typed (a cEditValueChecker does).
// The field entry belongs to the owner's layout table and outlives the edit;
// owners that use the cell as a plain line edit leave it unbound.
class cInputEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit cInputEdit(QWidget *parent = nullptr);

    // The owner's entry of the field this edit shows (its own type: the
    // owner casts it back); null when unbound.
    void SetFieldDesc(const void *entry) { m_fieldDesc = entry; }
    const void *FieldDesc() const { return m_fieldDesc; }

    // Where the edit's bits lie in the owner's numbering of the packet's
    // bits, and how many it holds.
    void SetBitRange(int bitPosition, int bitWidth)
    {
        m_bitPosition = bitPosition;
        m_bitWidth = bitWidth;
    }
    int BitWidth() const { return m_bitWidth; }
    int BitPosition() const { return m_bitPosition; }

signals:
    // The user entered the edit by mouse, Tab or Backtab.
    void sig_SetFocus();
    // The user left an edit that sig_SetFocus had announced.
    void sig_KillFocus();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    const void *m_fieldDesc = nullptr;
    int m_bitWidth = 0;
    int m_bitPosition = 0;
    // Entered by the user: the focus loss that follows is announced.
    bool m_focusEntered = false;
};
