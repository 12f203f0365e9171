#include "platform/ReplacingFile.h"
#include "platform/SystemErrorText.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

ReplacingFile::ReplacingFile(const QString &path) : m_finalName(path)
{
    // A link is followed, so that the file it names is the one replaced.
    const QFileInfo info(path);
    if (info.isSymLink())
        m_finalName = info.symLinkTarget();
}

ReplacingFile::~ReplacingFile()
{
    cancel();
}

bool ReplacingFile::open()
{
    const QFileInfo final(m_finalName);
    // Beside the final file, so that the rename stays on its file system;
    // hidden, and never over a file that is there already.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = final.absolutePath() + QStringLiteral("/.") + final.fileName() + QStringLiteral(".") +
                             QString::number(QRandomGenerator::global()->generate(), 36) +
                             QStringLiteral(".part");
        m_file.setFileName(name);
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (final.exists())
                m_file.setPermissions(final.permissions());
            m_open = true;
            m_error.clear();
            return true;
        }
        m_error = m_file.errorString();
        if (!QFileInfo::exists(name))
            break;
    }
    return false;
}

bool ReplacingFile::commit()
{
    if (!m_open)
        return false;
    const bool written = m_file.flush() && m_file.error() == QFileDevice::NoError;
    if (written)
        m_file.close();
    if (!written || m_file.error() != QFileDevice::NoError) {
        m_error = m_file.errorString();
        cancel();
        return false;
    }
    // rename() replaces the old file in one step.
    if (std::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_finalName).constData()) != 0) {
        m_error = SystemErrorText(errno);
        cancel();
        return false;
    }
    m_open = false;
    return true;
}

void ReplacingFile::cancel()
{
    if (!m_open)
        return;
    m_file.close();
    m_file.remove();
    m_open = false;
}

} // namespace platform
