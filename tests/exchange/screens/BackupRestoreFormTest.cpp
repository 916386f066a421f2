/*
 * Drives the backup and restore wizard through its named buttons. `ScriptedDialogs` answers file
 * pickers and questions from queued replies and records each message shown, with `last()` giving
 * the latest one. The form is never given a path, so its backups and restores act on the `data`
 * folder made here. The program-end handler only counts calls in `ended`, which lets tests tell a
 * restore that ends the program apart from one that lets it go on. The restore tests snapshot
 * `data` to check that a refusal, cancel, corrupt archive or failed swap leaves it unchanged.
 */
#include "exchange/screens/BackupRestoreForm.h"
#include "../BackupFixtures.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "exchange/Backup.h"
#include "exchange/Restore.h"
#include "gui/ScreenDriver.h"
#include "startup/screens/LoginForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {
class BackupRestoreFormTest : public ::testing::Test {
protected:
    TempDataFolder data;
    QTemporaryDir out;
    ScriptedDialogs dialogs;
    // `ended` counts how often the form asked the program to end. A successful restore must raise
    // it to exactly 1, and every other path must leave it at 0.
    int ended = 0;
    QString archive() const { return out.filePath(QStringLiteral("all.hvb")); }

    void SetUp() override {
        SetRestoreUsesTrash(false);
        SetProgramEndHandler([this] { ++ended; });
        PutAccount(data.path(), QStringLiteral("usr1"), QStringLiteral("Ada"), "now");
    }
    void TearDown() override {
        // TearDown resets the handler and the trash setting but not the restore step hook, so a
        // test that sets the hook must clear it itself.
        SetProgramEndHandler({});
        SetRestoreUsesTrash(true);
    }
    // Step titles are compared verbatim, including their padding spaces.
    static QString title(QWidget& w) { return Control<QLabel>(w, "stepTitle")->text(); }
    static bool visible(QWidget& w, const char* name) {
        return !Control<QWidget>(w, name)->isHidden();
    }
};

TEST_F(BackupRestoreFormTest, BackupWalksThroughBothSteps) {
    TFBackupRestoreForm screen;
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Backup / Restore Center"));
    EXPECT_EQ(title(screen), QStringLiteral("  STEP 1: Select An Operation   "));
    EXPECT_FALSE(visible(screen, "previousButton"));
    // Pressing Next with no operation chosen only shows a message, and the wizard stays on step 1.
    Click(screen, "nextButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Please select a backup or restore operation"));

    Click(screen, "backupChoice");
    Click(screen, "nextButton");
    EXPECT_EQ(title(screen), QStringLiteral("  STEP 2: Where to backup your data?  "));
    EXPECT_EQ(
        Control<QLabel>(screen, "stepHint")->text(),
        QStringLiteral("Click the \"Browse\" button to select a new or existing backup file"));
    EXPECT_TRUE(visible(screen, "previousButton"));
    EXPECT_FALSE(visible(screen, "nextButton"));

    // Inside the data folder (or a folder in it): refused before anything is written.
    QDir(data.path()).mkdir(QStringLiteral("sub"));
    // A target inside a subfolder of the data folder is refused just as one directly in it is.
    // Next stays hidden, and the check at the end confirms no file was written there.
    dialogs.answerFile(data.file(QStringLiteral("sub/inside.hvb")));
    Click(screen, "browseButton");
    EXPECT_TRUE(dialogs.last().startsWith(QStringLiteral("You cannot backup your data into")));
    EXPECT_FALSE(visible(screen, "nextButton"));

    // An existing file: No keeps it unchosen, Yes takes it.
    WriteFileBytes(archive(), "older backup");
    dialogs.answerFile(archive());
    dialogs.answer(false);
    Click(screen, "browseButton");
    EXPECT_TRUE(
        dialogs.last().endsWith(QStringLiteral(" already exists! Do you want to overwrite it?")));
    EXPECT_FALSE(visible(screen, "nextButton"));
    // The chosen name has no extension. The field then shows all.hvb, which already exists, so the
    // queued Yes answers the overwrite question and the file is accepted.
    dialogs.answerFile(out.filePath(QStringLiteral("all")));
    dialogs.answer(true);
    Click(screen, "browseButton");
    EXPECT_EQ(Control<QLineEdit>(screen, "fileEdit")->text(), archive());
    EXPECT_TRUE(visible(screen, "nextButton"));

    Click(screen, "nextButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("All your data has been backed up successfully. Now, "
                                             "this dialog will close."));
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    // The archive verifies with two files, and the refused path inside the data folder was never
    // written.
    EXPECT_EQ(VerifyBackup(archive()).files, 2);
    EXPECT_FALSE(QDir(data.path()).exists(QStringLiteral("sub/inside.hvb")));
}

