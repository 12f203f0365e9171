#pragma once

#include <QWidget>

class QtWaitingSpinner;

// A half-transparent overlay over the whole of its parent with a turning
// spinner in its middle, shown while work goes on. The creator shows it and
// deletes it when the work is done.
class VxBusyWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VxBusyWidget(QWidget *parent);

    QtWaitingSpinner *Spinner() const { return m_spinner; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QtWaitingSpinner *m_spinner = nullptr;
};
