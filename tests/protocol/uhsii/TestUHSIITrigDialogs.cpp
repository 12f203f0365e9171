// The UHS-II trigger condition dialogs offscreen: what a record opens as
// (defaults, never-reset and damaged records), what OK stores from typed
// patterns (hostile texts too), the colour of the pattern edits, Default,
// and the opening functions' accept and cancel.

#include "TestSuites.h"

#include "protocol/uhsii/core/UHSIITrigCond.h"
#include "protocol/uhsii/ui/UHSIITrigDialogs.h"
#include "protocol/uhsii/ui/cUHSII_CM_CCMDTrig.h"
#include "protocol/uhsii/ui/cUHSII_CM_DCMDTrig.h"
#include "protocol/uhsii/ui/cUHSII_CM_RESTrig.h"
#include "protocol/uhsii/ui/cUHSII_MSGTrig.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {
// A record's bytes, as the settings block holds them.
struct RecordBytes
{
    // The block starts zeroed, so a byte that neither the record class nor a poke writes reads 0.
    // Its size is just enough for the highest pattern used here: at offset 184 the count lies at
    // 252 and ends with byte 255.
    quint8 bytes[256] = {};
    // The block is little-endian whatever the host is, and the Qt endian helpers accept an offset
    // that is not aligned.
    qint32 Int(int offset) const { return qFromLittleEndian<qint32>(bytes + offset); }
    void SetInt(int offset, qint32 v) { qToLittleEndian<qint32>(v, bytes + offset); }
    // A stored pattern as it stands: its characters and its bit count.
    void SetPattern(int offset, const char *chars, qint32 count)
    {
        // Positions behind the given characters become X, so no old characters remain there. The
        // text is copied without its terminating zero. It must have at most 64 characters, and
        // offset + 72 must not pass the end of the block.
        std::memset(bytes + offset, 'X', 64);
        std::memcpy(bytes + offset, chars, std::strlen(chars));
        // The count is stored as given and not taken from the text. That lets a row build a
        // damaged record, such as 12 characters with a count of 65. Bytes 64 to 67 after the
        // offset are left as they were.
        SetInt(offset + 68, count);
    }
    QString Pattern(int offset) const
    {
        const int n = qBound(0, Int(offset + 68), 64);
        return QString::fromLatin1(reinterpret_cast<const char *>(bytes + offset), n) +
               QStringLiteral("/%1").arg(Int(offset + 68));
    }
};

// One of the four dialogs over a record of its class.
struct Opened
{
    QString kind;
    // Declared before the dialog and so destroyed after it: the record handed to the dialog is
    // built over these bytes.
    RecordBytes stored;
    std::unique_ptr<UHSIITrigDialog> dialog;

