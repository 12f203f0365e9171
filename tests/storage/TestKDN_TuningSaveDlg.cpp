// The name dialog of the tuning parameter files, offscreen over a private
// documents folder: the default name, the forbidden characters of typing
// and pasting, the refused names, the overwrite question (which never
// touches the old file) and the shown write failure that keeps it.

#include "FileSizeLimit.h"
#include "ModalDriver.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "storage/core/TuningParameterFile.h"
#include "storage/ui/KDN_TuningSaveDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QLineEdit *NameEdit(KDN_TuningSaveDlg &dialog)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("leFileName"));
}

QPushButton *Button(KDN_TuningSaveDlg &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QLatin1String(name));
}

// Types over the whole default name, as a user who selects it first.
void TypeName(KDN_TuningSaveDlg &dialog, const QString &text)
{
    QLineEdit *edit = NameEdit(dialog);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}
} // namespace

class TestKDN_TuningSaveDlg : public QObject
{
    Q_OBJECT

    TestHome m_home;

    static QString Folder() { return TuningFolderPath(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(!PrepareTuningFolder().isEmpty());
    }

    void init()
    {
        QDir folder(Folder());
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
            folder.remove(name);
    }

    void defaultName_data()
    {
        QTest::addColumn<QString>("bus");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QString>("name");
        QTest::newRow("eMMC 800") << "eMMC" << 800 << "eMMC_Vth800mV_untitled";
        QTest::newRow("SD 1600") << "SD3" << 1600 << "SD3_Vth1600mV_untitled";
    }
    void defaultName()
    {
        QFETCH(QString, bus);
        QFETCH(int, threshold);
        QFETCH(QString, name);
        KDN_TuningSaveDlg dialog({bus, threshold});
        QCOMPARE(NameEdit(dialog)->text(), name);
        QCOMPARE(dialog.windowTitle(), QString("Save setting"));
        QVERIFY(dialog.FileName().isEmpty() && dialog.FilePath().isEmpty());
    }

    // Typed or pasted, every forbidden character goes, however many there
    // are; the rest of the text and the cursor stay as the user left them.
    void forbiddenCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("cursor");
        QTest::newRow("typed colon") << "a:b" << "" << "ab" << 2;
        QTest::newRow("pasted slashes") << "ab" << "x/y/z" << "abxyz" << 5;
        QTest::newRow("pasted all nine") << "" << "\\/:?*\"<>|n" << "n" << 1;
        QTest::newRow("only forbidden") << "" << "//" << "" << 0;
    }
    void forbiddenCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(int, cursor);
        KDN_TuningSaveDlg dialog({"eMMC", 800});
        dialog.show();
        TypeName(dialog, typed);
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            NameEdit(dialog)->paste();
        }
        QCOMPARE(NameEdit(dialog)->text(), shown);
        QCOMPARE(NameEdit(dialog)->cursorPosition(), cursor);
        QCOMPARE(KDN_TuningSaveDlg::WithoutForbiddenChars("a\\b/c:d?e*f\"g<h>i|j"), QString("abcdefghij"));
    }

    void nameIsAtMostFiftyCharacters()
    {
        KDN_TuningSaveDlg dialog({"eMMC", 800});
        dialog.show();
        TypeName(dialog, QString(51, QLatin1Char('n')));
        QCOMPARE(NameEdit(dialog)->text(), QString(50, QLatin1Char('n')));
        answerNextBox("Yes");
        Button(dialog, "pbOK")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.FileName(), QString(50, QLatin1Char('n')) + ".txt");
    }

    // An empty name would be ".txt", a leading dot a hidden file: both are
    // refused with a message and the dialog stays open.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Please enter a file name.";
        QTest::newRow("blanks") << "   " << "Please enter a file name.";
        QTest::newRow("leading dot") << ".hidden" << "A file name cannot start with \".\".";
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        KDN_TuningSaveDlg dialog({"eMMC", 800});
        dialog.show();
        TypeName(dialog, name);
        QString said;
        answerNextBox("OK", &said);
        Button(dialog, "pbOK")->click();
        QCOMPARE(said, message);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.FilePath().isEmpty());
        QVERIFY(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void newNameIsTakenWithoutWriting()
    {
        KDN_TuningSaveDlg dialog({"SD3", 1600});
        dialog.show();
        Button(dialog, "pbOK")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.FileName(), QString("SD3_Vth1600mV_untitled.txt"));
        QCOMPARE(dialog.FilePath(), Folder() + "/SD3_Vth1600mV_untitled.txt");
        // Choosing a name writes nothing: the caller's save does.
        QVERIFY(!QFile::exists(dialog.FilePath()));
    }

    // The question about an existing file: No keeps the dialog open with the
    // name, Yes takes the path; neither touches the old file.
    void existingFile_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("no") << "No" << false;
        QTest::newRow("yes") << "Yes" << true;
    }
    void existingFile()
    {
        QFETCH(QString, answer);
        QFETCH(bool, accepted);
        const QString path = Folder() + "/kept.txt";
        QVERIFY(WriteFile(path, "old set\n"));
        KDN_TuningSaveDlg dialog({"eMMC", 800});
        dialog.show();
        TypeName(dialog, "kept");
        QString text, informative;
        answerNextBox(answer, &text, &informative);
        Button(dialog, "pbOK")->click();
        QCOMPARE(text, QString("A file with this name already exists."));
        QCOMPARE(informative, QString("Do you want to overwrite it?"));
        QCOMPARE(dialog.isVisible(), !accepted);
        QCOMPARE(dialog.FilePath(), accepted ? path : QString());
        QCOMPARE(NameEdit(dialog)->text(), QString("kept"));
        QCOMPARE(ReadFile(path), QByteArray("old set\n"));
    }

    // Return in the name field is OK's (its default button): a new name is
    // taken, an existing one brings the question first; Escape is Cancel.
    void keysOfTheNameField_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Return") << int(Qt::Key_Return) << false << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << false << true;
        QTest::newRow("Return, existing, Yes") << int(Qt::Key_Return) << true << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false << false;
    }
    void keysOfTheNameField()
    {
        QFETCH(int, key);
        QFETCH(bool, existing);
        QFETCH(bool, accepted);
        const QString path = Folder() + "/typed.txt";
        if (existing)
            QVERIFY(WriteFile(path, "old set\n"));
        KDN_TuningSaveDlg dialog({"eMMC", 800});
        dialog.show();
        TypeName(dialog, "typed");
        QString question;
        if (existing)
            answerNextBox("Yes", &question);
        QTest::keyClick(NameEdit(dialog), Qt::Key(key));
        QCOMPARE(question.isEmpty(), !existing);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(dialog.FilePath(), accepted ? path : QString());
    }

    void cancelTakesNothing()
    {
        KDN_TuningSaveDlg dialog({"eMMC", 800});
        dialog.show();
        Button(dialog, "pbCancel")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.FileName().isEmpty() && dialog.FilePath().isEmpty());
    }

    // The caller's write: a set replaces the file only when all of it is
    // written; a failure is shown and the old file stays whole.
    void writeShown_data()
    {
        QTest::addColumn<qint64>("sizeLimit");
        QTest::addColumn<bool>("written");
        QTest::newRow("written") << qint64(-1) << true;
        QTest::newRow("disk full") << qint64(40) << false;
    }
    void writeShown()
    {
        QFETCH(qint64, sizeLimit);
        QFETCH(bool, written);
        const QString path = Folder() + "/set.txt";
        const QByteArray old(200, 'o');
        QVERIFY(WriteFile(path, old));
        TuningParameters parameters;
        parameters.value[TuningParameters::Threshold] = 850;
        QString said;
        if (!written)
            answerNextBox("OK", &said);
        bool ok = false;
        {
            FileSizeLimit limit(sizeLimit);
            ok = WriteTuningFileShown(nullptr, path, parameters);
        }
        QCOMPARE(ok, written);
        if (written) {
            TuningParameters read;
            TuningParameterFile file;
            QVERIFY2(file.Read(path, read), qPrintable(file.ErrorString()));
            QCOMPARE(read.value[TuningParameters::Threshold], 850);
        } else {
            QTRY_VERIFY(said.startsWith("The tuning parameters were not saved."));
            QCOMPARE(ReadFile(path), old);
        }
    }
};

LUMIDEX_TEST_MAIN(TestKDN_TuningSaveDlg)
#include "TestKDN_TuningSaveDlg.moc"
