#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

// A tab widget that draws its own tab strip: one 30-pixel tab per row at the
// left, the current page to the right of the strip.
class VxHorTabWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTabHeight = 30;

    explicit VxHorTabWidget(QWidget *parent = nullptr);

    // Adds a page under a title; the widget takes ownership of the page.
    void AddTab(const QString &title, QWidget *page);
    void SetTabStripWidth(int width);
    // On: the teal colours of the protocol-analyzer work, off: the blue ones.
    void SetSelectedColors(bool on);
    // Shows the page of index; an index that is not below the page count
    // changes nothing. Returns the page count.
    int SetCurrentIndex(int index);

    int CurrentIndex() const { return m_currentIndex; }
    int TabStripWidth() const { return m_tabStripWidth; }
    int Count() const { return m_pages.size(); }
    QColor LightColor() const { return m_light; }
    QColor DarkColor() const { return m_dark; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QColor m_light = Qt::white;
    QColor m_dark = Qt::lightGray;
    int m_currentIndex = 0;
    int m_tabStripWidth = 0;
    QStringList m_titles;
    QList<QWidget *> m_pages;
};
