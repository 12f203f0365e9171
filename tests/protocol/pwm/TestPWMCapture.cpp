// A protocol-analyzer page set to PWM on the stand-in: the trend graph the
// page shows in place of its table through the page file, whole or damaged,
// and its views' moves. The stand-in's PWM form is checked here too. The
// graph of a run is kept in build/<flavour>/screens (pa-pwm-graph.png); the run in the
// main window, with its evidence, is TestPWMEvidence's.

#include "PWMTestRecords.h"
#include "PWMTwoChannels.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "app/kit/VxTableView.h"
#include "instrument/PaPWMFrames.h"
#include "papage/ui/VxGraphicContainer.h"
#include "papage/ui/VxGraphicView.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/pwm/core/PWMLayout.h"
#include "protocol/pwm/core/cPWMParam.h"
#include "protocol/pwm/ui/cPWMSetDlg.h"
#include "papage/core/PAPageBody.h"
#include "papage/core/TrendSectionFormat.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QtTest>

using namespace PWMLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// A page on the stand-in's PWM instrument with PWM #1 and #2
// (PWMTwoChannels).
std::unique_ptr<PASubWindow> TwoChannelPage(StandInControl &standIn, const QString &traffic, int *slot)
{
    const QString offers = QStringLiteral("protocol = 1730, PWM, 24, 1180, pwm\n");
    if (!PARunFixture::Connect(standIn, slot, traffic, kReportedId, 1, 0, offers))
        return nullptr;
    // Drops what the connection itself logged, so the log starts with the page's own traffic.
    standIn.clearLog();
    auto page = std::make_unique<PASubWindow>();
    // Slot, protocol and path are set before OnDeviceSelected, which runs on a page that already
    // knows its instrument.
    page->iVMIndex = *slot;
    page->iProtocolID = kReportedId;
    page->strFilePath = QStringLiteral("C:/data/pwm.VKW");
    page->OnDeviceSelected();
    page->resize(1200, 752);
    page->show();
    bool set = false;
    // The callback reports through a captured local, which is read as soon as Prepare returns. It
    // stays false when the callback is not run or when the settings page is not PWM's, and the
    // caller then gets null.
    BusCaptureEvidence::Prepare(page.get(), kReportedId,
                                [&](PASubWindow *p) { set = PWMTwoChannels::SetUp(p); });
    if (!set)
        return nullptr;
    return page;
}

// Each series of the graph: name, line setting, hidden state and points.
QString GraphText(VxGraphicContainer &graph)
{
    // Puts everything a saved graph must keep into one text, so that two graphs can be compared
    // with a single QCOMPARE and a failure shows where they differ. It holds one line per view,
    // then two per series.
    QString text;
    for (int v = 0; v < graph.ViewCount(); ++v) {
        VxGraphicView *view = graph.View(v);
        text += QStringLiteral("view %1 %2 %3 %4..%5 mode %6 last %7 units %8 %9\n")
                    .arg(v)
                    .arg(graph.IsInMainRow(v))
                    .arg(view->HasUserRange())
                    .arg(view->UserMin())
                    .arg(view->UserMax())
                    .arg(view->Mode())
                    .arg(view->PointCount())
                    .arg(view->ValueUnit(), view->TimeUnit());
        for (int s = 0; s < graph.SeriesCount(v); ++s) {
            const TrendLineSetting line = view->LineSetting(s);
            text += QStringLiteral("%1 %2 %3 %4\n").arg(graph.Series(v, s)->Name(), line.colour.name())
                        .arg(line.width).arg(view->IsSeriesHidden(s));
            // A unit of 1 prints the times as stored, without rounding; values are printed to six
            // significant digits.
            text += PWMTestRecords::Text(PWMTestRecords::Points(*graph.Series(v, s)), 1) + QLatin1Char('\n');
        }
    }
    return text;
}

QByteArray SavedBody(PASubWindow &page)
{
    // An empty result means that the page refused to save or the stream did not finish, so callers
    // can test for emptiness.
    QByteArray body;
    vXDataStream out(&body, QIODevice::WriteOnly);
    if (!page.SavePage(out, false, false, -1, -1) || !out.Finish())
        return QByteArray();
    return body;
}

