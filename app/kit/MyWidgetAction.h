#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidgetAction>

class QHBoxLayout;
class QLabel;

// A menu entry drawn as a small widget, highlighted under the pointer: either
// two texts (a value and its unit or period, the second smaller and grey) or
// a picture of a fixed size.
class MyWidgetAction : public QWidgetAction
{
    Q_OBJECT

public:
    enum Kind
    {
        TwoTexts = 0,
        Picture = 1
    };

    MyWidgetAction(const QString &text1, const QString &text2, QObject *parent);
    MyWidgetAction(const QPixmap &picture, int width, int height, QObject *parent);

    int EntryKind() const { return m_kind; }
    QString FirstText() const { return m_text1; }
    QString SecondText() const { return m_text2; }
    // The entry widget made last, null before the first one.
    QWidget *EntryWidget() const { return m_widget; }

protected:
    QWidget *createWidget(QWidget *parent) override;

private:
    QString m_text1;
    QString m_text2;
    QHBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_widget;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QPixmap m_picture;
    int m_kind = TwoTexts;
    int m_pictureHeight = 0;
    int m_pictureWidth = 0;
};
