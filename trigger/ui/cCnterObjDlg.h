#pragma once

#include <QWidget>

class cCounterObj;
class QSpinBox;

// The editor of a loop counter: the number of passes (1 to 32767), of which
// the counter stores one less.
class cCnterObjDlg : public QWidget
{
    Q_OBJECT

public:
    cCnterObjDlg(cCounterObj *counter, QWidget *parent = nullptr);

    void ApplyToCounter();
    void ResetCount();
    void LoadFromCounter();
    int ShownCount() const { return m_shownCount; }
    QSpinBox *SpinBox() const { return m_spin; }

private:
    cCounterObj *m_counter;
    int m_shownCount = 0;
    QSpinBox *m_spin;
};
