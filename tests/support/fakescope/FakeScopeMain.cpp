// fakescope: runs one fake oscilloscope for the application, e.g.
//   bin/fakescope --family tek --settings /tmp/visa.ini &
//   LUMIDEX_VISA_SETTINGS=/tmp/visa.ini bin/LUMIDEX
// The settings file it writes names the scope for every road the drivers
// take (USB, the serial port ASRL1, TCP/IP and VICP at any address, and the
// maker's library), so that the stacking dialog finds it whatever is chosen.
// It runs until it is interrupted or terminated.

#include "FakeScopeFamilies.h"
#include "FakeScopeServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A fake oscilloscope on 127.0.0.1."));
    parser.addHelpOption();
    QStringList familyNames;
    for (const fakescope::FamilyEntry &entry : fakescope::Families())
        familyNames << QString::fromLatin1(entry.name);
    QStringList faultNames;
    for (FakeScopeFault fault : FakeScopeFaults())
        faultNames << QString::fromLatin1(FakeScopeFaultName(fault));
    const QCommandLineOption family(QStringLiteral("family"),
                                    QStringLiteral("The family: %1.").arg(familyNames.join(QStringLiteral(", "))),
                                    QStringLiteral("name"));
    const QCommandLineOption identity(QStringLiteral("identity"), QStringLiteral("The identity text (*IDN?)."),
                                      QStringLiteral("text"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("The seed of the samples."),
                                  QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption record(QStringLiteral("record"), QStringLiteral("Samples per channel."),
                                    QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption channels(QStringLiteral("channels"), QStringLiteral("Displayed channels."),
                                      QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption completeAfter(QStringLiteral("complete-after"),
                                           QStringLiteral("Status queries until an armed capture completes."),
                                           QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption fault(QStringLiteral("fault"),
                                   QStringLiteral("A fault, optionally for one command (name[:command]): %1.")
                                       .arg(faultNames.join(QStringLiteral(", "))),
                                   QStringLiteral("fault"));
    const QCommandLineOption settings(QStringLiteral("settings"), QStringLiteral("The VISA settings file to write."),
                                      QStringLiteral("file"));
    parser.addOptions({family, identity, seed, record, channels, completeAfter, fault, settings});
    parser.process(application);

    std::unique_ptr<FakeScopeFamily> scope = fakescope::CreateFamily(parser.value(family).toLatin1());
    if (!scope) {
        std::fprintf(stderr, "fakescope: --family must be one of: %s\n", qPrintable(familyNames.join(QStringLiteral(", "))));
        return 2;
    }
    bool ok = true;
    auto number = [&](const QCommandLineOption &option) {
        bool read = false;
        const qint64 value = parser.value(option).toLongLong(&read);
        if (!read) {
            std::fprintf(stderr, "fakescope: --%s needs a number\n", qPrintable(option.names().first()));
            ok = false;
        }
        return value;
    };
    FakeScopeServer server(std::move(scope));
    if (parser.isSet(identity))
        server.SetIdentity(parser.value(identity).toUtf8());
    server.SetSeed(quint32(number(seed)));
    server.SetRecordLength(number(record));
    server.SetChannels(int(number(channels)));
    server.SetCompleteAfter(int(number(completeAfter)));
    for (const QString &text : parser.values(fault)) {
        const int colon = text.indexOf(QLatin1Char(':'));
        const FakeScopeFault which = FakeScopeFaultByName(text.left(colon).toLatin1());
        if (which == FakeScopeFault::None) {
            std::fprintf(stderr, "fakescope: unknown fault %s\n", qPrintable(text));
            ok = false;
        }
        server.SetFault(which, colon < 0 ? QByteArray() : text.mid(colon + 1).toLatin1());
    }
    if (!ok)
        return 2;

    // The signals are taken by sigwait below, not by a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    if (!server.Start()) {
        std::fprintf(stderr, "fakescope: cannot listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    const QByteArray port = QByteArray::number(server.Port());
    if (parser.isSet(settings)) {
        QFile file(parser.value(settings));
        const QByteArray text = "[resources]\nUSB0::0x0000::0x0000::FAKE0001::INSTR = 127.0.0.1:" + port
                                + "\nASRL1::INSTR = 127.0.0.1:" + port + "\n[tcpip]\nport = " + port
                                + "\n[maker]\nscope = 127.0.0.1:" + port + '\n';
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
            std::fprintf(stderr, "fakescope: cannot write %s\n", qPrintable(parser.value(settings)));
            return 1;
        }
    }
    std::printf("fakescope: %s on 127.0.0.1:%s\n", qPrintable(parser.value(family)), port.constData());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
