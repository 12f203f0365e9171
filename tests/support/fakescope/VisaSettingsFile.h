#pragma once

// The VISA settings file (visa/io/ResourceTable.h) that points our VISA
// library and the maker's library stand-in at fake scopes: written to a
// temporary file and named in LUMIDEX_VISA_SETTINGS while the object lives
// (the variable is restored afterwards).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

class VisaSettingsFile
{
public:
    VisaSettingsFile();
    ~VisaSettingsFile();

    VisaSettingsFile(const VisaSettingsFile &) = delete;
    VisaSettingsFile &operator=(const VisaSettingsFile &) = delete;

    // An entry of the resource table: name → 127.0.0.1:port.
    VisaSettingsFile &AddResource(const QByteArray &name, quint16 port);
    // The port of every network address.
    VisaSettingsFile &SetNetworkPort(quint16 port);
    // The maker's scope, and the refusal code of its library (0: none).
    VisaSettingsFile &SetMakerScope(quint16 port);
    VisaSettingsFile &SetMakerRefusal(int code);
    // Extra lines as they are (for malformed files).
    VisaSettingsFile &AddRawText(const QByteArray &text);

    // Writes the file and names it in the environment; false when the file
    // cannot be written.
    bool Apply();
    QString Path() const;
    QByteArray Text() const;

private:
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, quint16>> m_resources;
    quint16 m_networkPort = 0;
    quint16 m_makerPort = 0;
    int m_makerRefusal = 0;
    QByteArray m_raw;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
