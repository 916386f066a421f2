/*
 * A calculator that takes a wanted muscle gain and the current weight and repetitions of the three
 * lifts, and shows a goal weight and goal repetitions for each lift in read-only fields. calculate
 * reads every input as raw text and hands it to CalculateStrengthGoals along with
 * DefaultWeightType(). The outcome either carries a problem (a message and the field it concerns)
 * or the per-lift goals. On a problem the goals are cleared, a warning is shown and focus moves to
 * the field named. The per-lift arrays and the name tables are indexed by lift number, the same
 * number passed to TLift for the goal labels.
 */
#include "training/screens/MuscleGainCalcForm.h"

#include "base/DialogService.h"
#include "energy/screens/CalculatorKit.h"
#include "training/StrengthCalc.h"
#include "widgets/ScreenRunner.h"
#include "widgets/UnitEdits.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Object names per lift, in lift order; each field can be found by its name.
const char* const kWeightNames[kLiftCount] = {"squatWeightEdit", "benchWeightEdit",
                                              "deadliftWeightEdit"};
const char* const kRepsNames[kLiftCount] = {"squatRepsEdit", "benchRepsEdit", "deadliftRepsEdit"};
const char* const kGoalWeightNames[kLiftCount] = {"squatGoalWeight", "benchGoalWeight",
                                                  "deadliftGoalWeight"};
const char* const kGoalRepsNames[kLiftCount] = {"squatGoalReps", "benchGoalReps",
                                                "deadliftGoalReps"};
// The lifts' labels with their mnemonics (the goals' labels have none: nothing to type there).
const char* const kLiftLabels[kLiftCount] = {"Barbell &Squat", "&Bench Press", "&Deadlift"};

// Up to four characters can be typed. The width fits five zeros plus 12 pixels, so four digits
// show in full.
QLineEdit* repsField(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(4);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    return e;
}
} // namespace

TFMuscleGainCalcForm::TFMuscleGainCalcForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFMuscleGainCalcForm"));
    setWindowTitle(QStringLiteral("Calculate Strength Goals"));

    auto* heading =
        new QLabel(QStringLiteral("Calculate Strength Goals For Gaining X Amount of Muscle"), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);

    fGain = new TWeightEdit(this);
    fGain->setObjectName(QStringLiteral("gainEdit"));
    // The gain may range from 0 up to kMaxGainKg.
    fGain->SetMinWeight(0);
    fGain->SetMaxWeight(kMaxGainKg);
    auto* gainForm = new QFormLayout;
    gainForm->addRow(QStringLiteral("&How much muscle would you like to gain?"), fGain);

    auto* current = new QGroupBox(QStringLiteral("Current Strength Level"), this);
    current->setObjectName(QStringLiteral("currentGroup"));
    auto* goals = new QGroupBox(QStringLiteral("Strength Goals"), this);
    goals->setObjectName(QStringLiteral("goalsGroup"));
    auto* currentGrid = new QGridLayout(current);
    auto* goalsGrid = new QGridLayout(goals);
    for (int i = 0; i < kLiftCount; ++i) {
        fWeight[size_t(i)] = new TWeightEdit(current);
        fWeight[size_t(i)]->setObjectName(QLatin1String(kWeightNames[i]));
        fWeight[size_t(i)]->SetMinWeight(kMinLiftKg);
        fWeight[size_t(i)]->SetMaxWeight(kMaxLiftKg);
        fReps[size_t(i)] = repsField(kRepsNames[i], current);
        auto* label = new QLabel(QLatin1String(kLiftLabels[i]), current);
        // The mnemonic goes to the weight widget's inner text edit, so Alt plus the letter puts
        // the cursor where the user types.
        label->setBuddy(fWeight[size_t(i)]->Edit());
        currentGrid->addWidget(label, i, 0);
        currentGrid->addWidget(fWeight[size_t(i)], i, 1);
        currentGrid->addWidget(fReps[size_t(i)], i, 2);
        currentGrid->addWidget(new QLabel(QStringLiteral("reps"), current), i, 3);

        fGoalWeight[size_t(i)] = new TWeightEdit(goals);
        fGoalWeight[size_t(i)]->setObjectName(QLatin1String(kGoalWeightNames[i]));
        // Goal weights may show up to twice kMaxLiftKg, and no minimum is set for them.
        fGoalWeight[size_t(i)]->SetMaxWeight(kMaxLiftKg * 2);
        // The goal fields are read-only and take focus only by click, so they drop out of the Tab
        // chain but their text can still be selected.
        fGoalWeight[size_t(i)]->Edit()->setReadOnly(true);
        fGoalWeight[size_t(i)]->Edit()->setFocusPolicy(Qt::ClickFocus);
        fGoalReps[size_t(i)] = repsField(kGoalRepsNames[i], goals);
        fGoalReps[size_t(i)]->setReadOnly(true);
        fGoalReps[size_t(i)]->setFocusPolicy(Qt::ClickFocus);
        goalsGrid->addWidget(new QLabel(LiftName(TLift(i)), goals), i, 0);
        goalsGrid->addWidget(fGoalWeight[size_t(i)], i, 1);
        goalsGrid->addWidget(fGoalReps[size_t(i)], i, 2);
        goalsGrid->addWidget(new QLabel(QStringLiteral("reps"), goals), i, 3);
    }
    auto* groups = new QHBoxLayout;
    groups->addWidget(current);
    groups->addWidget(goals);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(gainForm);
    layout->addLayout(groups);
    QPushButton* calc = CalculatorButtons(this, layout, QStringLiteral("&Calculate"),
                                          "calculateButton", kHelpTopic);
    connect(calc, &QPushButton::clicked, this, &TFMuscleGainCalcForm::calculate);

    // Natural order: the gain, then each lift's weight and repetitions.
    QWidget* previous = fGain->Edit();
    for (int i = 0; i < kLiftCount; ++i) {
        setTabOrder(previous, fWeight[size_t(i)]->Edit());
        setTabOrder(fWeight[size_t(i)]->Edit(), fReps[size_t(i)]);
        previous = fReps[size_t(i)];
    }
    setTabOrder(previous, calc);
    fGain->Edit()->setFocus();
}