    // A record set up by "default" (SetDefault), "fresh" (as constructed),
    // then raw pokes "name=value" of the fields below.
    Opened(const QString &k, const QString &setup) : kind(k)
    {
        // The first word decides on the reset and the others are pokes. Any first word but
        // "default" leaves the record as constructed, and an empty setup does the same because
        // value(0) then gives an empty string.
        const QStringList terms = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool reset = terms.value(0) == QLatin1String("default");
        // This record object lives only inside its branch. What counts is what it leaves in the
        // bytes, since the pokes below work on them directly and the dialog gets a second record
        // over the same bytes.
        if (kind == QLatin1String("CCMD")) {
            cUHSII_CM_CCMDTrigData r(stored.bytes);
            if (reset)
                r.SetDefault();
        } else if (kind == QLatin1String("DCMD")) {
            cUHSII_CM_DCMDTrigData r(stored.bytes);
            if (reset)
                r.SetDefault();
        } else if (kind == QLatin1String("RES")) {
            cUHSII_CM_RESTrigData r(stored.bytes);
            if (reset)
                r.SetDefault();
        } else {
            cUHSII_MSGTrigData r(stored.bytes);
            if (reset)
                r.SetDefault();
        }
        // Pokes come after the reset, which would otherwise overwrite them, and are applied from
        // left to right. An unknown name ends the run, so a misspelt row cannot pass as an
        // unchanged record.
        for (const QString &term : terms.mid(1)) {
            // For "pattern112=1010/4" the name is pattern112 and the value 1010/4. The digits
            // after the seven letters give offset 112, the part before the slash the characters
            // and the part after it the count 4.
            const QString name = term.section(QLatin1Char('='), 0, 0);
            const QString value = term.section(QLatin1Char('='), 1);
            if (name == QLatin1String("int104"))
                stored.SetInt(104, value.toInt());
            else if (name == QLatin1String("int108"))
                stored.SetInt(108, value.toInt());
            else if (name == QLatin1String("byte104"))
                stored.bytes[104] = quint8(value.toInt());
            else if (name == QLatin1String("byte105"))
                stored.bytes[105] = quint8(value.toInt());
            else if (name == QLatin1String("byte108"))
                stored.bytes[108] = quint8(value.toInt());
            else if (name.startsWith(QLatin1String("pattern"))) // patternOFFSET=chars/count
                stored.SetPattern(name.mid(7).toInt(),
                                  value.section(QLatin1Char('/'), 0, 0).toLatin1().constData(),
                                  value.section(QLatin1Char('/'), 1).toInt());
            else
                qFatal("unknown setup %s", qPrintable(term));
        }
        // Built last, so that the dialog opens on the bytes as the pokes left them.
        if (kind == QLatin1String("CCMD"))
            dialog = std::make_unique<cUHSII_CM_CCMDTrig>(cUHSII_CM_CCMDTrigData(stored.bytes));
        else if (kind == QLatin1String("DCMD"))
            dialog = std::make_unique<cUHSII_CM_DCMDTrig>(cUHSII_CM_DCMDTrigData(stored.bytes));
        else if (kind == QLatin1String("RES"))
            dialog = std::make_unique<cUHSII_CM_RESTrig>(cUHSII_CM_RESTrigData(stored.bytes));
        else
            dialog = std::make_unique<cUHSII_MSGTrig>(cUHSII_MSGTrigData(stored.bytes));
    }

    // The dialog's record in the fields of its class.
    QString Fields() const
    {
        // The class of the dialog, not the kind string, selects the fields. Both pattern texts go
        // into one arg call, which replaces the two markers in a single pass, so pattern text is
        // not searched for markers itself.
        if (auto *d = qobject_cast<cUHSII_CM_CCMDTrig *>(dialog.get())) {
            const auto &r = d->GetRecord();
            return QStringLiteral("rw=%1 use=%2 io=%3 payload=%4")
                .arg(r.RwMode())
                .arg(r.UsePayload())
                .arg(QString::fromLatin1(r.IoAddress().Text()), QString::fromLatin1(r.Payload().Text()));
        }
        if (auto *d = qobject_cast<cUHSII_CM_DCMDTrig *>(dialog.get())) {
            const auto &r = d->GetRecord();
            return QStringLiteral("rw=%1 use=%2 tmode=%3 address=%4")
                .arg(r.RwMode())
                .arg(r.UseDataAddress())
                .arg(QString::fromLatin1(r.TMode().Text()), QString::fromLatin1(r.DataAddress().Text()));
        }
        if (auto *d = qobject_cast<cUHSII_CM_RESTrig *>(dialog.get())) {
            const auto &r = d->GetRecord();
            return QStringLiteral("nack=%1 use=%2 io=%3 payload=%4")
                .arg(r.Nack())
                .arg(r.UsePayload())
                .arg(QString::fromLatin1(r.IoAddress().Text()), QString::fromLatin1(r.Payload().Text()));
        }
        // The constructor builds one of four classes and three have been ruled out above, so the
        // unchecked cast can only meet the MSG dialog.
        const auto &r = static_cast<cUHSII_MSGTrig *>(dialog.get())->GetRecord();
        return QStringLiteral("kind=%1 direction=%2").arg(r.ErrorKind()).arg(r.Direction());
    }
};

// The controls as the user sees them: each edit "name=text" (with "!" when
// disabled), then the names of the checked radios and boxes, "-name" for a
// disabled group box.
QString Shown(QWidget *dialog)
{
    // Edits come first, then checked buttons, then disabled groups, each in the order findChildren
    // returns them. The expected strings therefore depend on the order of the child widgets in the
    // dialog, and reordering those changes them.
    QStringList parts;
    // A widget inside a disabled parent counts as disabled as well, so "!" can come from the edit
    // itself or from a group around it.
    for (QLineEdit *e : dialog->findChildren<QLineEdit *>())
        parts << e->objectName() + QLatin1Char('=') + e->text() +
                     (e->isEnabled() ? QString() : QStringLiteral("!"));
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
        // OK, Cancel and Default are found here too, but add nothing because they are not
        // checkable.
        if (b->isCheckable() && b->isChecked())
            parts << b->objectName();
    }
    for (QGroupBox *g : dialog->findChildren<QGroupBox *>()) {
        if (!g->isEnabled())
            parts << QLatin1Char('-') + g->objectName();
    }
    return parts.join(QLatin1Char(' '));
}

