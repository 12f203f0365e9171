/*
 * Takes two lock files and derives the start mode from which of them were free. Acquire tries both
 * and keeps them only when it got both; Release gives back whatever is held.
 */
#include "app/core/InstanceGuard.h"

#include <QDir>
#include <QRegularExpression>

// The key becomes a file name, so removing separators such as "/" keeps the marker inside its
// folder. The Unicode option lets letters beyond ASCII stay.
QString InstanceGuard::MakeInstanceKey(const QString &organizationName, const QString &applicationName)
{
    QString key = organizationName + applicationName;
    static const QRegularExpression removed(QStringLiteral("[^\\w\\-. ]"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    key.remove(removed);
    return key;
}

QString InstanceGuard::DefaultFolder()
{
    return QDir::tempPath();
}

InstanceGuard::InstanceGuard(const QString &key, const QString &folder) : m_key(key), m_folder(folder) {}

QString InstanceGuard::InstanceMarkerPath() const
{
    return m_folder + QLatin1Char('/') + m_key + QStringLiteral(".lock");
}

QString InstanceGuard::SdkMarkerPath() const
{
    return m_folder + QLatin1Char('/') + QLatin1String(kSdkMarkerName);
}

InstanceGuard::Outcome InstanceGuard::Acquire()
{
    using platform::ExclusiveFileLock;
    m_error.clear();
    // The instance marker first: a first instance that has it but not yet the
    // SDK marker must not look like the SDK process to a second one.
    const bool first = m_instance.tryLock(InstanceMarkerPath(), ExclusiveFileLock::Sharing::AnyUser);
    const bool sdkFree = m_sdk.tryLock(SdkMarkerPath(), ExclusiveFileLock::Sharing::AnyUser);
    // The word "held" in the lock's error text marks an ordinary other holder; other failures are
    // kept for ErrorString. Changing that wording would break this test.
    if (!first && !m_instance.errorString().contains(QLatin1String("held")))
        m_error = m_instance.errorString();
    if (!sdkFree && !m_sdk.errorString().contains(QLatin1String("held")))
        m_error = m_sdk.errorString();

    if (first && sdkFree)
        return Outcome::FirstInstance;
    // One marker may have been obtained, and keeping it would mislead the next process to start.
    Release();
    return first ? Outcome::SdkProcess : Outcome::SecondInstance;
}

void InstanceGuard::Release()
{
    m_instance.unlock();
    m_sdk.unlock();
}
