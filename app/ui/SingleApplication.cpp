#include "app/ui/SingleApplication.h"

#include "app/core/SingleInstanceServer.h"
#include "device/core/DemoMode.h"

#include <QDebug>
#include <QMessageBox>

namespace {

std::function<void(const QString &, const QString &)> &warningHandler()
{
    static std::function<void(const QString &, const QString &)> handler;
    return handler;
}

} // namespace

void SingleApplication::SetWarningHandler(std::function<void(const QString &, const QString &)> handler)
{
    warningHandler() = std::move(handler);
}

QString SingleApplication::SdkWarningText()
{
    return QStringLiteral("SDK process detected, this program will continue in DEMO mode to avoid device "
                          "ownership conflict!");
}

SingleApplication::SingleApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    m_key = InstanceGuard::MakeInstanceKey(organizationName(), applicationName());
    m_guard = std::make_unique<InstanceGuard>(m_key);
    m_outcome = m_guard->Acquire();
    if (!m_guard->ErrorString().isEmpty())
        qWarning().noquote() << "Instance guard:" << m_guard->ErrorString();

    switch (m_outcome) {
    case InstanceGuard::Outcome::SdkProcess:
        if (warningHandler())
            warningHandler()(QStringLiteral("Warning"), SdkWarningText());
        else
            QMessageBox::warning(nullptr, QStringLiteral("Warning"), SdkWarningText(), QMessageBox::Ok);
        SetDemoMode(true);
        break;
    case InstanceGuard::Outcome::SecondInstance:
        qInfo().noquote() << "Another instance owns the instrument; this one runs in demo mode.";
        SetDemoMode(true);
        break;
    case InstanceGuard::Outcome::FirstInstance:
        m_server = new SingleInstanceServer(this);
        if (!m_server->Listen(m_key))
            qWarning().noquote() << m_server->ErrorString();
        connect(m_server, &SingleInstanceServer::fileRequested, this, &SingleApplication::sig_LoadFile);
        break;
    }
}

SingleApplication::~SingleApplication()
{
    if (m_outcome == InstanceGuard::Outcome::FirstInstance) {
        delete m_server;
        m_server = nullptr;
        m_guard->Release();
    }
}