// Finds a control at any depth by name and by type; a widget of that name but another class does
// not count. A miss ends the run through qFatal, so callers use the result without a null check.
template <typename T> T *Child(QWidget *dialog, const QString &name)
{
    T *w = dialog->findChild<T *>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// User steps: "click:NAME" clicks a button or box, "type:NAME=text" types
// the text (may be empty) over an edit's.
void Steps(QWidget *dialog, const QStringList &steps)
{
    // Steps run strictly in list order. This matters where one click enables what the next step
    // uses, or where a box is switched on and off again around some typing.
    for (const QString &step : steps) {
        const QString kind = step.section(QLatin1Char(':'), 0, 0);
        const QString rest = step.section(QLatin1Char(':'), 1);
        if (kind == QLatin1String("click")) {
            Child<QAbstractButton>(dialog, rest)->click();
        } else if (kind == QLatin1String("type")) {
            // These are direct calls on the edit, so they also change a disabled one, which key
            // events would not reach. The "disabled payload" row relies on it. Only the first
            // equals sign separates, so the text may contain more.
            auto *edit = Child<QLineEdit>(dialog, rest.section(QLatin1Char('='), 0, 0));
            // The old text goes before the new one is inserted, so "type:m_PayloadEdt=" leaves an
            // empty edit.
            edit->selectAll();
            edit->del();
            // As typed or pasted (key events carry Latin-1 only).
            edit->insert(rest.section(QLatin1Char('='), 1));
        } else {
            qFatal("unknown step %s", qPrintable(step));
        }
    }
}

QString Colour(const QLineEdit *edit)
{
    // The widget's palette answers for its current state, so a disabled edit yields its disabled
    // text colour. A colour outside the three expected ones comes back as its hex name, which then
    // appears in the failure message.
    const QColor c = edit->palette().color(QPalette::Text);
    if (c == QColor(255, 0, 0))
        return QStringLiteral("red");
    if (c == QColor(128, 128, 128))
        return QStringLiteral("grey");
    return c == QColor(0, 0, 0) ? QStringLiteral("black") : c.name();
}

// The pattern of a 32-bit payload or data address with every bit don't care, as okStores expects
// it when none was typed.
const QString k32X(32, QLatin1Char('X'));

// Translates three captions by source text alone, ignoring context and disambiguation. The source
// must match to the blank: the RES title has two blanks after "On".
class DialogTranslator : public QTranslator
{
public:
    // A translator with no loaded file reports itself as empty, and Qt then sends no
    // LanguageChange when it is installed. Without this override the dialog would not be told.
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *source, const char *, int) const override
    {
        const QString text = QString::fromLatin1(source);
        if (text == QLatin1String("NACK = 1"))
            return QStringLiteral("NACK = 1 (abgelehnt)");
        if (text == QLatin1String("Default"))
            return QStringLiteral("Standard");
        if (text == QLatin1String("Trigger On  CM-TRAN (RES)"))
            return QStringLiteral("Trigger auf CM-TRAN (RES)");
        // A null string means "no translation", so Qt falls back to the source text. An empty but
        // non-null string would count as a translation and blank the caption.
        return QString();
    }
};
} // namespace

// Qt Test runs each slot that has a _data partner once per row of that partner. Each run builds
// its own records and dialogs, so rows do not depend on one another and can be added or moved
// freely. The class is defined in a source file, which is why the moc file is included at the end.
class TestUHSIITrigDialogs : public QObject
{
    Q_OBJECT
private slots:
    void form_data();
    void form();
    void opens_data();
    void opens();
    void okStores_data();
    void okStores();
    void patternColours_data();
    void patternColours();
    void defaultResetsAndStaysOpen_data();
    void defaultResetsAndStaysOpen();
    void editAssignsBackOnlyWhenAccepted_data();
    void editAssignsBackOnlyWhenAccepted();
    void captionsFollowTheLanguage();
};

