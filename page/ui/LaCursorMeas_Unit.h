#pragma once

#include "waveform/core/CURSOR_INFO.h"

#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

// One row of the cursor measurement panel: two cursor buttons (the pair A-B)
// and the value between them in the panel's mode. It reads the page's cursor
// record and never changes it.
class LaCursorMeas_Unit : public QWidget
{
    Q_OBJECT
public:
    // Rows start on A-B, B-C and C-D.
    LaCursorMeas_Unit(int row, QWidget *parent = nullptr);
    ~LaCursorMeas_Unit() override;

    // The page's cursor record, valid as long as its waveform area; rebuilds
    // the cursor menu. A pair cursor that is no longer shown moves to T (or
    // to A when the other cursor is T).
    void SetCursorInfo(LPCURSOR_INFO info);
    void SetPair(int a, int b);
    void GetPair(int &a, int &b) const
    {
        a = cursorA;
        b = cursorB;
    }
    void SetMode(int mode);
    void SetSampleRate(quint64 rate);
    // Recomputes the value from the record; nothing without one.
    void UpdateValue();

    QToolButton *ButtonA() const { return pbCursorA; }
    QToolButton *ButtonB() const { return pbCursorB; }
    QLabel *ValueLabel() const { return lbValue; }
    QMenu *CursorMenu() const { return cursorMenu; }

private slots:
    void on_pbCursorA_clicked();
    void on_pbCursorB_clicked();
    void onCursorMenuASelected(QAction *action);
    void onCursorMenuBSelected(QAction *action);

private:
    void UpdateButtons();
    void PopUpMenuAbove(QToolButton *button);
    void AfterMenuChoice(QAction *action, int &cursor);

    QToolButton *pbCursorA = nullptr;
    QToolButton *pbCursorB = nullptr;
    QLabel *lbValue = nullptr;
    QMenu *cursorMenu = nullptr;
    int cursorA = 0;
    int cursorB = 1;
    int mode = 1;
    quint64 sampleRate = 200000000;
    LPCURSOR_INFO cursorInfo = nullptr;
};
