#pragma once

#include "storage/core/VoltageCheck.h"

#include <QDialog>
#include <QRect>
#include <QVector>

class QLabel;
class QPixmap;
class QPushButton;
class QWidget;

// The modal "Voltage Range Settings" dialog: the two limits of a supply
// voltage window, set by dragging two handles along a drawn voltage scale.
// A page opens it on a VoltageCheckRange and, when exec() returns 1 (OK),
// takes limits A and B back from Range(); they may come in either order.
// A scale whose minimum equals its maximum holds both handles at that one
// value.
class cVoltChk : public QDialog
{
    Q_OBJECT

public:
    enum Handle
    {
        HandleA,
        HandleB,
    };

    explicit cVoltChk(const VoltageCheckRange &range, QWidget *parent = nullptr);

    VoltageCheckRange Range() const { return m_range; }

    // The height in dialog coordinates at which the scale shows voltage v,
    // and the area in which a handle can be grabbed.
    int VoltageY(int v) const;
    QRect HandleArea(Handle handle) const { return m_area[handle]; }
    // The voltages the scale labels, every 0.5 V from the minimum.
    QVector<int> ScaleValues() const;

private slots:
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum Drag
    {
        DragA,
        DragB,
        DragNone,
    };

    void Retranslate();
    void UpdateHandleAreas();
    void UpdateRangeText();
    QRect AreaAt(int v, const QPixmap &picture) const;
    // Drawing-area corners (inclusive) and the pixel height of the scale.
    int DrawBottom() const;
    int DrawWidth() const;
    int ScaleSpan() const;
    QPoint EventPosition(const QMouseEvent *event) const;

    VoltageCheckRange m_range;
    int m_scale = 0; // maximum - minimum
    QRect m_area[2];
    Drag m_drag = DragNone;

    QWidget *wdDraw = nullptr;
    QLabel *label = nullptr;
    QLabel *m_ShowRange = nullptr;
    QPushButton *bnDefault = nullptr;
    QPushButton *bnOK = nullptr;
    QPushButton *bnCancel = nullptr;
};
