#pragma once

#include <QPoint>
#include <QPushButton>

// A box of the clause dialog: one state, counter or timer of the program
// with the objects shown in it, its second link (another box), logic and
// trigger flags, and the close area at its right end.
class cClauseObjBtn : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kSlots = 10;
    static constexpr int kCloseArea = 14;

    explicit cClauseObjBtn(QWidget *parent = nullptr);

    void SetBoxState(int state) { m_state = state; }
    int GetBoxState() const { return m_state; }
    void SetBoxObject(int slot, int object);
    bool AddBoxObject(int object);
    bool RemoveBoxObject(int slot);
    int BoxObjectCount() const;
    int BoxObjectMask() const;
    int BoxObject(int slot) const;
    void SetBoxLogic(int logic) { m_logic = logic; }
    int GetBoxLogic() const { return m_logic; }
    // Bits 0-7 timer 1's annotation, 8-15 timer 2's (0, 2 or 3).
    void SetBoxConditions(int value);
    int Timer1Condition() const { return m_timer1; }
    int Timer2Condition() const { return m_timer2; }
    void ClearBox();

    int link = -1;
    bool used = false;
    bool picked = false;
    bool editing = false;
    bool trigger = false;
    bool closable = true;
    int repaints = 0; // repaints asked for by SetBoxConditions

signals:
    void sig_Touched(QWidget *box);
    void sig_Clicked(QWidget *box);
    void sig_CloseClicked(QWidget *box);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hovered = false;
    int m_state = -1;
    int m_objects[kSlots];
    int m_timer1 = 0;
    int m_timer2 = 0;
    int m_logic = 0;
    QPoint m_pressPos;
};
