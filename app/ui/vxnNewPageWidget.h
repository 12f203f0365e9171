#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class vxnNewPageWidget;
}

// The two small buttons beside the page tabs that add a protocol-analyzer or
// a logic-analyzer page while pages are open.
class vxnNewPageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit vxnNewPageWidget(QWidget *parent = nullptr);
    ~vxnNewPageWidget() override;

    void SetAddButtonsEnabled(bool enabled);

signals:
    void sig_AddPAClicked();
    void sig_AddLAClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::vxnNewPageWidget> ui;
};
