// The entry of a folder's test executable: runs the suite named first on
// the command line with the rest of the arguments, lists the suites
// (--list), or runs them all one after the other, each in a process of its
// own as CTest would (no arguments).

#include "TestSuiteTable.h"
#include "TestSuites.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

QString g_currentSuite;

const TestSuiteTable::Entry *FindSuite(const char *name)
{
    for (const TestSuiteTable::Entry &entry : TestSuiteTable::Entries()) {
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    }
    return nullptr;
}

int RunAll(const char *program)
{
    // No application object is made here: every suite makes its own, of
    // its own kind, in its child.
    int failed = 0;
    for (const TestSuiteTable::Entry &entry : TestSuiteTable::Entries()) {
        std::printf("==== %s\n", entry.name);
        std::fflush(stdout);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QString::fromLocal8Bit(program), {QString::fromLatin1(entry.name)});
        child.waitForFinished(-1);
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            ++failed;
            std::printf("==== %s FAILED\n", entry.name);
        }
    }
    std::printf("==== %d of %d suites failed\n", failed, int(TestSuiteTable::Entries().size()));
    return failed == 0 ? 0 : 1;
}

// A suite that needs an X server gets one from CTest as the resource
// "display" (id:<n>,slots:1): the server :<n>, or $DISPLAY itself for the
// id "env".
void UseAllottedDisplay()
{
    const int groups = qEnvironmentVariableIntValue("CTEST_RESOURCE_GROUP_COUNT");
    for (int g = 0; g < groups; ++g) {
        const QByteArray prefix = "CTEST_RESOURCE_GROUP_" + QByteArray::number(g);
        if (qgetenv(prefix.constData()) != "display")
            continue;
        for (const QByteArray &field : qgetenv(prefix + "_DISPLAY").split(',')) {
            if (field.startsWith("id:") && field != "id:env")
                qputenv("DISPLAY", ":" + field.mid(3));
        }
    }
}

} // namespace

QString TestSuites::CurrentSuite()
{
    return g_currentSuite;
}

QStringList TestSuites::ChildArguments(const QStringList &arguments)
{
    return QStringList{g_currentSuite} + arguments;
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return RunAll(argv[0]);
    if (std::strcmp(argv[1], "--list") == 0) {
        for (const TestSuiteTable::Entry &entry : TestSuiteTable::Entries())
            std::printf("%s\n", entry.name);
        return 0;
    }
    const TestSuiteTable::Entry *suite = FindSuite(argv[1]);
    if (!suite) {
        std::fprintf(stderr, "%s: no suite named %s (--list names them)\n", argv[0], argv[1]);
        return 2;
    }
    g_currentSuite = QString::fromLatin1(suite->name);
    UseAllottedDisplay();
    // The suite sees the command line a program of its own would have
    // seen, and the application name such a program had: the suite's.
    QCoreApplication::setApplicationName(g_currentSuite);
    std::vector<char *> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return suite->run(argc - 1, arguments.data());
}