QByteArray LittleEndian32(qint32 v)
{
    // Fixes the byte order, so tags can be searched for and patched in a saved body on any host.
    const qint32 le = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char *>(&le), 4);
}

// The renderer's records of a line, "tick:levels" with ticks at 1 MHz.
QString Rendered(const QString &keys, const QString &frames = QStringLiteral("P"))
{
    // A list of pairs and not a map: a line may repeat channel, freq and duty for a second PWM,
    // and both the repeats and their order must reach the renderer.
    std::vector<std::pair<std::string, std::string>> busKeys;
    for (const QString &item : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList kv = item.split(QLatin1Char('='));
        busKeys.emplace_back(kv[0].toStdString(), kv[1].toStdString());
    }
    // Each frame word becomes one marker token; the default is a single P.
    std::vector<PaToken> tokens;
    for (const QString &f : frames.split(QLatin1Char(' '))) {
        PaToken t;
        t.kind = PaToken::Kind::Marker;
        t.marker = f.toStdString();
        tokens.push_back(t);
    }
    PaRenderContext context;
    context.busKeys = &busKeys;
    std::vector<PaBusRecord> records;
    PaPWMFrames().Render(tokens, context, records);
    QStringList items;
    uint64_t at = 0;
    for (const PaBusRecord &r : records) {
        // A record holds the distance from the one before, so the times are running sums. Dividing
        // by 1000 turns them into the ticks of the table: 250000 prints as 250.
        at += r.bits;
        items << QStringLiteral("%1:%2").arg(at / 1000).arg(r.data, 0, 16);
    }
    // Only the first nine records are kept, enough for four full periods of a 1 kHz wave and the
    // start of the fifth. A shorter run gives fewer.
    return items.mid(0, 9).join(QLatin1Char(' '));
}
} // namespace

class TestPWMCapture : public QObject
{
    Q_OBJECT

    StandInControl standIn;
    // A page file of a two-channel capture in graph mode, and its graph as
    // the page showed it (made once, by the first test that needs it).
    QByteArray savedBody;
    QString savedGraph;
    bool SaveCapturedGraph();

private slots:
    void initTestCase()
    {
        // Qt Test runs this before the other tests, and a failure here skips them. The protocol
        // modules must be registered before a page asks for PWM.
        QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
        RegisterProgramProtocolModules();
    }
    void standInLines_data();
    void standInLines();
    void standInRecords_data();
    void standInRecords();
    void standInJudgesTheBlock_data();
    void standInJudgesTheBlock();
    void graphSurvivesSaveAndReopen();
    void damagedGraphSectionLeavesThePage_data();
    void damagedGraphSectionLeavesThePage();
    void latestGoesToTheGraphsEnd();
};

void TestPWMCapture::standInLines_data()
{
    // An empty error means that the line must parse; otherwise the text must occur somewhere in
    // the parser's message.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("keys alone") << "pa-pwm P channel=0 freq=1000 duty=25,50 direction=1:low" << "";
    // The quoted frames mix P with a token that is not PWM's own, which must still parse.
    QTest::newRow("frames with common tokens") << "pa-pwm P channel=3 frames=\"P junk=2 P\"" << "";
    // The highest channel is 15, as a record has 16 level bits.
    QTest::newRow("channel past 15") << "pa-pwm P channel=16" << "pwm channel=16: a channel 0 to 15";
    QTest::newRow("frequency 0") << "pa-pwm P freq=0" << "pwm freq=0: 1 to 100000000 Hz";
    QTest::newRow("duty past 100") << "pa-pwm P duty=25,101" << "pwm duty=25,101: percents 0 to 100, comma-separated";
    // The comma leaves an empty last item, which is refused rather than read as 0 or dropped.
    QTest::newRow("duty list ending in a comma") << "pa-pwm P duty=25," << "pwm duty=25,: percents 0 to 100, comma-separated";
    QTest::newRow("direction without a level") << "pa-pwm P direction=1" << "pwm direction=1: channel:low or channel:high";
    QTest::newRow("stack 0") << "pa-pwm P stack=0" << "pwm stack=0: a falling edge's number from 1";
    QTest::newRow("unknown key") << "pa-pwm P phase=3" << "unknown key \"phase\" for pwm";
}

