// The labels a protocol-analyzer page gives its waveform view: which of the
// module's descriptors become labels for each include-waveform choice, the
// label blob, and answers that claim more than the buffer holds.

#include "TestSuites.h"

#include "papage/core/PAWaveformLabels.h"

#include <QtTest>

#include <cstring>

namespace
{
// A module stand-in: option text "1", `raw` raw groups then `decoded` buses,
// descriptor i carrying channel 100 + i, and the bus name "BUS".
struct FakeModule
{
    int raw = 0;
    int decoded = 0;
    bool option = true;
    int answer = -1; // the answer given instead of decoded << 16 | raw

    PAWaveformLabels::OptionWriter Option() const
    {
        const bool on = option;
        return [on](char *out) {
            if (!on)
                return false;
            out[0] = 1;
            out[1] = 0;
            return true;
        };
    }
    PAWaveformLabels::DescriptorWriter Descriptors() const
    {
        const FakeModule m = *this;
        return [m](void *buffer, int length, char *name) {
            std::memcpy(name, "BUS", 4);
            const int n = m.raw + m.decoded;
            auto *out = static_cast<DecodeDataSetting *>(buffer);
            for (int i = 0; i < n && (i + 1) * int(sizeof(DecodeDataSetting)) <= length; ++i) {
                out[i].i16Channel[0] = qint16(100 + i);
                out[i].i16ChannelCount = 1;
            }
            return m.answer >= 0 ? m.answer : (m.decoded << 16) | m.raw;
        };
    }
};
} // namespace

class TestPAWaveformLabels : public QObject
{
    Q_OBJECT

private slots:
    void labelsOfAChoice_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("decoded");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("store");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstChannel"); // of the first label's setting; -1: no settings

        QTest::newRow("choice 1: all") << 5 << 2 << 1 << true << 7 << 100;
        QTest::newRow("choice 2: raw groups") << 5 << 2 << 2 << true << 5 << 100;
        QTest::newRow("choice 3: decoded buses first") << 5 << 2 << 3 << true << 2 << 105;
        QTest::newRow("choice 3 without buses") << 1 << 0 << 3 << true << 0 << -1;
        QTest::newRow("choice 2 of buses only") << 0 << 1 << 2 << true << 0 << -1;
        QTest::newRow("choice 1 of buses only") << 0 << 1 << 1 << true << 1 << 100;
        QTest::newRow("no store: raw alone") << 5 << 2 << 3 << false << 5 << 100;
        QTest::newRow("module wrote nothing") << 0 << 0 << 1 << true << 0 << -1;
    }
    void labelsOfAChoice()
    {
        QFETCH(int, raw);
        QFETCH(int, decoded);
        QFETCH(int, choice);
        QFETCH(bool, store);
        QFETCH(int, count);
        QFETCH(int, firstChannel);
        FakeModule m;
        m.raw = raw;
        m.decoded = decoded;
        PAWaveformLabels labels;
        labels.Build(m.Option(), m.Descriptors(), choice, store);
        QCOMPARE(labels.Count(), count);
        QCOMPARE(labels.LabelData()[0], quint8(1)); // the option text is the blob's flags
        if (firstChannel < 0) {
            QVERIFY(!labels.Settings());
            QVERIFY(!labels.DecodeNames());
            return;
        }
        QCOMPARE(int(labels.Settings()[0].i16Channel[0]), firstChannel);
        // Every label's setting, in order, and its two texts.
        for (int i = 0; i < count; ++i) {
            QCOMPARE(int(labels.Settings()[i].i16Channel[0]), firstChannel + i);
            QCOMPARE(QByteArray(labels.DecodeNames()[i]), QByteArray("BUS"));
            QCOMPARE(QByteArray(labels.DisplayNames()[i]), QByteArray("Decode"));
        }
    }

    // A blob's second byte is its channel count: the raw-only labels carry
    // none, whatever the module's option text left there.
    void rawOnlyClearsTheChannelCount()
    {
        FakeModule m;
        m.raw = 1;
        const auto option = [](char *out) {
            out[0] = 1;
            out[1] = 3;
            return true;
        };
        PAWaveformLabels labels;
        labels.Build(option, m.Descriptors(), 2, true);
        QCOMPARE(labels.LabelData()[1], quint8(0));
        labels.Build(option, m.Descriptors(), 1, true);
        QCOMPARE(labels.LabelData()[1], quint8(3));
    }

    void noOptionTextGivesNoLabels()
    {
        FakeModule m;
        m.raw = 2;
        m.option = false;
        PAWaveformLabels labels;
        labels.Build(m.Option(), m.Descriptors(), 1, true);
        QCOMPARE(labels.Count(), 0);
        QVERIFY(!labels.Settings());
        const QByteArray blob(reinterpret_cast<const char *>(labels.LabelData()), 32);
        QCOMPARE(blob, QByteArray(32, '\0'));
    }

    // A module whose answer claims more descriptors than the buffer holds
    // never makes the view read past it.
    void answersAreCutToTheBuffer_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("decoded");
        QTest::newRow("raw 0xFFFF") << 0xFFFF << PAWaveformLabels::kMaxDescriptors << 0;
        QTest::newRow("decoded 0x7FFF") << (0x7FFF << 16) << 0 << PAWaveformLabels::kMaxDescriptors;
        QTest::newRow("both over") << ((40 << 16) | 20) << 20 << PAWaveformLabels::kMaxDescriptors - 20;
        QTest::newRow("negative") << -5 << 0 << 0;
        QTest::newRow("NAND form") << 0x20001 << 1 << 2;
    }
    void answersAreCutToTheBuffer()
    {
        QFETCH(int, answer);
        QFETCH(int, raw);
        QFETCH(int, decoded);
        const PAWaveformLabels::Counts c = PAWaveformLabels::SplitAnswer(answer);
        QCOMPARE(c.raw, raw);
        QCOMPARE(c.decoded, decoded);
        FakeModule m;
        m.answer = answer;
        PAWaveformLabels labels;
        labels.Build(m.Option(), m.Descriptors(), 1, true);
        QVERIFY(labels.Count() <= PAWaveformLabels::kMaxDescriptors);
        QCOMPARE(labels.Count(), raw + decoded);
    }
};

LUMIDEX_TEST_APPLESS_MAIN(TestPAWaveformLabels)
#include "TestPAWaveformLabels.moc"