void TestUHSIITrigDialogs::form_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("captions"); // object name=text of labels, boxes, radios, group boxes

    // Blanks in titles and captions are compared exactly: two after "On" here and for RES, one for
    // DCMD.
    QTest::newRow("CCMD") << "CCMD"
                          << "Trigger On  CM-TRAN (CCMD)" << QStringList{"m_IOADRTxt=I/O Address (12 bits)",
                                                                         "m_CBPayload=Payload (32 bits)",
                                                                         "m_ReadOnly=Read Only",
                                                                         "m_WriteOnly=Write Only",
                                                                         "m_ReadWrite=Read or Write",
                                                                         "m_RWGrp=Read/Write"};
    QTest::newRow("DCMD") << "DCMD"
                          << "Trigger On CM-TRAN (DCMD)"
                          << QStringList{"m_TModeTxt=TMode  (4 bits)", "m_CBDADR=Data Address (32 bits)",
                                         "m_RWGrp=Read/Write"};
    QTest::newRow("RES") << "RES"
                         << "Trigger On  CM-TRAN (RES)"
                         << QStringList{"m_NACK=NACK = 1", "m_ACK=NACK = 0",
                                        "m_ACK_Grpbox=", "m_IOADRTxt=I/O Address (12 bits)"};
    // The title ends in two blanks, which belong to the expected text.
    QTest::newRow("MSG") << "MSG"
                         << "Trigger On Message Packet (MSG)  "
                         << QStringList{"m_MSG_Err_All=All Error",
                                        "m_MSG_Err_FCREQ=FCREQ Unrecoverable",
                                        "m_MSG_Err_FCRDY=FCRDY Unrecoverable",
                                        "m_MSG_Err_AMSG=AMSG Memory",
                                        "m_MSG_Err_AnySTAT=Any STAT",
                                        "m_MSG_Err_STAT1=STAT Unrecoverable Only",
                                        "m_MSG_Err_STAT2=STAT Recoverable Only",
                                        "groupBox=Check Direction",
                                        "m_MSG_Dir_Any=Any",
                                        "m_MSG_Dir_FromHost=From Host",
                                        "m_MSG_Dir_FromCard=From Card"};
}

void TestUHSIITrigDialogs::form()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QStringList, captions);
    Opened o(kind, QStringLiteral("default"));
    QDialog *d = o.dialog.get();
    QCOMPARE(d->windowTitle(), title);
    // Some Qt releases give a dialog this hint by default, so the check fails there unless the
    // dialog clears it.
    QVERIFY(!(d->windowFlags() & Qt::WindowContextHelpButtonHint));
    // QFont reports the family that was asked for, not the font found, so this holds on a machine
    // without Arial too.
    QCOMPARE(d->font().family(), QStringLiteral("Arial"));
    QCOMPARE(d->font().pointSize(), 10);
    QVERIFY(!d->objectName().isEmpty());
    QCOMPARE(Child<QPushButton>(d, QStringLiteral("bnDefault"))->text(), QStringLiteral("Default"));
    QCOMPARE(Child<QPushButton>(d, QStringLiteral("bnOK"))->text(), QStringLiteral("OK"));
    QCOMPARE(Child<QPushButton>(d, QStringLiteral("bnCancel"))->text(), QStringLiteral("Cancel"));
    QVERIFY(Child<QWidget>(d, QStringLiteral("line_3")));
    QVERIFY(Child<QWidget>(d, QStringLiteral("layoutWidget_2")));
    for (const QString &caption : captions) {
        const QString name = caption.section(QLatin1Char('='), 0, 0);
        // Taking everything from the second field on keeps later equals signs: "m_NACK=NACK = 1"
        // gives the name m_NACK and the text "NACK = 1".
        const QString text = caption.section(QLatin1Char('='), 1);
        QWidget *w = Child<QWidget>(d, name);
        QString shown;
        if (auto *l = qobject_cast<QLabel *>(w))
            shown = l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            shown = b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            shown = g->title();
        QCOMPARE(shown, text);
    }
}