void TestPWMCapture::standInLines()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    TrafficDescription description;
    std::string why;
    const bool ok = TrafficDescription::Parse(line.toStdString() + "\n", &description, &why);
    QCOMPARE(ok, error.isEmpty());
    if (!ok)
        QVERIFY2(QString::fromStdString(why).contains(error), why.c_str());
}

void TestPWMCapture::standInRecords_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("records");
    // At 1 MHz a 1 kHz period is 1000 ticks and 25 % of it is 250, so the level rises at 0, 1000,
    // 2000 and falls 250 ticks later.
    QTest::newRow("1 kHz at 25 %") << "channel=0 freq=1000 duty=25" << "0:1 250:0 1000:1 1250:0 2000:1 2250:0 3000:1 "
                                                                       "3250:0 4000:1";
    // The duties take turns, one per period, and start over at the end of the list: falls at 250,
    // 1500, 2250, 3500. Channel 2 is bit 2, hence level 4.
    QTest::newRow("duty list per period") << "channel=2 freq=1000 duty=25,50" << "0:4 250:0 1000:4 1500:0 2000:4 "
                                                                                "2250:0 3000:4 3500:0 4000:4";
    // The direction channel adds a constant 2 to each word, so the levels go between 3 and 2 and
    // not between 1 and 0.
    QTest::newRow("direction channel held") << "channel=0 freq=1000 duty=50 direction=1:high"
                                            << "0:3 500:2 1000:3 1500:2 2000:3 2500:2 3000:3 3500:2 4000:3";
    // Channel 1 has a period of 2000 ticks and is high for 500. Where edges of both channels meet,
    // as at 0 and 500, they share one record: 3, then 0.
    QTest::newRow("two channels in one word") << "channel=0 freq=1000 duty=50 channel=1 freq=500 duty=25"
                                              << "0:3 500:0 1000:1 1500:0 2000:3 2500:0 3000:1 3500:0 4000:3";
    // The second falling edge, at 1250, becomes three records at the same tick: low, high, low.
    // The later edges keep their times.
    QTest::newRow("three edges at one time") << "channel=0 freq=1000 duty=25 stack=2"
                                             << "0:1 250:0 1000:1 1250:0 1250:1 1250:0 2000:1 2250:0 3000:1";
    // At 100 % the line never falls, so after the first record there is no change to record.
    QTest::newRow("duty 0 and 100 change nothing") << "channel=0 freq=1000 duty=100" << "0:1";
}

void TestPWMCapture::standInRecords()
{
    QFETCH(QString, keys);
    QFETCH(QString, records);
    QCOMPARE(Rendered(keys), records);
}

void TestPWMCapture::standInJudgesTheBlock_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("why");
    // Offset -1 means that the block is passed on unchanged and must be accepted.
    QTest::newRow("the free run") << -1 << 0 << "";
    // Byte 39 is the top byte of the 64-bit word at 32, the only one that is not zero in a free
    // run, so clearing it changes the condition.
    QTest::newRow("a width condition") << 39 << 0 << "the condition word is no free run";
    // Level word 1 lies at 48 + 2 * 1 = 50 and must be 2; the row makes it 3.
    QTest::newRow("a level word") << 50 << 3 << "level word 1 is not 1 << 1";
    // Byte 100 lies in the range 80 to 143, which a free run fills with FF.
    QTest::newRow("a level count") << 100 << 0 << "a level count is set";
    QTest::newRow("sequence words") << 150 << 0 << "the sequence words are not those of no trigger";
}

void TestPWMCapture::standInJudgesTheBlock()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(QString, why);
    QByteArray block = PWMTestRecords::FreeRunBlock();
    // The block is valid as built, so each row differs from it in one byte and the reason given
    // must belong to that byte.
    if (offset >= 0)
        block[offset] = char(value);
    std::string reason;
    const bool ok = PaPWMFrames().JudgeConfigBlock(std::vector<uint8_t>(block.begin(), block.end()), &reason);
    QCOMPARE(ok, why.isEmpty());
    QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
}