void TFMuscleGainCalcForm::calculate() {
    TGoalsInput in;
    // The fields are passed on as unparsed text, so parsing and range checks happen in
    // CalculateStrengthGoals, not in the edits.
    in.Gain = fGain->Edit()->text();
    for (int i = 0; i < kLiftCount; ++i) {
        in.Weight[size_t(i)] = fWeight[size_t(i)]->Edit()->text();
        in.Reps[size_t(i)] = fReps[size_t(i)]->text();
    }
    const TGoalsOutcome o = CalculateStrengthGoals(in, DefaultWeightType());
    if (o.Problem) {
        // No goals stay on show for figures that were refused.
        for (int i = 0; i < kLiftCount; ++i) {
            fGoalWeight[size_t(i)]->SetWeight(-1);
            fGoalReps[size_t(i)]->clear();
        }
        Dialogs().Warning(o.Problem->first);
        // The gain field is the default focus, and TGoalField::Gain leaves it unchanged.
        QWidget* focus = fGain->Edit();
        switch (o.Problem->second) {
        case TGoalField::Gain:
            break;
        case TGoalField::SquatWeight:
        case TGoalField::BenchWeight:
        case TGoalField::DeadliftWeight:
            // (field value − 1) / 2 maps two consecutive field values to one lift: values 1 and 2
            // give lift 0, 3 and 4 give lift 1, and 5 and 6 give lift 2. The reps case below uses
            // the same mapping.
            focus = fWeight[size_t(int(o.Problem->second) - 1) / 2]->Edit();
            break;
        case TGoalField::SquatReps:
        case TGoalField::BenchReps:
        case TGoalField::DeadliftReps:
            focus = fReps[size_t(int(o.Problem->second) - 1) / 2];
            break;
        }
        focus->setFocus();
        return;
    }
    for (int i = 0; i < kLiftCount; ++i) {
        // On success every lift's goal weight, in kilograms, and its repetitions replace whatever
        // the goal fields showed before.
        fGoalWeight[size_t(i)]->SetWeight(o.GoalKg[size_t(i)]);
        fGoalReps[size_t(i)]->setText(QString::number(o.Reps[size_t(i)]));
    }
}

// Runs the calculator modally. The result is not checked because the dialog hands nothing back.
void ShowStrengthGoalsCalculator(QWidget* parent) {
    TFMuscleGainCalcForm screen(parent);
    ExecScreen(screen);
}
