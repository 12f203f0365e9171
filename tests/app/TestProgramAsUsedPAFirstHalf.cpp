// The protocol-analyzer road of the program as a user meets it
// (ProgramAsUsedPAFixture.h) on the stand-in's own traffic, for the first
// half of the protocols the program builds (the second half:
// TestProgramAsUsedPASecondHalf.cpp); and on a settings file that describes
// a bus's traffic, which Protocol Settings leaves in place. The screen of
// each protocol's page is build/<flavour>/screens/as-used-pa-<bus>.png.

#include "ProgramAsUsedPAFixture.h"
#include "TestSuites.h"

#include "instrument/ModelCatalogue.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/PaStream.h"
#include "instrument/StandInSettings.h"
#include "instrument/TrafficDescription.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolSettingStore.h"

namespace {

// The shipped example: one instrument whose traffic has only "pa-" lines.
const char kExampleSettings[] = LUMIDEX_TEST_DATA_DIR "/../../instrument/standin-i2c.ini";

// A packet row's cells after the time, as one text.
QString RowText(PADataModel &model, qint64 record)
{
    QStringList cells;
    for (int column = 1; column < model.columnCount(); ++column)
        cells << model.DisplayText(record, column);
    return cells.join(QStringLiteral(" | "));
}

// The first `count` packets the settings' description gives the page's
// protocol on the first instrument, read without the program's run: the
// stand-in's words for the description at the run's rate, line bit and
// configuration block, decoded by the protocol's module with the page's
// settings.
QStringList DescribedPackets(const QString &settingsText, PASubWindow *page,
                             const QVector<QByteArray> &sentBlocks, int count, QString *error)
{
    StandInSettings settings;
    TrafficDescription traffic;
    std::string why;
    if (!StandInSettings::Parse(settingsText.toStdString(), &settings, &why) || settings.devices.empty() ||
        !TrafficDescription::Parse(settings.traffic, &traffic, &why)) {
        *error = QString::fromStdString(why);
        return {};
    }
    const uint32_t id = uint32_t(page->iProtocolID);
    const ModelSpec spec = ModelCatalogue::Find(settings.devices[0].model);
    int lineBit = -1;
    int configSize = 0;
    for (const ProtocolOffer &offer : *spec.primary) {
        if (offer.id == id) {
            lineBit = offer.lineBit;
            configSize = offer.configSize;
        }
    }
    // The configuration block of the run: the last one of its size.
    QByteArray configBlock;
    for (const QByteArray &sent : sentBlocks)
        configBlock = sent.size() == configSize ? sent : configBlock;
    PaStream stream;
    stream.Setup(traffic, PaFrameRenderers::ForProtocol(id), 0, quint64(page->GetSampleRate()), lineBit,
                 std::vector<uint8_t>(configBlock.begin(), configBlock.end()));
    const std::vector<uint8_t> words = stream.ReadAll(1 << 20);

    cProtocolModule module;
    if (lineBit < 0 || words.empty() || !ProtocolModule_Select(&module, int(id))) {
        *error = QStringLiteral("the description gives protocol %1 no words").arg(id);
        return {};
    }
    QByteArray block(cProtocolSettingStore::kParamBufferSize, '\0');
    const int size = ProtocolModule_GetParamBlock(page->ProtocolModule(), block.data(), block.size());
    ProtocolModule_LoadParamBlock(&module, block.constData(), size);
    PADataModel model(&module);
    model.TakeModuleColumns();
    ProtocolModule_Decoder(&module)->SetOutput(model.Mutex(), &model.Store());
    ProtocolModule_Decode(&module, nullptr, 0, 3);
    ProtocolModule_Decode(&module, words.data(), qint64(words.size()), 2);
    ProtocolModule_Decode(&module, nullptr, 0, 0);
    QStringList packets;
    for (qint64 record = 0; record < model.RecordCount() && packets.size() < count; ++record)
        packets << RowText(model, record);
    return packets;
}

} // namespace

class TestProgramAsUsedPAFirstHalf : public ProgramAsUsedPAFixture
{
    Q_OBJECT

public:
    TestProgramAsUsedPAFirstHalf() : ProgramAsUsedPAFixture(0, 2) {}

private slots:
    // The instrument's traffic as a settings file describes it, with "pa-"
    // lines only: Protocol Settings (whose rate preview captures too)
    // leaves it in place, and the capture after it shows its packets.
    void describedTrafficAfterProtocolSettings()
    {
        QFile file(QString::fromLatin1(kExampleSettings));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString settings = QString::fromUtf8(file.readAll());
        QVERIFY2(m_standIn.configure(settings), qPrintable(m_standIn.lastError()));
        QVERIFY(DeviceLib::Load());
        startWindow();
        PASubWindow *page = addPaPage();
        QVERIFY(page);
        QString name;
        QVERIFY(chooseProtocol(page, page->iProtocolID, &name));
        QVERIFY(startCapture(page, kPackets));
        QVERIFY(stopCapture(page));

        QVector<QByteArray> sent;
        for (const StandInControl::Call &call : m_standIn.calls({QStringLiteral("paSendCmd")}))
            sent << call.block;
        QString error;
        const QStringList described = DescribedPackets(settings, page, sent, kPackets, &error);
        QVERIFY2(described.size() == kPackets, qPrintable(error));
        QStringList shown;
        PAPacketTable *table = page->PacketTable();
        for (int row = 0; row < table->RowCount() && shown.size() < kPackets; ++row) {
            const QString text = RowText(*page->DataModel(), table->RecordOfRow(row));
            if (!text.contains(QLatin1String("*** ")))
                shown << text;
        }
        QCOMPARE(shown, described);
    }

private:
    static constexpr int kPackets = 12;
};

LUMIDEX_TEST_MAIN(TestProgramAsUsedPAFirstHalf)
#include "TestProgramAsUsedPAFirstHalf.moc"