bool TestPWMCapture::SaveCapturedGraph()
{
    // The body is the mark that the work is done. It is set last, so after a failure it is still
    // empty and the next test tries the capture again.
    if (!savedBody.isEmpty())
        return true;
    int slot = -1;
    std::unique_ptr<PASubWindow> page =
        TwoChannelPage(standIn, QString::fromLatin1(PWMTwoChannels::kTraffic), &slot);
    // Waits for 200 points in both series, so the file has real point data for the later tests to
    // compare and to cut.
    if (!page || !PWMTwoChannels::Capture(*page, 200))
        return false;
    VxGraphicContainer &graph = *page->GraphItem();
    graph.View(0)->update();
    // update() only queues a repaint; the wait runs the event loop so that it takes place before
    // the page is grabbed.
    QTest::qWait(600);
    const QString dir = QStringLiteral(LUMIDEX_SCREENS_DIR);
    QDir().mkpath(dir);
    if (!page->grab().save(dir + QStringLiteral("/pa-pwm-graph.png")))
        return false;
    // The user's changes to the graph go into the file too: a hidden
    // series, another colour and width.
    graph.View(0)->SeriesButton(1)->click();
    graph.View(0)->SetLineStyle(0, QColor(Qt::yellow), 3, 1);
    // Taken after the hidden series and the line change and right before the body, so the text and
    // the file describe the same state.
    savedGraph = GraphText(graph);
    savedBody = SavedBody(*page);
    return !savedBody.isEmpty();
}

namespace {
// A page opened from a page file as the main window opens one (no
// instrument); null when the load or the reload fails.
std::unique_ptr<PASubWindow> Reopen(const QByteArray &body, QString *error)
{
    auto page = std::make_unique<PASubWindow>();
    page->iProtocolID = kReportedId;
    page->strFilePath = QStringLiteral("C:/data/pwm.VKW");
    page->resize(1200, 752);
    page->show();
    // The stream takes a pointer to a byte array that can be changed, while the body is const and
    // shared by the tests.
    QByteArray copy = body;
    vXDataStream in(&copy, QIODevice::ReadOnly);
    // Only a failed load fills the error text. A failed reload also gives null but leaves the text
    // as it was.
    if (!page->LoadPage(in, false)) {
        *error = page->LoadError();
        return nullptr;
    }
    if (!page->ReloadAfterLoad())
        return nullptr;
    return page;
}

// Where the body's graph piece starts: tag 107, its word and flag 1.
int GraphPiece(const QByteArray &body)
{
    // Looks for the nine bytes in a row, since a tag value alone could also turn up in other data.
    // The result is -1 when the body has no graph.
    return body.indexOf(LittleEndian32(PAPageBody::TagGraph) + LittleEndian32(PAPageBody::kGraphTag) + '\x01');
}
} // namespace

void TestPWMCapture::graphSurvivesSaveAndReopen()
{
    QVERIFY2(SaveCapturedGraph(), qPrintable(standIn.lastError()));
    QVERIFY(GraphPiece(savedBody) > 0);
    QString error;
    std::unique_ptr<PASubWindow> reopened = Reopen(savedBody, &error);
    QVERIFY2(reopened, qPrintable(error));
    // The page was not told to show a graph; the mode, the visible graph and the hidden table all
    // have to come from the file.
    QVERIFY(reopened->GraphMode());
    QVERIFY(reopened->GraphItem() && reopened->GraphItem()->isVisible());
    QVERIFY(!reopened->Table()->isVisible());
    // Views, units, ranges, lines, hidden states and every point.
    QCOMPARE(GraphText(*reopened->GraphItem()), savedGraph);
    // Saved again, the graph piece is the same, byte for byte.
    const QByteArray again = SavedBody(*reopened);
    // The end tag is searched for together with the tag that follows it, and only from the graph
    // piece on, because four bytes alone could also match inside the points.
    const QByteArray end = LittleEndian32(TrendSectionFormat::EndTag) + LittleEndian32(PAPageBody::TagStatistics);
    const int from = GraphPiece(savedBody);
    const int to = savedBody.indexOf(end, from);
    const int fromAgain = GraphPiece(again);
    QVERIFY(to > from && fromAgain > 0);
    QCOMPARE(again.mid(fromAgain, to - from).toHex(), savedBody.mid(from, to - from).toHex());
}