void TestUHSIITrigDialogs::opens_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("shown");

    // One hexadecimal digit stands for four bits: three for the 12-bit address and eight for the
    // 32-bit payload. The payload edit is disabled because its box is unchecked.
    QTest::newRow("CCMD defaults") << "CCMD"
                                   << "default"
                                   << "m_IOADREdt=XXXh m_PayloadEdt=XXXXXXXXh! m_ReadOnly";
    // Without SetDefault the record must still open exactly like the defaults in the row above.
    QTest::newRow("CCMD never reset: all don't care") << "CCMD"
                                                      << "fresh"
                                                      << "m_IOADREdt=XXXh m_PayloadEdt=XXXXXXXXh! m_ReadOnly";
    // Missing positions are filled with X at the end: 1010 becomes 1010XXXXXXXX, shown as AXXh,
    // and the 16 bits of 1234 are followed by four X digits. Mode 1 selects Write Only, and byte
    // 108 ticks the payload box.
    QTest::newRow("CCMD write, payload, short patterns lengthened at their end")
        << "CCMD"
        << "default int104=1 byte108=1 pattern112=1010/4 pattern184=0001001000110100/16"
        << "m_IOADREdt=AXXh m_PayloadEdt=1234XXXXh m_WriteOnly m_CBPayload";
    // A pattern one position longer than the 12-bit field is dropped whole, not cut. Mode 7 is
    // outside 0 to 2 and falls back to Read Only.
    QTest::newRow("CCMD address of 13 positions, mode 7: all X, Read Only")
        << "CCMD"
        << "default int104=7 pattern112=1111111111111/13"
        << "m_IOADREdt=XXXh m_PayloadEdt=XXXXXXXXh! m_ReadOnly";
    // Either fault turns its whole pattern into X: a count of 65, though twelve valid zeros are
    // stored, and a single Q among eight characters. The valid mode 2 is kept all the same.
    QTest::newRow("CCMD count outside 1-64 and a foreign character")
        << "CCMD"
        << "default int104=2 pattern112=000000000000/65 pattern184=0000Q000/8"
        << "m_IOADREdt=XXXh m_PayloadEdt=XXXXXXXXh! m_ReadWrite";
    // The last four bits are 000X, partly known and partly not, which no hexadecimal digit can
    // express. The whole pattern is then shown in binary with the suffix b.
    QTest::newRow("CCMD partly don't-care digit in binary")
        << "CCMD"
        << "default pattern112=00000000001X/12"
        << "m_IOADREdt=00000000001Xb m_PayloadEdt=XXXXXXXXh! m_ReadOnly";
    QTest::newRow("DCMD defaults") << "DCMD"
                                   << "default"
                                   << "m_TModeEdt=Xh m_DADREdt=XXXXXXXXh! m_ReadOnly";
    // A count of 0 makes the address all X, whatever characters are stored. The 4-bit TMode 0101
    // shows as the single digit 5.
    QTest::newRow("DCMD read or write with address")
        << "DCMD"
        << "default int104=2 byte108=1 pattern112=0101/4 pattern184=FFFF/0"
        << "m_TModeEdt=5h m_DADREdt=XXXXXXXXh m_ReadWrite m_CBDADR";
    QTest::newRow("RES defaults: NACK, group off")
        << "RES"
        << "default"
        << "m_IOADREdt=XXXh! m_PayloadEdt=XXXXXXXXh! m_NACK -m_ACK_Grpbox";
    // The RES address pattern lies at 108, where CCMD has its own at 112. The bits 0000 0000 1010
    // show as 00Ah, and with the acknowledge chosen the group and both edits are enabled.
    QTest::newRow("RES acknowledged with payload")
        << "RES"
        << "default byte105=0 byte104=1 pattern108=000000001010/12"
        << "m_IOADREdt=00Ah m_PayloadEdt=XXXXXXXXh m_ACK m_CBPayload";
    QTest::newRow("MSG defaults") << "MSG"
                                  << "default"
                                  << "m_MSG_Err_All m_MSG_Dir_Any";
    // Kinds count from 0 in the order of the radios listed in form_data, so 6 is the last of the
    // seven. Directions run 0 any, 1 host, 2 card.
    QTest::newRow("MSG STAT from card") << "MSG"
                                        << "default int104=6 int108=2"
                                        << "m_MSG_Err_STAT2 m_MSG_Dir_FromCard";
    // Values above and below the range both open as the first choice.
    QTest::newRow("MSG kind and direction out of range") << "MSG"
                                                         << "default int104=9 int108=-1"
                                                         << "m_MSG_Err_All m_MSG_Dir_Any";
}

void TestUHSIITrigDialogs::opens()
{
    QFETCH(QString, kind);
    QFETCH(QString, setup);
    QFETCH(QString, shown);
    Opened o(kind, setup);
    QCOMPARE(Shown(o.dialog.get()), shown);
}

