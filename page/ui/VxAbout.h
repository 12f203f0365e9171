#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class QTimer;
class VxUpdateChecker;

namespace Ui {
class VxAbout;
}

// "Checking for new updates.", the base text of the update animation.
const QString &UpdateCheckingText();

// The product's About dialog of the page toolbar: logo, version and notice.
// It starts an update check whose checker reports that no update exists;
// neither the update label nor the Update button is ever shown.
class VxAbout : public QDialog
{
    Q_OBJECT

public:
    explicit VxAbout(QWidget *parent = nullptr);
    ~VxAbout() override;

    // "LUMIDEX", "(x64) " in the 64-bit build only, then the version.
    static QString VersionText();
    VxUpdateChecker *Checker() const { return m_checker; }
    bool AnimationRunning() const;

signals:
    void sig_ForceStop();

private slots:
    void on_UpdateNewVersionText();
    void on_UpdataCheckDone(bool hasUpdate, const QString &newVersion);
    void on_bnClose_clicked();
    void on_bnUpdate_clicked();

private:
    std::unique_ptr<Ui::VxAbout> ui;
    QTimer *m_animation = nullptr;
    QPointer<VxUpdateChecker> m_checker;
};
