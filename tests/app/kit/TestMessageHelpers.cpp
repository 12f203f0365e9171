/*
 * Checks the message box helpers by answering their boxes from code. A handler passed to
 * onNextModal is registered first, then the helper is called, and the handler reads the box and
 * presses a button while the helper is still waiting. Whatever the handler saw is copied into
 * local variables and compared after the helper returns. The style sheet helper needs no box and
 * is checked directly.
 */
#include "TestSuites.h"

#include "app/kit/MessageHelpers.h"

#include "ModalDriver.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Compares the whole text, so a mnemonic ampersand or a translated caption would not match.
// Returns the first match in child order, or null if there is none, and the caller uses the result
// unchecked.
QPushButton *buttonWithText(QWidget *box, const QString &text)
{
    for (QPushButton *b : box->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

class TestMessageHelpers : public QObject
{
    Q_OBJECT

private slots:
    void colorStyleSheet();
    void overwriteMissingFileAsksNothing();
    void overwriteExistingFile_data();
    void overwriteExistingFile();
    void saveModifiedRecord();
    void translatedButtonTexts();
};

void TestMessageHelpers::colorStyleSheet()
{
    QLabel label;
    // The text colour is passed before the background, the reverse of their order in the style
    // sheet.
    SetColorStyleSheet(&label, QColor(0, 0, 0), QColor(192, 192, 192));
    QCOMPARE(label.styleSheet(), QString("background-color: rgb(192,192,192);color: rgb(0,0,0)"));
    // Six different components reveal any swap of channels or colours, which the greys above would
    // hide.
    SetColorStyleSheet(&label, QColor(1, 2, 3), QColor(255, 254, 253));
    QCOMPARE(label.styleSheet(), QString("background-color: rgb(255,254,253);color: rgb(1,2,3)"));
}

void TestMessageHelpers::overwriteMissingFileAsksNothing()
{
    QTemporaryDir dir;
    // Had a box been shown, its event loop would run this and close it.
    bool asked = false;
    QTimer::singleShot(0, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            asked = true;
            w->close();
        }
    });
    QVERIFY(askOverwrite(dir.filePath("absent.VKW"), nullptr));
    // Runs the pending timer now. Its lambda refers to a local variable by reference, so it must
    // not fire after the test has returned.
    QCoreApplication::processEvents();
    QVERIFY(!asked);
}

void TestMessageHelpers::overwriteExistingFile_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("result");
    QTest::newRow("Yes") << "Yes" << true;
    QTest::newRow("Cancel") << "Cancel" << false;
    QTest::newRow("closed") << "" << false;
}

void TestMessageHelpers::overwriteExistingFile()
{
    QFETCH(QString, press);
    QFETCH(bool, result);

    QTemporaryDir dir;
    const QString path = dir.filePath("page.VKW");
    {
        // The inner scope closes the file before the helper is asked about it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QString title, text;
    onNextModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        title = box->windowTitle();
        text = box->text();
        // Rejecting stands for closing the box without choosing a button, which must count as a
        // refusal just like Cancel.
        if (press.isEmpty())
            box->reject();
        else
            buttonWithText(box, press)->click();
    });
    QCOMPARE(askOverwrite(path, nullptr), result);
    QCOMPARE(title, QString("File Exists"));
    // The message names the file by its full path.
    QCOMPARE(text, path + " already exists, do you wish to overwrite?");
}

void TestMessageHelpers::saveModifiedRecord()
{
    QString title;
    bool saveIsDefault = false;
    onNextModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        title = box->windowTitle();
        // Read before the click below, which ends the box. Discard is pressed so that the result
        // differs from the default button.
        saveIsDefault = box->defaultButton() == box->button(QMessageBox::Save);
        box->button(QMessageBox::Discard)->click();
    });
    QCOMPARE(AskSaveModifiedRecord(), QMessageBox::Discard);
    QCOMPARE(title, QString("Protocol Analyzer"));
    QVERIFY(saveIsDefault);
}

void TestMessageHelpers::translatedButtonTexts()
{
    QMessageBox box(QMessageBox::Question, "t", "x",
                    QMessageBox::Cancel | QMessageBox::No | QMessageBox::Yes | QMessageBox::Save |
                        QMessageBox::Discard | QMessageBox::SaveAll | QMessageBox::NoToAll);
    QMap<QMessageBox::StandardButton, QString> texts;
    int fontSize = 0;
    // The captions and font are read while the box is running, because the helper may set them as
    // late as the call itself.
    onNextModal([&](QWidget *w) {
        auto *b = qobject_cast<QMessageBox *>(w);
        for (auto which : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes, QMessageBox::Save,
                           QMessageBox::Discard, QMessageBox::SaveAll, QMessageBox::NoToAll})
            texts[which] = b->button(which)->text();
        fontSize = b->font().pointSize();
        b->button(QMessageBox::NoToAll)->click();
    });
    // The helper returns the pressed standard button as an int.
    QCOMPARE(ExecTranslatedMessageBox(box), int(QMessageBox::NoToAll));
    // Written as one word, unlike Qt's own "Save All", so this caption must come from the helper.
    QCOMPARE(texts.value(QMessageBox::SaveAll), QString("SaveAll"));
    QCOMPARE(texts.value(QMessageBox::NoToAll), QString("NoToAll"));
    QCOMPARE(texts.value(QMessageBox::Discard), QString("Discard"));
    QCOMPARE(texts.value(QMessageBox::Cancel), QString("Cancel"));
    QCOMPARE(fontSize, 10);
}

LUMIDEX_TEST_MAIN(TestMessageHelpers)
#include "TestMessageHelpers.moc"
