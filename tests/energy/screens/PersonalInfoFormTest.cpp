/*
 * Tests the personal information dialog, which opens filled from Ada's account and on OK saves the
 * name, height and other data. A successful OK also replays the weight estimation for today's
 * record and emits PersonalInfoChanged once. Refused input keeps the dialog open with a result of
 * -1 and focus on the bad field: a blank name, an impossible birth date, a wrong current password,
 * and a login file that cannot be written. A failed write leaves the account unchanged and sends
 * no change signal.
 */
#include "energy/screens/PersonalInfoForm.h"
#include "EnergyScreenFixture.h"

#include "TestSupport.h"
#include "energy/CalorieStat.h"
#include "storage/PData.h"
#include "widgets/HelpHook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace {
// The dialog's focus went to the named control (or inside it): offscreen windows are never
// active, so the dialog's own record of its focus child is what counts.
bool focusedOn(QDialog& d, const char* name) {
    QWidget* target = Control<QWidget>(d, name);
    QWidget* f = d.focusWidget();
    // A descendant counts as well, so focus inside a composite control still matches it.
    return f && target && (f == target || target->isAncestorOf(f));
}

class PersonalInfoFormTest : public EnergyScreenTest {
protected:
    static void grab(QWidget& w, const char* file) {
        // Screenshots are saved only when HALVORA_GRAB names a directory.
        if (!qEnvironmentVariableIsSet("HALVORA_GRAB"))
            return;
        QCoreApplication::processEvents();
        w.grab().save(qEnvironmentVariable("HALVORA_GRAB") + QLatin1Char('/') +
                      QLatin1String(file));
    }
};
} // namespace

TEST_F(PersonalInfoFormTest, OpensWithTheUserAndSavesOnOK) {
    TFPI d;
    d.show();
    // The result is set to -1 so the checks can tell the dialog is still open.
    markOpen(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("View/Change Personal Information"));
    EXPECT_EQ(child<QLineEdit>(d, "nameEdit")->text(), QStringLiteral("Ada"));
    EXPECT_EQ(child<QComboBox>(d, "dayCombo")->currentText(), QStringLiteral("1"));
    EXPECT_EQ(child<QComboBox>(d, "monthCombo")->currentText(), QStringLiteral("March"));
    EXPECT_EQ(child<QSpinBox>(d, "yearSpin")->value(), 1990);
    EXPECT_EQ(child<QSpinBox>(d, "yearSpin")->maximum(), 2015);
    EXPECT_EQ(child<QLineEdit>(d, "heightCmEdit")->text(), QStringLiteral("165"));
    EXPECT_FALSE(child<QLineEdit>(d, "newPasswordEdit")->isEnabled());
    int topic = 0;
    SetHelpTopicHandler([&](int t) { topic = t; });
    click(d, "helpButton");
    SetHelpTopicHandler({});
    EXPECT_EQ(topic, 74);
    grab(d, "personal-info.png");

    // A stale projected weight shows that OK replays the estimation.
    TDBC* r = FindCollectionRecord(112, today);
    // The projected weight of today's record is set to a stale 70 in memory, to be corrected by
    // OK.
    r->Load();
    r->Data<TCalStat>()->PW = 70;
    int changed = 0;
    // Counting the signal proves it fires exactly once for a successful OK.
    QObject::connect(&d, &TFPI::PersonalInfoChanged, [&] { ++changed; });
    type(d, "nameEdit", QStringLiteral("Ada L."));
    type(d, "heightCmEdit", QStringLiteral("166"));
    click(d, "okButton");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.last().toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(user->UName, QStringLiteral("Ada L."));
    EXPECT_DOUBLE_EQ(user->UHeight, 166);
    // OK replayed the estimation, bringing the projected weight back to Ada's 60 kg.
    EXPECT_DOUBLE_EQ(r->Data<TCalStat>()->PW, 60);
}

TEST_F(PersonalInfoFormTest, RefusalsKeepTheScreenOpen) {
    TFPI d;
    d.show();
    markOpen(d);
    // A name made of one space counts as blank.
    type(d, "nameEdit", QStringLiteral(" "));
    // Leaving the blank field is refused at once ...
    Q_EMIT child<QLineEdit>(d, "nameEdit")->editingFinished();
    // The refusal comes from editingFinished alone, before any button is pressed.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Please, enter a user name")});
    EXPECT_TRUE(focusedOn(d, "nameEdit"));
    // ... and so is OK, which can be reached without leaving it.
    dialogs.clear();
    click(d, "okButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter a user name"));
    EXPECT_TRUE(focusedOn(d, "nameEdit"));
    type(d, "nameEdit", QStringLiteral("Ada"));

    // Day index 30 is the 31st and month index 1 is February, a date that does not exist.
    child<QComboBox>(d, "dayCombo")->setCurrentIndex(30);
    child<QComboBox>(d, "monthCombo")->setCurrentIndex(1);
    click(d, "okButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter a valid birth date"));
    // The day is reset to the 1st so later OK presses get past the date check.
    child<QComboBox>(d, "dayCombo")->setCurrentIndex(0);

    // Ticking the box enables the new-password fields, and a wrong current password is then
    // refused with focus on that field.
    child<QCheckBox>(d, "changePasswordCheck")->setChecked(true);
    EXPECT_TRUE(child<QLineEdit>(d, "newPasswordEdit")->isEnabled());
    type(d, "currentPasswordEdit", QStringLiteral("wrong"));
    click(d, "okButton");
    EXPECT_EQ(dialogs.last(), PasswordText(20));
    EXPECT_TRUE(focusedOn(d, "currentPasswordEdit"));
    EXPECT_EQ(d.result(), -1);

    // The login file cannot be written: reported, the screen stays, the user is unchanged.
    child<QCheckBox>(d, "changePasswordCheck")->setChecked(false);
    type(d, "nameEdit", QStringLiteral("Somebody"));
    int changed = 0;
    QObject::connect(&d, &TFPI::PersonalInfoChanged, [&] { ++changed; });
    {
        // The size limit holds only inside this block, so the OK press meets a login file that
        // cannot be written.
        FileSizeLimit full(16);
        click(d, "okButton");
    }
    // The failure is reported as an error box, not an ordinary message.
    EXPECT_EQ(dialogs.shown.back().kind, ScriptedDialogs::Error_);
    EXPECT_EQ(d.result(), -1);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(user->UName, QStringLiteral("Ada"));

    // Cancel still closes the dialog as rejected after all the refusals.
    click(d, "cancelButton");
    EXPECT_EQ(d.result(), QDialog::Rejected);
}