void TestUHSIITrigDialogs::okStores_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("fields");

    // A number without a suffix is decimal, and 5 fills the four bits as 0101.
    QTest::newRow("DCMD decimal 5") << "DCMD" << QStringList{"type:m_TModeEdt=5"}
                                    << "rw=0 use=0 tmode=0101 address=" + k32X;
    QTest::newRow("DCMD binary with a don't care")
        << "DCMD" << QStringList{"type:m_TModeEdt=10X1b"} << "rw=0 use=0 tmode=10X1 address=" + k32X;
    // Terms are joined by their bits: 12h gives 00010010, 0011b adds 0011, together 123h. A short
    // typed value is filled with zeros on the left, unlike a short stored pattern, which gets X at
    // its end.
    QTest::newRow("DCMD write, address joined from two terms")
        << "DCMD" << QStringList{"click:m_WriteOnly", "click:m_CBDADR", "type:m_DADREdt=12h, 0011b"}
        << "rw=1 use=1 tmode=XXXX address=00000000000000000000000100100011";
    // Without a suffix the text is decimal, where X is no digit. The whole field becomes don't
    // care; the leading 12 is not kept.
    QTest::newRow("CCMD invalid digit: all X")
        << "CCMD" << QStringList{"type:m_IOADREdt=12X"} << "rw=0 use=0 io=XXXXXXXXXXXX payload=" + k32X;
    QTest::newRow("CCMD term ends at G: decimal 1")
        << "CCMD" << QStringList{"type:m_IOADREdt=1G"} << "rw=0 use=0 io=000000000001 payload=" + k32X;
    // An empty edit leaves the stored payload alone, here still the default X pattern, while the
    // address typed beside it is stored as usual.
    QTest::newRow("CCMD empty text keeps the pattern")
        << "CCMD" << QStringList{"type:m_IOADREdt=3h", "type:m_PayloadEdt="}
        << "rw=0 use=0 io=000000000011 payload=" + k32X;
    // The box only sets the use flag. FFh was typed while it was ticked, and the eight ones are
    // stored although it is off again when OK is clicked.
    QTest::newRow("CCMD disabled payload is parsed too")
        << "CCMD"
        << QStringList{"click:m_ReadWrite", "click:m_CBPayload", "type:m_PayloadEdt=FFh", "click:m_CBPayload"}
        << "rw=2 use=0 io=XXXXXXXXXXXX payload=00000000000000000000000011111111";
    QTest::newRow("CCMD 200 digits: the first 79 read, leading digits kept")
        << "CCMD" << QStringList{"type:m_IOADREdt=" + QString(200, QLatin1Char('1'))}
        << "rw=0 use=0 io=111111111111 payload=" + k32X;
    // The b is character 200, far behind the 79 that are read, so it cannot make the number binary
    // and the result equals that of the row above.
    QTest::newRow("CCMD 200 binary digits then B: beyond what is read")
        << "CCMD" << QStringList{"type:m_IOADREdt=" + QString(199, QLatin1Char('1')) + QLatin1Char('b')}
        << "rw=0 use=0 io=111111111111 payload=" + k32X;
    QTest::newRow("CCMD non-Latin-1 text")
        << "CCMD" << QStringList{QStringLiteral("type:m_IOADREdt=1\u00e9\u65e5h")}
        << "rw=0 use=0 io=000000000001 payload=" + k32X;
    // The stored 1010 is decimal 10. Had the foreign character been skipped, the text would have
    // read 101b and given 0101.
    QTest::newRow("CCMD non-Latin-1 ends the term: decimal 10")
        << "CCMD" << QStringList{QStringLiteral("type:m_IOADREdt=10\u65e51b")}
        << "rw=0 use=0 io=000000001010 payload=" + k32X;
    QTest::newRow("RES acknowledged with address and payload")
        << "RES"
        << QStringList{"click:m_ACK", "type:m_IOADREdt=ABCh", "click:m_CBPayload", "type:m_PayloadEdt=1"}
        << "nack=0 use=1 io=101010111100 payload=00000000000000000000000000000001";
    // Going back to NACK disables the group but does not reset it, so the address 7 is stored all
    // the same.
    QTest::newRow("RES back to NACK keeps the address typed")
        << "RES" << QStringList{"click:m_ACK", "type:m_IOADREdt=7", "click:m_NACK"}
        << "nack=1 use=0 io=000000000111 payload=" + k32X;
    QTest::newRow("MSG AMSG from host")
        << "MSG" << QStringList{"click:m_MSG_Err_AMSG", "click:m_MSG_Dir_FromHost"} << "kind=3 direction=1";
    QTest::newRow("MSG nothing changed") << "MSG" << QStringList{} << "kind=0 direction=0";
}

