/*
 * Drives the unit edit fields offscreen with real key and focus events under live settings, and
 * checks two things. Values are held in metric and redisplayed when the measurement system,
 * decimal character or time format changes. Bad text is refused when the field is left, with the
 * message captured by ScriptedDialogs instead of a dialog. SetUp starts the settings in US
 * imperial for every test, and TearDown stops them, so each test begins the same way.
 */
#include "widgets/UnitEdits.h"
#include "ScriptedDialogs.h"
#include "storage/DateTime.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

class UnitEditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartConfigurator();
        // Fields therefore open in lbs and inches, and tests switch to metric to watch the
        // conversion.
        Configurator().SetMetricSystem(msUS_Imperial);
    }
    void TearDown() override { StopConfigurator(); }

    // Types as the user does, key by key (the field then counts as edited).
    static void type(QLineEdit* edit, const QString& text) {
        // Each character goes in as a key press carrying only text. QLineEdit inserts it and marks
        // the field modified, as typing does.
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }
    // Long texts are pasted rather than typed.
    static void enter(QLineEdit* edit, const QString& text) {
        // A 10000-digit text would take 10000 key events. setText clears the modified flag, so it
        // is set again by hand to match the typed case.
        if (text.size() > 40) {
            edit->setText(text);
            edit->setModified(true);
        } else {
            type(edit, text);
        }
    }
    static void clear(QLineEdit* edit) {
        // Select all, then Delete, empties the field through user input, so it still counts as
        // edited.
        edit->selectAll();
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(edit, &del);
    }
    static void leave(QLineEdit* edit) {
        // Focus leaving the field is when it reads and checks its text.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }

    ScriptedDialogs dialogs;
};

TEST_F(UnitEditsTest, AWeightTypedInPoundsIsShownInKilogramsAfterTheSwitch) {
    TWeightEdit field;
    EXPECT_EQ(field.UnitLabel()->text(), QStringLiteral("lbs"));
    type(field.Edit(), QStringLiteral("154"));
    leave(field.Edit());
    EXPECT_TRUE(dialogs.shown.empty());
    // 154 lbs is 70 kg at 2.2 lbs per kg: 154 / 2.2 = 70.
    EXPECT_NEAR(field.Weight(), 70, 1e-9);

    Configurator().SetMetricSystem(msMetric);
    EXPECT_EQ(field.UnitLabel()->text(), QStringLiteral("kg"));
    EXPECT_EQ(field.Edit()->text(), QStringLiteral("70"));
    EXPECT_NEAR(field.Weight(), 70, 1e-9);
}

TEST_F(UnitEditsTest, TwoFieldsAliveWhenOneIsDestroyed) {
    auto first = std::make_unique<TWeightEdit>();
    TWeightEdit second;
    first->SetWeight(70);
    second.SetWeight(80);
    // Destroying one field must not stop the other from following settings changes. 80 kg shows as
    // 80 in metric, then 176 lbs (80 × 2.2).
    first.reset();
    Configurator().SetMetricSystem(msMetric);
    EXPECT_EQ(second.UnitLabel()->text(), QStringLiteral("kg"));
    EXPECT_EQ(second.Edit()->text(), QStringLiteral("80"));
    Configurator().SetMetricSystem(msUS_Imperial);
    EXPECT_EQ(second.Edit()->text(), QStringLiteral("176"));
}

TEST_F(UnitEditsTest, AnEmptyFieldIsOnlyReportedByTheScreensCheck) {
    TWeightEdit field;
    field.SetWeight(70);
    clear(field.Edit());
    leave(field.Edit());
    EXPECT_TRUE(dialogs.shown.empty());
    // -1 means no value. Leaving an empty field raises no message; only Check reports it.
    EXPECT_EQ(field.Weight(), -1);
    EXPECT_FALSE(field.Check());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Please enter a weight")});
}

TEST_F(UnitEditsTest, OutOfRangeAndUnreadableTextIsRefusedOnLeaving) {
    TWeightEdit field;
    field.SetMinWeight(20);
    field.SetMaxWeight(300);
    field.SetWeight(70);
    // Limits are set in kg and shown in lbs: 20 × 2.2 = 44 and 300 × 2.2 = 660.
    const QString message =
        QStringLiteral("This Weight field requires values between 44 and 660 lbs");
    for (const QString& text :
         {QStringLiteral("661"), QStringLiteral("12,5,"), QString(10000, QLatin1Char('9'))}) {
        dialogs.clear();
        clear(field.Edit());
        enter(field.Edit(), text);
        leave(field.Edit());
        EXPECT_EQ(dialogs.texts(), QStringList{message});
        EXPECT_EQ(field.Weight(), -1);
        EXPECT_EQ(field.Edit()->text(), text); // left for the user to correct
        EXPECT_FALSE(field.Check());
    }
}

TEST_F(UnitEditsTest, ADecimalCharacterChangeRedisplaysTheValue) {
    TWeightEdit field;
    // Held in kg, so 70.5 / 2.2 kg is shown as 70.5 lbs.
    field.SetWeight(70.5 / 2.2);
    EXPECT_EQ(field.Edit()->text(), QStringLiteral("70.5"));
    Configurator().SetFloatingChar(QLatin1Char(','));
    EXPECT_EQ(field.Edit()->text(), QStringLiteral("70,5"));
    EXPECT_TRUE(field.Check()); // shown, not edited: nothing to read again
}

TEST_F(UnitEditsTest, DistanceFieldShowsInchesAndNamesItselfInMessages) {
    TDistEdit field;
    field.SetDist(180);
    EXPECT_EQ(field.UnitLabel()->text(), QStringLiteral("inches"));
    // 180 cm / 2.54 = 70.866…, shown to two places as 70.87.
    EXPECT_EQ(field.Edit()->text(), QStringLiteral("70.87"));
    field.SetDistString(QStringLiteral("Waist"));
    clear(field.Edit());
    type(field.Edit(), QStringLiteral("100"));
    leave(field.Edit());
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("Waist field requires values between 0 and 98.43 inches"));
    clear(field.Edit());
    EXPECT_FALSE(field.Check());
    EXPECT_EQ(dialogs.last(), QStringLiteral("Please enter a Waist"));
    Configurator().SetMetricSystem(msMetric);
    EXPECT_EQ(field.UnitLabel()->text(), QStringLiteral("cm"));
}

TEST_F(UnitEditsTest, TimeOfDayFollowsTheTimeFormat) {
    Configurator().SetTimeFormat(hr24);
    TTimeOfDay field;
    // The time is held as a fraction of a day and formatted by the current time format.
    field.SetDayTime(TimeToDayFraction(QTime(20, 34)));
    EXPECT_EQ(field.text(), QStringLiteral("20:34"));
    Configurator().SetTimeFormat(hr12);
    // Only the display changes; the stored time stays 20:34.
    EXPECT_EQ(field.text(), QStringLiteral("08:34 PM"));
    EXPECT_EQ(field.time(), QTime(20, 34));
}

TEST_F(UnitEditsTest, FieldsMayOutliveTheLiveSettings) {
    auto weight = std::make_unique<TWeightEdit>();
    auto time = std::make_unique<TTimeOfDay>();
    // Stopping the settings first means each field is destroyed while no live settings exist.
    // Starting them again gives TearDown's StopConfigurator something to stop.
    StopConfigurator();
    weight.reset();
    time.reset();
    StartConfigurator();
}

} // namespace
