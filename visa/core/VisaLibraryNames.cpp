/*
 * Translates the Windows library names that drivers ask for into paths of shared objects in one
 * folder. The names depend on the pointer size of the build, and the folder is the program's own
 * unless an override is set.
 */
#include "visa/core/VisaLibraryNames.h"

#include "platform/StandardFolders.h"

#include <QStringList>

namespace visa {

namespace {

constexpr bool kBuild64 = sizeof(void *) == 8;

QString &libraryFolderOverride()
{
    // A local static is constructed on first use, so it is ready even for calls made during static
    // initialisation.
    static QString folder;
    return folder;
}

} // namespace

QString AgilentLibraryName()
{
    return QStringLiteral("AGVISA32.DLL");
}

QString GenericLibraryName()
{
    return kBuild64 ? QStringLiteral("VISA64.DLL") : QStringLiteral("VISA32.DLL");
}

QString TektronixLibraryName()
{
    return kBuild64 ? QStringLiteral("tkVISA64.dll") : QStringLiteral("tkVisa32.dll");
}

QString MakerLibraryName()
{
    return kBuild64 ? QStringLiteral("VxVisa64.dll") : QStringLiteral("VxVisa.DLL");
}

QString LibraryFileFor(const QString &libraryName)
{
    const QString folder = LibraryFolder();
    const QStringList visaNames{AgilentLibraryName(), GenericLibraryName(), TektronixLibraryName()};
    for (const QString &name : visaNames) {
        // Only this build's names match: a 64-bit build accepts "visa64.dll" in any case but not
        // "VISA32.DLL".
        if (libraryName.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QStringLiteral("/lib") + QStringLiteral(LUMIDEX_VISA_LIB_NAME) + QStringLiteral(".so");
    }
    if (libraryName.compare(MakerLibraryName(), Qt::CaseInsensitive) == 0)
        return folder + QStringLiteral("/lib") + QStringLiteral(LUMIDEX_MAKER_VISA_LIB_NAME) + QStringLiteral(".so");
    return QString();
}

void SetLibraryFolder(const QString &folder)
{
    libraryFolderOverride() = folder;
}

QString LibraryFolder()
{
    // The override is read on each call, so a change affects later lookups, and an empty one
    // restores the default.
    const QString &folder = libraryFolderOverride();
    return folder.isEmpty() ? platform::applicationFolder() : folder;
}

} // namespace visa