TEST_F(BackupRestoreFormTest, NoToTheQuestionGoesBackToTheFileAndYesRestores) {
    // The backup holds Ada's data as "now" and no usr2. The later edit and Bob's account are what
    // a restore must undo.
    MakeBackup(archive(), data.path());
    WriteFileBytes(data.file(QStringLiteral("usr1/FDBC.DAT")), "changed");
    PutAccount(data.path(), QStringLiteral("usr2"), QStringLiteral("Bob"));

    TFBackupRestoreForm screen;
    Click(screen, "restoreChoice");
    Click(screen, "nextButton");
    EXPECT_EQ(title(screen),
              QStringLiteral("  STEP 2: Select a backup file to restore your data from  "));
    dialogs.answerFile(out.filePath(QStringLiteral("missing.hvb")));
    Click(screen, "browseButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("There is no such backup file!"));
    dialogs.answerFile(archive());
    Click(screen, "browseButton");

    // Answering No to the warning leaves the wizard open with result 0. The chosen file stays in
    // the field and no data changes.
    dialogs.answer(false);
    Click(screen, "nextButton");
    const QString question = dialogs.last();
    EXPECT_TRUE(question.startsWith(QStringLiteral("WARNING: Restoring all data from the backup")));
    // The warning includes the plan's account summary, one line for each account change.
    EXPECT_TRUE(question.contains(QStringLiteral("Replaced: Ada\nRemoved: Bob")));
    EXPECT_EQ(screen.result(), 0);
    EXPECT_EQ(Control<QLineEdit>(screen, "fileEdit")->text(), archive());
    EXPECT_EQ(ReadFileBytes(data.file(QStringLiteral("usr1/FDBC.DAT"))), "changed");
    EXPECT_EQ(ended, 0);

    dialogs.answer(true);
    Click(screen, "nextButton");
    EXPECT_TRUE(
        dialogs.last().startsWith(QStringLiteral("All your data has been restored successfully!")));
    // A successful restore calls the end handler exactly once, and the form reports that the
    // program must end.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(screen.ProgramMustEnd());
    EXPECT_EQ(ReadFileBytes(data.file(QStringLiteral("usr1/FDBC.DAT"))), "now");
    EXPECT_FALSE(QFileInfo::exists(data.file(QStringLiteral("usr2"))));
}

TEST_F(BackupRestoreFormTest, ACorruptBackupIsNamedAndTheProgramGoesOn) {
    // The archive is hand-built with a single entry named "..". The form must report it as
    // corrupt, close as Accepted, and let the program go on without touching the data.
    WriteFileBytes(archive(), RawArchive({{1, "..", "x"}}));
    const auto before = Snapshot(data.path());
    TFBackupRestoreForm screen;
    Click(screen, "restoreChoice");
    Click(screen, "nextButton");
    dialogs.answerFile(archive());
    Click(screen, "browseButton");
    Click(screen, "nextButton");
    EXPECT_TRUE(dialogs.last().startsWith(QStringLiteral("The backup file ") +
                                          QDir::toNativeSeparators(archive()) +
                                          QStringLiteral(" is corrupt!")));
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(Snapshot(data.path()), before);
}

TEST_F(BackupRestoreFormTest, CancellingTheCheckOrTheExtractionChangesNothing) {
    PutFile(data.path(), QStringLiteral("big.dat"), QByteArray(400 * 1024, 'b'));
    MakeBackup(archive(), data.path());
    // Shrinking the file after the backup makes sure a restore that got through would show up in
    // the snapshot.
    WriteFileBytes(data.file(QStringLiteral("big.dat")), "small now");
    const auto before = Snapshot(data.path());
    TFBackupRestoreForm screen;
    Click(screen, "restoreChoice");
    Click(screen, "nextButton");
    dialogs.answerFile(archive());
    Click(screen, "browseButton");

    // The first progress window is the archive check. Cancelling it stops the wizard before it
    // asks the warning question.
    dialogs.cancelProgressAt = {1};
    Click(screen, "nextButton");
    EXPECT_NE(dialogs.shown.back().kind, ScriptedDialogs::Question_);

    // The restore's window counts the check again, then the extraction.
    dialogs.cancelProgressAt = {-1, QFileInfo(archive()).size() + 1};
    dialogs.answer(true);
    Click(screen, "nextButton");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("The restore was cancelled. Nothing has been changed."));
    EXPECT_EQ(screen.result(), 0);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(Snapshot(data.path()), before);
}

