#pragma once

#include <QWidget>

// The base of the settings pages and filter panels: it notices any edit of
// the controls of a panel. The match is on the exact class name of each
// control (a subclass of QLineEdit that reports another name is left out),
// and only user edits count (a line edit changed by program does not).
class cCommonWidgetChange : public QWidget
{
    Q_OBJECT
public:
    explicit cCommonWidgetChange(QWidget *parent = nullptr);

    // Remembers the panel and connects the change signals of all its
    // descendant controls to On_WidgetChange.
    void ConnectChangeSignals(QWidget *panel);
    QWidget *WatchedPanel() const { return m_watched; }
    bool IsChanged() const { return m_changed != 0; }
    bool IsSecondChanged() const { return m_secondChanged != 0; }
    void ClearChangeFlags() { m_changed = m_secondChanged = 0; }

public slots:
    void On_WidgetChange();

protected:
    void SetWatchedPanel(QWidget *panel) { m_watched = panel; }

private:
    quint8 m_changed = 0;
    quint8 m_secondChanged = 0;
    QWidget *m_watched = nullptr;
};
