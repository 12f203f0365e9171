#pragma once

#include "page/core/CursorMoveRules.h"
#include "waveform/core/CHINFO.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class WaveformArea;

// The cursor tool of the LA toolbar's Cursor tab: moves one cursor, or a
// group of consecutive cursors, to the next or previous place that meets a
// condition (a number of edges, a time step, a value or a decoded text on a
// label, a pulse width). It checks the inputs and sends one request per
// press to the attached waveform area, which searches and moves the
// cursors. Its rules are CursorMoveRules.
class LaCursorMove : public QWidget
{
    Q_OBJECT
public:
    explicit LaCursorMove(QWidget *parent = nullptr);
    ~LaCursorMove() override;

    QSize sizeHint() const override { return minimumSizeHint(); }

    // Drops every connection to the area attached before; null does nothing.
    void SetWaveformArea(WaveformArea *area);
    void Retranslate();

    const CursorMoveRules &Rules() const { return m_rules; }
    QMenu *CursorMenu() const { return m_cursorMenu; }
    // A control of the form by object name.
    template <typename T> T *Control(const char *name) const { return findChild<T *>(QLatin1String(name)); }

signals:
    void sig_CursorMoveByEdge(int anchor, int cursor, int count, bool forward, int channel, int edges,
                              int edgeKind);
    void sig_CursorMoveByTime(int anchor, int cursor, int count, bool forward, quint64 ps);
    void sig_CursorMoveByValueMatch(int anchor, int cursor, int count, bool forward, int label, quint64 value,
                                    quint64 mask);
    void sig_CursorMoveByTextMatch(int anchor, int cursor, int count, bool forward, int label, QString text);
    void sig_CursorMoveSearchPulseWidth(int anchor, int cursor, int count, bool forward, int label,
                                        int pulseKind, int condition, qint64 t1, qint64 t2);

public slots:
    void on_cbMoveType_currentIndexChanged(int index);
    void on_LabelChanged(LPCHINFO labels, int count, LPCHINFO backup);
    void on_CursorSelect(QAction *action);
    void on_CursorMoved(int index);
    void on_LeftRightClicked();
    void on_LeftRightMultipleClicked();
    void on_cbTimeCondition_currentIndexChanged(int index);

private:
    struct Form;

    void BuildForm();
    void BuildCursorMenu();
    void FillTexts();
    void RefillLabelLists();
    QVector<CursorMoveRules::Label> AreaLabels() const;
    int LabelKind(int index) const;
    void MoveCursors(const CursorMoveRules::Move &move, bool forward);
    static QIcon CursorIcon(int cursor);

    std::unique_ptr<Form> ui;
    QPointer<WaveformArea> m_area;
    QMenu *m_cursorMenu = nullptr;
    CursorMoveRules m_rules;
};
