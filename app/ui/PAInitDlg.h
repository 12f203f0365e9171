#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QGraphicsScene;

namespace Ui {
class PAInitDlg;
}

// The start-up splash: the start-up picture with a message line across its
// lower edge. It cannot be dismissed by the user; the start-up worker's end
// closes it. Each message holds the GUI thread for a moment (300 ms), so the
// user can read it.
class PAInitDlg : public QDialog
{
    Q_OBJECT

public:
    explicit PAInitDlg(QWidget *parent = nullptr);
    ~PAInitDlg() override;

    QString MessageText() const;
    // Every text shown so far, in order.
    QStringList MessageHistory() const { return m_history; }
    // Tests shorten the pause after each message.
    static void SetMessagePause(int milliseconds);
    static int MessagePause();

signals:
    void sig_OnMsgChange(QString &text);

public slots:
    int exec() override;
    void ShowStartupText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::PAInitDlg> ui;
    QGraphicsScene *m_scene = nullptr;
    QStringList m_history;
};