void TestUHSIITrigDialogs::okStores()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, steps);
    QFETCH(QString, fields);
    Opened o(kind, QStringLiteral("default"));
    Steps(o.dialog.get(), steps);
    Child<QPushButton>(o.dialog.get(), QStringLiteral("bnOK"))->click();
    // The dialog is not shown in this test; clicking OK is enough to set the result. The cast
    // gives both sides the same type, which QCOMPARE requires. Fields is read after the click,
    // since OK is what stores the patterns.
    QCOMPARE(o.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(o.Fields(), fields);
}

void TestUHSIITrigDialogs::patternColours_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");

    QTest::newRow("hexadecimal") << "m_IOADREdt"
                                 << "0A5h"
                                 << "black";
    QTest::newRow("leading zeros and case ignored") << "m_IOADREdt"
                                                    << "00ah"
                                                    << "black";
    // 4095 is the largest value of 12 bits. The next row, 4096, needs a thirteenth and turns red.
    QTest::newRow("decimal") << "m_IOADREdt"
                             << "4095"
                             << "black";
    QTest::newRow("decimal above the width") << "m_IOADREdt"
                                             << "4096"
                                             << "red";
    QTest::newRow("invalid digit") << "m_IOADREdt"
                                   << "12X"
                                   << "red";
    // X is a digit in hexadecimal, standing for four don't-care bits, while in the decimal 12X
    // above it is an error. The suffix may be a capital.
    QTest::newRow("don't-care digit in hexadecimal") << "m_IOADREdt"
                                                     << "X3H"
                                                     << "black";
    QTest::newRow("text after the term") << "m_IOADREdt"
                                         << "5h zz"
                                         << "red";
    QTest::newRow("binary with don't cares") << "m_IOADREdt"
                                             << "0000XXXX0011b"
                                             << "black";
    QTest::newRow("200 characters") << "m_IOADREdt" << QString(200, QLatin1Char('F')) + QLatin1Char('h')
                                    << "red";
    QTest::newRow("non-Latin-1") << "m_IOADREdt" << QStringLiteral("\u65e5\u672c") << "red";
    // The payload box is unchecked by default. Grey wins over red here, although zz is no valid
    // pattern.
    QTest::newRow("disabled payload") << "m_PayloadEdt"
                                      << "zz"
                                      << "grey";
}

void TestUHSIITrigDialogs::patternColours()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, colour);
    Opened o(QStringLiteral("CCMD"), QStringLiteral("default"));
    auto *e = Child<QLineEdit>(o.dialog.get(), edit);
    // Checks the colour before any typing, so a later red is known to come from the text. The
    // payload edit starts out grey.
    QCOMPARE(Colour(e), e->isEnabled() ? QStringLiteral("black") : QStringLiteral("grey"));
    Steps(o.dialog.get(), {QStringLiteral("type:") + edit + QLatin1Char('=') + text});
    QCOMPARE(Colour(e), colour);
}

void TestUHSIITrigDialogs::defaultResetsAndStaysOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");

    QTest::newRow("MSG") << "MSG" << QStringList{"click:m_MSG_Err_FCREQ", "click:m_MSG_Dir_FromCard"}
                         << "m_MSG_Err_All m_MSG_Dir_Any";
    QTest::newRow("CCMD") << "CCMD"
                          << QStringList{"click:m_WriteOnly", "click:m_CBPayload", "type:m_IOADREdt=1"}
                          << "m_IOADREdt=XXXh m_PayloadEdt=XXXXXXXXh! m_ReadOnly";
    QTest::newRow("RES") << "RES" << QStringList{"click:m_ACK", "type:m_IOADREdt=1"}
                         << "m_IOADREdt=XXXh! m_PayloadEdt=XXXXXXXXh! m_NACK -m_ACK_Grpbox";
}

