#include "VisaSettingsFile.h"

#include <QFile>

namespace {

const char kVisaSettingsVariable[] = "LUMIDEX_VISA_SETTINGS";

} // namespace

VisaSettingsFile::VisaSettingsFile()
{
    m_hadPrevious = qEnvironmentVariableIsSet(kVisaSettingsVariable);
    m_previous = qgetenv(kVisaSettingsVariable);
}

VisaSettingsFile::~VisaSettingsFile()
{
    if (m_hadPrevious)
        qputenv(kVisaSettingsVariable, m_previous);
    else
        qunsetenv(kVisaSettingsVariable);
}

VisaSettingsFile &VisaSettingsFile::AddResource(const QByteArray &name, quint16 port)
{
    m_resources.append(qMakePair(name, port));
    return *this;
}

VisaSettingsFile &VisaSettingsFile::SetNetworkPort(quint16 port)
{
    m_networkPort = port;
    return *this;
}

VisaSettingsFile &VisaSettingsFile::SetMakerScope(quint16 port)
{
    m_makerPort = port;
    return *this;
}

VisaSettingsFile &VisaSettingsFile::SetMakerRefusal(int code)
{
    m_makerRefusal = code;
    return *this;
}

VisaSettingsFile &VisaSettingsFile::AddRawText(const QByteArray &text)
{
    m_raw += text;
    return *this;
}

QString VisaSettingsFile::Path() const
{
    return m_dir.filePath(QStringLiteral("visa.ini"));
}

QByteArray VisaSettingsFile::Text() const
{
    QByteArray text;
    if (!m_resources.isEmpty()) {
        text += "[resources]\n";
        for (const auto &resource : m_resources)
            text += resource.first + " = 127.0.0.1:" + QByteArray::number(resource.second) + '\n';
    }
    if (m_networkPort != 0)
        text += "[tcpip]\nport = " + QByteArray::number(m_networkPort) + '\n';
    if (m_makerPort != 0 || m_makerRefusal != 0) {
        text += "[maker]\n";
        if (m_makerPort != 0)
            text += "scope = 127.0.0.1:" + QByteArray::number(m_makerPort) + '\n';
        if (m_makerRefusal != 0)
            text += "refuse = " + QByteArray::number(m_makerRefusal) + '\n';
    }
    return text + m_raw;
}

bool VisaSettingsFile::Apply()
{
    QFile file(Path());
    if (!m_dir.isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = Text();
    if (file.write(text) != text.size())
        return false;
    file.close();
    qputenv(kVisaSettingsVariable, Path().toLocal8Bit());
    return true;
}
