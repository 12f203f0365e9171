/*
 * Serves the environment settings by item number from a cache shared by the whole process.
 * GetEnvSetting answers from the cache, loads the file through ReloadEnvSettings on a miss, and
 * reads the single item directly if the cache is still empty. The table supplies the label, kind,
 * default and range for each item, and its row order is the item numbering, so the table,
 * EnvSettingCount and the callers' numbers must agree.
 */
#include "app/core/EnvSettings.h"

#include "app/core/WorkingFolders.h"
#include "app/core/cSysEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace {

// The process-wide values of the ten settings: empty until first loaded,
// then exactly one value per row. Callers on any thread read copies; the
// file is read outside the lock, so a warning box shown meanwhile cannot
// deadlock a second reader on the same thread.
class EnvSettingsCache
{
public:
    // A list of another length counts as not loaded. item must already be in range, which
    // GetEnvSetting checks first.
    bool value(int item, QVariant &out)
    {
        QMutexLocker lock(&m_mutex);
        if (m_values.size() != EnvSettingCount)
            return false;
        out = m_values.at(item);
        return true;
    }

    // The list is swapped whole under the lock, so a reader gets values from one load and not a
    // mixture.
    void replace(const QVariantList &values)
    {
        QMutexLocker lock(&m_mutex);
        m_values = values;
    }

private:
    QMutex m_mutex;
    QVariantList m_values;
};

EnvSettingsCache &cache()
{
    static EnvSettingsCache instance;
    return instance;
}

QVariant readItem(cSysEnv &env, const EnvSettingRow &row, bool clamp)
{
    switch (row.kind) {
    case EnvKindFontName: {
        QString text;
        env.ReadString(row.label, text, QStringLiteral("Arial"));
        return text;
    }
    case EnvKindFolder: {
        const QString fallback = DefaultWorkingDirectory();
        QString text;
        env.ReadString(row.label, text, fallback);
        if (!QFileInfo(text).isDir()) {
            // A folder the user chose that has gone since (a removed stick,
            // an unmounted share): work in the default folder and say so; the
            // file keeps the user's choice for when the folder is back.
            if (!text.isEmpty() && text != fallback)
                WarnFolderProblem(
                    QCoreApplication::translate("WorkingFolders", "Directory not found"),
                    QCoreApplication::translate("WorkingFolders",
                                                "The working directory \"%1\" does not exist; the default "
                                                "working directory \"%2\" is used instead.")
                        .arg(QDir::toNativeSeparators(text), QDir::toNativeSeparators(fallback)));
            text = fallback;
        }
        return text;
    }
    default: {
        qint32 value = row.defaultValue;
        env.ReadInt(row.label, value, row.defaultValue);
        // Equal limits mean the row has no range, as with the check boxes and choices. For the
        // label height, limited to 25 to 500, a stored 700 becomes 500 and a stored 10 becomes 25.
        if (clamp && row.minimum != row.maximum)
            value = qMin(qMax(value, row.minimum), row.maximum);
        return value;
    }
    }
}

} // namespace

// Inserting or moving a row shifts the item numbers after it, and the labels are the keys looked
// up in the file.
const QVector<EnvSettingRow> &EnvSettingTable()
{
    static const QVector<EnvSettingRow> table = {
        {QStringLiteral("Default Label Height"), EnvKindSlider, 45, 25, 500, {}},
        {QStringLiteral("Working Directory"), EnvKindFolder, 0, 0, 0, {}},
        {QStringLiteral("Waveform Display Type"),
         EnvKindChoice,
         0,
         0,
         0,
         {QStringLiteral("Timing Value"), QStringLiteral("Logic Value")}},
        {QStringLiteral("Expanded Waveform Color"),
         EnvKindChoice,
         1,
         0,
         0,
         {QStringLiteral("Same as origin"), QStringLiteral("Change by channel")}},
        {QStringLiteral("Load Last Environment on Software Start"), EnvKindCheckBox, 0, 0, 0, {}},
        {QStringLiteral("Save Waveform After Each Acquisition"), EnvKindCheckBox, 0, 0, 0, {}},
        {QStringLiteral("Display Row Number in LA Decode Report"), EnvKindCheckBox, 1, 0, 0, {}},
        {QStringLiteral("Trigger Out Pulse Width (us)"), EnvKindSlider, -1, -1, 10000000, {}},
        {QStringLiteral("Show Waveform Value Tooltip on Cursor Position"), EnvKindCheckBox, 1, 0, 0, {}},
        {QStringLiteral("Auto-reconnect device"), EnvKindCheckBox, 1, 0, 0, {}},
    };
    return table;
}

void ReloadEnvSettings()
{
    // Emptied first, so that when the folder is missing or the file does not open, old values are
    // gone and the next GetEnvSetting tries again.
    cache().replace(QVariantList());
    if (documentFolder().isEmpty())
        return;
    cSysEnv env;
    if (env.OpenFile(EnvSettingsPath()) != 0)
        return;
    QVariantList values;
    for (const EnvSettingRow &row : EnvSettingTable())
        values.append(readItem(env, row, true));
    cache().replace(values);
}

QVariant GetEnvSetting(int item)
{
    // An unknown item yields false, not an invalid QVariant.
    if (item < 0 || item >= EnvSettingCount)
        return false;
    QVariant value;
    if (cache().value(item, value))
        return value;
    ReloadEnvSettings();
    if (cache().value(item, value))
        return value;

    // Reached when the reload left no values: false without a document folder, an invalid QVariant
    // when the file does not open, otherwise the item as read, without the range limit.
    if (documentFolder().isEmpty())
        return false;
    cSysEnv env;
    if (env.OpenFile(EnvSettingsPath()) != 0)
        return QVariant();
    return readItem(env, EnvSettingTable().at(item), false);
}
