#pragma once

#include <QDialog>

#include <memory>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;

// A frameless hint with a message and up to three clickable texts. It stays
// opaque for about 1.5 s, fades out and is gone 3 s after it was shown; it
// also goes at once when it loses the focus or the user clicks elsewhere in
// the program. While the first clickable text is shown, the pointer over the
// hint keeps it open. The hint deletes itself; callers keep no pointer.
class HintMsgWidget : public QDialog
{
    Q_OBJECT

public:
    explicit HintMsgWidget(QWidget *parent = nullptr);
    ~HintMsgWidget() override;

    // Empty link texts hide their buttons. Sizes the hint to its contents and
    // rounds its corners.
    void SetTexts(const QString &message, const QString &text1, const QString &text2, const QString &text3);
    // Places the hint so that centre is the middle of it.
    void MoveCenterTo(const QPoint &centre);

    int FadeCounter() const { return m_fadeCounter; }

signals:
    void sig_Text1Clicked();
    void sig_Text2Clicked();
    void sig_Text3Clicked();

private slots:
    void on_Text1Clicked();
    void on_Text2Clicked();
    void on_Text3Clicked();
    void onTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Dismiss();

    int m_fadeCounter = 0;
    std::unique_ptr<QTimer> m_timer;
    QLabel *m_label = nullptr;
    QPushButton *m_buttons[3] = {};
    QHBoxLayout *m_layout = nullptr;
    bool m_dismissed = false;
};
