#pragma once

#include <QPushButton>

// The Trigger button of the clause dialog: an icon, its text and a close
// cross at the right end that clears every trigger.
class cVxClosableBtn : public QPushButton
{
    Q_OBJECT

public:
    cVxClosableBtn(const QString &iconPath, int iconWidth, int iconHeight, QWidget *parent = nullptr);

    // Whether a point lies in the close cross (10 to 4 px left of the right
    // edge, 2 to 8 px below the top).
    bool InCloseCross(const QPoint &pos) const;

signals:
    void sig_Touched(QWidget *button);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconPath;
    int m_iconWidth;
    int m_iconHeight;
    bool m_inside = false;
};
