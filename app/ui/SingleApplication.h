#pragma once

#include "app/core/InstanceGuard.h"

#include <QApplication>

#include <functional>
#include <memory>

class SingleInstanceServer;

// The application object. While it is built it decides whether this process
// may use the instrument: the first instance holds the machine-wide markers
// and listens for other programs' single-instance messages; a second
// instance continues silently in demo mode; a process that meets the maker's
// SDK process warns and continues in demo mode. The decision lasts for the
// whole process.
class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    SingleApplication(int &argc, char **argv);
    ~SingleApplication() override;

    QString InstanceKey() const { return m_key; }
    InstanceGuard::Outcome Outcome() const { return m_outcome; }
    bool IsFirstInstance() const { return m_outcome == InstanceGuard::Outcome::FirstInstance; }
    SingleInstanceServer *Server() const { return m_server; }

    // Shows the SDK warning; tests replace the message box. Set before the
    // application object is built.
    static void SetWarningHandler(std::function<void(const QString &title, const QString &text)> handler);
    static QString SdkWarningText();

signals:
    void showUp();
    void sig_LoadFile(const QString &file);

private:
    QString m_key;
    std::unique_ptr<InstanceGuard> m_guard;
    SingleInstanceServer *m_server = nullptr;
    InstanceGuard::Outcome m_outcome = InstanceGuard::Outcome::SecondInstance;
};