void TestUHSIITrigDialogs::defaultResetsAndStaysOpen()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    Opened o(kind, QStringLiteral("default"));
    // Shown because the test later asks whether the dialog is still visible.
    o.dialog->show();
    Steps(o.dialog.get(), steps);
    // Proves that the steps changed something; otherwise a Default button that does nothing would
    // pass.
    QVERIFY(Shown(o.dialog.get()) != shown);
    Child<QPushButton>(o.dialog.get(), QStringLiteral("bnDefault"))->click();
    QCOMPARE(Shown(o.dialog.get()), shown);
    // The result 0 checked next also stands for Rejected, so visibility is what tells an open
    // dialog from a cancelled one.
    QVERIFY(o.dialog->isVisible());
    QCOMPARE(o.dialog->result(), 0);
}

void TestUHSIITrigDialogs::editAssignsBackOnlyWhenAccepted_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("OK") << "bnOK" << true;
    QTest::newRow("Cancel") << "bnCancel" << false;
}

void TestUHSIITrigDialogs::editAssignsBackOnlyWhenAccepted()
{
    QFETCH(QString, button);
    QFETCH(bool, accepted);
    RecordBytes ccmd, dcmd, res, msg;
    cUHSII_CM_CCMDTrigData ccmdRecord(ccmd.bytes);
    cUHSII_CM_DCMDTrigData dcmdRecord(dcmd.bytes);
    cUHSII_CM_RESTrigData resRecord(res.bytes);
    cUHSII_MSGTrigData msgRecord(msg.bytes);
    // The list type is spelled out because the four pointers have different types and a plain
    // braced list could not be deduced.
    for (cUHSII_TrigBuilder *r :
         std::initializer_list<cUHSII_TrigBuilder *>{&ccmdRecord, &dcmdRecord, &resRecord, &msgRecord})
        r->SetDefault();
    // Each dialog, once modal: a change, then the button.
    QStringList changes{"click:m_ReadWrite", "click:m_WriteOnly", "click:m_ACK", "click:m_MSG_Err_AnySTAT"};
    // Runs inside the dialog's own event loop and takes one change per dialog, so the order of the
    // changes must match the order of the Edit calls below.
    auto answer = [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        Steps(dialog, {changes.takeFirst()});
        Child<QPushButton>(dialog, button)->click();
    };
    // The timer has to be set before Edit, which does not return until the dialog closes. With a
    // delay of 0 it fires as soon as the modal loop processes events.
    QTimer::singleShot(0, answer);
    QCOMPARE(UHSIITrigDialogs::Edit(ccmdRecord), accepted);
    QTimer::singleShot(0, answer);
    QCOMPARE(UHSIITrigDialogs::Edit(dcmdRecord), accepted);
    QTimer::singleShot(0, answer);
    QCOMPARE(UHSIITrigDialogs::Edit(resRecord), accepted);
    QTimer::singleShot(0, answer);
    QCOMPARE(UHSIITrigDialogs::Edit(msgRecord), accepted);
    // An empty list shows that all four dialogs came up and were answered.
    QVERIFY(changes.isEmpty());
    // Read from the caller's records, not from the dialogs, so a cancelled change must leave no
    // trace here.
    const QStringList texts{ccmdRecord.GetTrigText(), dcmdRecord.GetTrigText(), resRecord.GetTrigText(),
                            msgRecord.GetTrigText()};
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    if (accepted)
        QCOMPARE(texts, (QStringList{"R/W XXXh", "W XXXXXXXXh", "NACK=0 XXXh", "Any"}));
    else
        QCOMPARE(texts, (QStringList{"R XXXh", "R XXXXXXXXh", "NACK=1 XXXh", "All"}));
}

void TestUHSIITrigDialogs::captionsFollowTheLanguage()
{
    Opened o(QStringLiteral("RES"), QStringLiteral("default"));
    DialogTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // Installing a translator posts LanguageChange to the top-level widgets. No event loop runs
    // here, so the event is delivered by hand before the captions are read.
    QCoreApplication::sendPostedEvents(o.dialog.get(), QEvent::LanguageChange);
    const QStringList shown{o.dialog->windowTitle(),
                            Child<QRadioButton>(o.dialog.get(), QStringLiteral("m_NACK"))->text(),
                            Child<QPushButton>(o.dialog.get(), QStringLiteral("bnDefault"))->text()};
    // The captions were copied first, and the translator is out before QCOMPARE can return from
    // the test on a mismatch.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(shown, (QStringList{"Trigger auf CM-TRAN (RES)", "NACK = 1 (abgelehnt)", "Standard"}));
}

LUMIDEX_TEST_MAIN(TestUHSIITrigDialogs)
#include "TestUHSIITrigDialogs.moc"