void TestPWMCapture::damagedGraphSectionLeavesThePage_data()
{
    // Offsets from the graph piece: tag 107 (4), its word (4), the flag
    // (1), then the section: magic and version (16), tag 256 and its
    // 16-byte header, tag 257 and one 128-byte view record, tag 259 and a
    // 28-byte line record, tag 258 and the view index, the series record.
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("reason");
    const QByteArray zero8(8, '\0');
    // The word at 4 follows the 4-byte tag. The section begins at 4 + 4 + 1 = 9, and its first tag
    // at 9 + 16 = 25, which the next rows use.
    QTest::newRow("another word after tag 107") << 4 << LittleEndian32(PAPageBody::kTextsTag) << false
                                                << "trend graph piece has the tag";
    QTest::newRow("no section magic") << 9 << zero8 << false << "not a trend graph section";
    QTest::newRow("series before the header") << 25 << LittleEndian32(TrendSectionFormat::SeriesTag) << false
                                              << "series before its header";
    // The view index lies at 25 + (4 + 16) + (4 + 128) + (4 + 28) + 4 = 213. A change to any of
    // these record sizes moves it.
    QTest::newRow("series of a view the section lacks") << 213 << LittleEndian32(9) << false << "view 9";
    // The cut at 300 leaves the headers whole and ends the body among the points, so loading gets
    // far before it fails.
    QTest::newRow("body cut inside the points") << 300 << QByteArray() << true << "ends before its end mark";
}

void TestPWMCapture::damagedGraphSectionLeavesThePage()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cut);
    QFETCH(QString, reason);
    QVERIFY2(SaveCapturedGraph(), qPrintable(standIn.lastError()));
    QString error;
    // The undamaged body is loaded first, so that the page has a graph which the failed load could
    // spoil.
    std::unique_ptr<PASubWindow> page = Reopen(savedBody, &error);
    QVERIFY2(page, qPrintable(error));
    VxGraphicContainer *shown = page->GraphItem();
    QByteArray damaged = savedBody;
    const int at = GraphPiece(damaged) + offset;
    if (cut)
        damaged.truncate(at);
    else
        damaged.replace(at, bytes.size(), bytes);
    vXDataStream in(&damaged, QIODevice::ReadOnly);
    QVERIFY(!page->LoadPage(in, false));
    QVERIFY2(page->LoadError().startsWith(PAPageBody::DamagedText(QString()).trimmed()), qPrintable(page->LoadError()));
    QVERIFY2(page->LoadError().contains(reason), qPrintable(page->LoadError()));
    // The page shows the graph it had, as it was.
    QVERIFY(page->GraphMode());
    // Compares the pointer first: the failed load must keep the same graph object, not build an
    // equal one. Only then is its content read through the old pointer.
    QCOMPARE(page->GraphItem(), shown);
    QCOMPARE(GraphText(*shown), savedGraph);
}

void TestPWMCapture::latestGoesToTheGraphsEnd()
{
    // In graph mode "show latest" and "to bottom" move the graph, not the
    // table: each view shows its newest points.
    QVERIFY2(SaveCapturedGraph(), qPrintable(standIn.lastError()));
    QString error;
    std::unique_ptr<PASubWindow> page = Reopen(savedBody, &error);
    QVERIFY2(page, qPrintable(error));
    VxGraphicView *view = page->GraphItem()->View(0);
    // The saved graph reopens in ViewLastPoints, so the change to ViewLastPeriod below is the work
    // of on_ShowLatest.
    QCOMPARE(view->Mode(), int(ViewLastPoints));
    page->on_ShowLatest();
    QCOMPARE(view->Mode(), int(ViewLastPeriod));
    // Puts the view back into the other mode; otherwise the next check would pass even if ToBottom
    // did nothing.
    view->ShowLastPoints(500);
    page->ToBottom(true);
    QCOMPARE(view->Mode(), int(ViewLastPeriod));
    view->ShowLastPoints(500);
    // With false the view ends in ViewLastPoints, the mode just set, whereas true moved it to
    // ViewLastPeriod.
    page->ToBottom(false);
    QCOMPARE(view->Mode(), int(ViewLastPoints));
}

LUMIDEX_TEST_MAIN(TestPWMCapture)
#include "TestPWMCapture.moc"
