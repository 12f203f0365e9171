// Oscilloscope transfers through our libraries, each next to a plain
// reference measured in the same run against the same fake scope (started in
// this process on 127.0.0.1):
//
//   dso transfer visa: 4 channels of definite-length blocks read through
//        our VISA library by the VISA driver base as the drivers read them
//        (two header bytes, the digits, 1000-byte pieces), against a plain
//        socket reading the same blocks in large pieces.
//   dso transfer <family>: a driver family's ReadWaveforms of 4 channels of
//        its deepest 4-channel model (at most 10^7 samples each), against
//        the plain socket reading the same blocks (bench_dso_<family>.cpp).
//   dso extremes: ComputeChannelExtremes of the 4 channels the Hameg
//        driver read, against a plain min/max loop over the same bytes.
//
// Usage: bench_dso [samples per channel]   (default 10,000,000)
#include "DsoBench.h"

#include "EchoFamily.h"
#include "VisaSettingsFile.h"
#include "dso/core/StackDso.h"
#include "dso/core/VisaDsoBase.h"
#include "visa/core/VisaLibraryNames.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, DsoBenchFamilyFn> &benchFamilies()
{
    static std::map<std::string, DsoBenchFamilyFn> families;
    return families;
}

bool receiveExactly(int fd, char *out, qint64 size)
{
    while (size > 0) {
        const ssize_t got = ::recv(fd, out, size_t(size), 0);
        if (got <= 0)
            return false;
        out += got;
        size -= got;
    }
    return true;
}

} // namespace

DsoBenchFamilyRegistration::DsoBenchFamilyRegistration(const char *name, DsoBenchFamilyFn run)
{
    benchFamilies()[name] = run;
}

qint64 PlainBlockTransfer(quint16 port, const QList<QByteArray> &commands)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    qint64 total = 0;
    // One buffer for every transfer, as a driver keeps its sample buffer.
    static std::vector<char> data;
    for (const QByteArray &command : commands) {
        const QByteArray line = command.endsWith('\n') ? command : command + '\n';
        if (::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL) != line.size()) {
            total = -1;
            break;
        }
        char header[12] = {};
        if (!receiveExactly(fd, header, 2) || header[0] != '#' || header[1] < '1' || header[1] > '9'
            || !receiveExactly(fd, header + 2, header[1] - '0')) {
            total = -1;
            break;
        }
        const qint64 length = std::atoll(header + 2);
        if (data.size() < size_t(length) + 1)
            data.resize(size_t(length) + 1);
        if (!receiveExactly(fd, data.data(), length + 1)) {
            total = -1;
            break;
        }
        total += length;
    }
    ::close(fd);
    return total;
}

double BestOfThree(const std::function<bool()> &work)
{
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        if (!work())
            return -1;
        best = std::min(best, std::max(1e-9, clock.nsecsElapsed() / 1e9));
    }
    return best;
}

void ReportDsoTransfer(const char *family, const DsoBenchOptions &options, FakeScopeServer &scope,
                       const QList<QByteArray> &plainCommands, qint64 bytes, const std::function<bool()> &ours)
{
    // Once each before timing: the fake makes its records on first use.
    if (!ours() || PlainBlockTransfer(scope.Port(), plainCommands) != bytes) {
        std::printf("dso transfer %s: failed\n", family);
        return;
    }
    const double plain = BestOfThree([&] { return PlainBlockTransfer(scope.Port(), plainCommands) == bytes; });
    const double mine = BestOfThree(ours);
    if (plain < 0 || mine < 0) {
        std::printf("dso transfer %s: failed\n", family);
        return;
    }
    std::printf("dso transfer %s: %.1f MB/s (%d channels of %lld samples)\n", family, bytes / mine / 1e6,
                options.channels, static_cast<long long>(options.samples));
    std::printf("ratio dso transfer %s: %.2f\n", family, plain / mine);
    std::fflush(stdout);
}

void ReportDsoExtremes(StackDso &dso, int channels, qint64 samples)
{
    constexpr int rounds = 20;
    volatile qint64 sink = 0;
    auto plain = [&] {
        for (int round = 0; round < rounds; ++round) {
            for (int c = 0; c < channels; ++c) {
                const auto *bytes = static_cast<const quint8 *>(dso.ChannelSamples(c));
                if (!bytes)
                    return false;
                quint8 low = 255;
                quint8 high = 0;
                for (qint64 i = 0; i < samples; ++i) {
                    low = std::min(low, bytes[i]);
                    high = std::max(high, bytes[i]);
                }
                const double scale = dso.LevelScale(c);
                const double offset = dso.LevelOffset(c);
                sink = sink + qint64((low - 128 - offset) * scale) + qint64((high - 128 - offset) * scale);
            }
        }
        return true;
    };
    auto ours = [&] {
        for (int round = 0; round < rounds; ++round)
            dso.ComputeChannelExtremes();
        return true;
    };
    const double plainTime = BestOfThree(plain);
    const double ourTime = BestOfThree(ours);
    if (plainTime < 0 || ourTime < 0) {
        std::printf("dso extremes: failed\n");
        return;
    }
    const double bytes = double(rounds) * channels * samples;
    std::printf("dso extremes: %.1f MB/s (%d channels of %lld samples)\n", bytes / ourTime / 1e6, channels,
                static_cast<long long>(samples));
    std::printf("ratio dso extremes: %.2f\n", plainTime / ourTime);
    std::fflush(stdout);
}

namespace {

// The driver base's own reads through our VISA library.
void benchTransferVisa(const DsoBenchOptions &options)
{
    FakeScopeServer scope(std::make_unique<EchoFamily>());
    if (!scope.Start()) {
        std::printf("dso transfer visa: no fake scope: %s\n", qPrintable(scope.errorString()));
        return;
    }
    VisaSettingsFile settings;
    settings.SetNetworkPort(scope.Port());
    settings.Apply();
    static DsoModelRecord table[2] = {};
    std::strcpy(table[0].Name, "ECHO 1000");
    table[0].Channels = options.channels;
    table[0].MemoryDepth = int(options.samples);
    const std::atomic<bool> noStop{false};
    VisaDsoBase base(&noStop);
    if (!base.LoadVisa({visa::GenericLibraryName()})
        || !base.OpenByType(QStringLiteral("127.0.0.1"), VisaDsoBase::ByNetwork, table, VisaDsoBase::OpenPlan())) {
        std::printf("dso transfer visa: not connected\n");
        return;
    }
    // The echo family sends channel 0's samples for every block.
    QList<QByteArray> commands;
    for (int channel = 0; channel < options.channels; ++channel)
        commands.append("BLOCK? " + QByteArray::number(options.samples));
    std::vector<char> buffer(size_t(options.samples) * size_t(options.channels));
    auto ours = [&] {
        for (int channel = 0; channel < options.channels; ++channel) {
            qint64 length = 0;
            qint64 stored = 0;
            if (!base.Write(commands[channel]) || !base.ReadBlockHeader(&length)
                || !base.ReadBlockData(buffer.data() + channel * options.samples, length, options.samples, 1000,
                                       &stored)
                || !base.Read(16))
                return false;
        }
        return true;
    };
    ReportDsoTransfer("visa", options, scope, commands, options.samples * options.channels, ours);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // The libraries lie beside the program, not beside the benchmarks.
    visa::SetLibraryFolder(QStringLiteral(LUMIDEX_BIN_DIR));
    DsoBenchOptions options;
    if (argc > 1)
        options.samples = std::max(1000LL, std::atoll(argv[1]));
    benchTransferVisa(options);
    for (const auto &family : benchFamilies())
        family.second(options);
    return 0;
}