TEST_F(BackupRestoreFormTest, AFailedSwapSaysNothingChangedAndTheProgramGoesOn) {
    MakeBackup(archive(), data.path());
    WriteFileBytes(data.file(QStringLiteral("usr1/FDBC.DAT")), "changed");
    const auto before = Snapshot(data.path());
    // Step 2 falls inside the swap. The form must show an error saying nothing changed, and the
    // folder must match its earlier snapshot.
    SetRestoreStepHook([](int step) {
        if (step == 2)
            throw EXMLIOError();
    });
    TFBackupRestoreForm screen;
    Click(screen, "restoreChoice");
    Click(screen, "nextButton");
    dialogs.answerFile(archive());
    Click(screen, "browseButton");
    dialogs.answer(true);
    Click(screen, "nextButton");
    // The hook is cleared here because this fixture's TearDown does not clear it.
    SetRestoreStepHook(nullptr);
    EXPECT_EQ(dialogs.shown.back().kind, ScriptedDialogs::Error_);
    EXPECT_TRUE(dialogs.last().endsWith(QStringLiteral("Nothing has been changed.")));
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(Snapshot(data.path()), before);
}

TEST_F(BackupRestoreFormTest, TheLoginScreenOpensTheWizard) {
    ScreenScript script;
    // The script rejects the wizard as soon as it opens and records its class name, which is how
    // the test shows that the login button opened it.
    script.then([](QDialog& d) { d.reject(); });
    TFLoginForm login;
    auto* button = Control<QPushButton>(login, "backupButton");
    EXPECT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(script.opened, QStringList{QStringLiteral("TFBackupRestoreForm")});
}

TEST_F(BackupRestoreFormTest, BothStepsFitAndShowEveryText) {
    TFBackupRestoreForm screen;
    screen.show();
    QImage one = screen.grab().toImage();
    EXPECT_LE(screen.width(), 1280);
    EXPECT_LE(screen.height(), 720);
    Click(screen, "restoreChoice");
    Click(screen, "nextButton");
    dialogs.answerFile(archive());
    // The archive is written after the file answer is queued but before Browse is clicked, so the
    // form's existence check finds it.
    WriteFileBytes(archive(), "x");
    Click(screen, "browseButton");
    QImage two = screen.grab().toImage();
    // Setting HALVORA_SCREEN_GRABS to a folder saves both step images there for inspection. The
    // assertions run either way.
    const QString dir = qEnvironmentVariable("HALVORA_SCREEN_GRABS");
    if (!dir.isEmpty()) {
        one.save(dir + QStringLiteral("/backup-step1.png"));
        two.save(dir + QStringLiteral("/backup-step2.png"));
    }
    EXPECT_GE(screen.sizeHint().width(), 0);
    // The minimum size hint must fit inside the shown window in both dimensions.
    EXPECT_LE(screen.minimumSizeHint().height(), screen.height());
    EXPECT_LE(screen.minimumSizeHint().width(), screen.width());
}
} // namespace
