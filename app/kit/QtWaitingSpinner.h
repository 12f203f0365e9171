#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A spinner of rotating lines: the leading line in the full colour, the lines
// behind it fading towards the minimum trail opacity. Hidden until start().
class QtWaitingSpinner : public QWidget
{
    Q_OBJECT

public:
    explicit QtWaitingSpinner(QWidget *parent = nullptr);

    void SetColor(const QColor &color);
    void SetRoundness(double roundness); // percent, clamped to 0..100
    void SetMinTrailOpacity(double percent);
    void SetTrailFadePercent(double percent);
    void SetLineCount(int lines);
    void SetRevolutionsPerSecond(int revolutions);
    // The three sizes fix the widget's square size anew, keeping its top-left corner.
    void SetLineLength(int length);
    void SetLineWidth(int width);
    void SetInnerRadius(int radius);

    QColor Color() const { return m_color; }
    double Roundness() const { return m_roundness; }
    double MinTrailOpacity() const { return m_minTrailOpacity; }
    double TrailFadePercent() const { return m_trailFadePercent; }
    int LineCount() const { return m_lineCount; }
    int RevolutionsPerSecond() const { return m_revolutionsPerSecond; }
    int LineLength() const { return m_lineLength; }
    int LineWidth() const { return m_lineWidth; }
    int InnerRadius() const { return m_innerRadius; }
    int Counter() const { return m_counter; }
    bool IsSpinning() const { return m_spinning; }
    int TimerInterval() const;

    // The colour of a line that lies distance lines behind the leading one.
    static QColor LineColor(int distance, int lines, double trailFadePercent, double minTrailOpacity,
                            QColor color);

public slots:
    void start();
    void stop();
    void rotate();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void UpdateSize();
    void UpdateTimer();

    QColor m_color = Qt::black;
    double m_roundness = 70.0;
    double m_minTrailOpacity = 15.0;
    double m_trailFadePercent = 70.0;
    int m_revolutionsPerSecond = 1;
    int m_lineCount = 12;
    int m_lineLength = 15;
    int m_lineWidth = 5;
    int m_innerRadius = 10;
    QTimer *m_timer = nullptr;
    int m_counter = 0;
    bool m_spinning = false;
};
