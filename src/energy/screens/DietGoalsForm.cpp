/*
 * Builds the dialog for three optional nutrient goals, in kPrefixes order (protein, fats, carbs),
 * plus one common deviation allowance. The constructor creates each row's switch, qualifier,
 * quantity and measurement controls. It then fills them from the latest stored goals, converted
 * for the configured metric and energy systems. Input reads the controls back as raw indexes and
 * texts. onAdopt validates that input: on a problem it warns and focuses the field concerned,
 * otherwise it adopts the resulting constraints and accepts. enableRow keeps a row's value
 * controls enabled only while its switch is at index 1.
 */
#include "energy/screens/DietGoalsForm.h"

#include "base/DialogService.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kPrefixes[] = {"protein", "fats", "carbs"};

// n must be 0 to 2. The result joins the prefix and the suffix, for example "proteinSwitch" or
// "carbsQuantity".
QString controlName(int n, const char* what) {
    return QLatin1String(kPrefixes[n]) + QLatin1String(what);
}

} // namespace

TFDietGoals::TFDietGoals(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFDietGoals"));
    setWindowTitle(QStringLiteral("Define my current dietary composition goals"));
    setProperty("helpTopic", kHelpTopic);
    // Both systems are read once here to build the measurement lists and the displayed values.
    // onAdopt reads them again when it validates.
    const TMetricSystem metric = Configurator().MetricSystem();
    const TEnergySystem energy = Configurator().EnergySystem();

    auto* group = new QGroupBox(QStringLiteral("    Dietary Goals   "), this);
    group->setObjectName(QStringLiteral("dietaryGoalsGroup"));
    auto* grid = new QGridLayout(group);
    const QStringList heads = {QStringLiteral("Nutrient/Goal"), QStringLiteral("Qualifier"),
                               QStringLiteral("Quantity"), QStringLiteral("Measurement")};
    for (int c = 0; c < heads.size(); ++c)
        grid->addWidget(new QLabel(heads[c], group), 0, c);
    // Row n goes on grid row n + 1, because grid row 0 holds the headings.
    for (int n = 0; n < 3; ++n) {
        Row& r = fRows[n];
        r.Switch = new QComboBox(group);
        r.Switch->setObjectName(controlName(n, "Switch"));
        r.Switch->addItems(DietGoalSwitchItems(n));
        r.Qualifier = new QComboBox(group);
        r.Qualifier->setObjectName(controlName(n, "Qualifier"));
        r.Qualifier->addItems(DietGoalQualifierItems());
        r.Quantity = new QLineEdit(group);
        r.Quantity->setObjectName(controlName(n, "Quantity"));
        r.Measurement = new QComboBox(group);
        r.Measurement->setObjectName(controlName(n, "Measurement"));
        r.Measurement->addItems(DietGoalMeasurementItems(metric, energy));
        grid->addWidget(r.Switch, n + 1, 0);
        grid->addWidget(r.Qualifier, n + 1, 1);
        grid->addWidget(r.Quantity, n + 1, 2);
        grid->addWidget(r.Measurement, n + 1, 3);
        // This connection exists before the stored values are loaded below, so a switch change
        // there also runs enableRow. The explicit enableRow call afterwards covers a switch whose
        // index does not change, since then no signal is sent.
        connect(r.Switch, &QComboBox::currentIndexChanged, this, [this, n] { enableRow(n); });
    }

    auto* question1 = new QLabel(
        QStringLiteral("How much deviation from your plan do you want Halvora to allow before "
                       "showing you"),
        this);
    auto* question2 = new QLabel(QStringLiteral("(failure) mark on a given nutrition goal?"), this);
    fAllowance = new QLineEdit(this);
    fAllowance->setObjectName(QStringLiteral("allowanceEdit"));
    auto* allowanceRow = new QHBoxLayout;
    allowanceRow->addWidget(
        new QLabel(QStringLiteral("Standard Goal Deviation Allowance(0-10%):"), this));
    allowanceRow->addWidget(fAllowance);
    allowanceRow->addWidget(new QLabel(QStringLiteral("%"), this));
    allowanceRow->addStretch(1);

    QPushButton* adopt = NamedButton(QStringLiteral("Adopt Dietary Goals"), "adoptButton", this);
    QPushButton* cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    QPushButton* help = NamedButton(QStringLiteral("Help"), "helpButton", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(adopt);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(question1);
    layout->addWidget(question2);
    layout->addLayout(allowanceRow);
    layout->addLayout(buttons);

    adopt->setDefault(true); // Enter adopts, as the screen's main action
    connect(adopt, &QPushButton::clicked, this, &TFDietGoals::onAdopt);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });

    const TDietGoalInput shown = DietGoalsForDisplay(GetLatestDietGoals(), metric, energy);
    for (int n = 0; n < 3; ++n) {
        const TDietGoalRow& s = shown.Rows[n];
        Row& r = fRows[n];
        // Index 1 means the goal is on and 0 means off; Input and enableRow read the same
        // convention.
        r.Switch->setCurrentIndex(s.On ? 1 : 0);
        r.Qualifier->setCurrentIndex(s.Qualifier);
        r.Quantity->setText(s.QuantityText);
        r.Measurement->setCurrentIndex(s.Measurement);
        enableRow(n);
    }
    fAllowance->setText(shown.AllowanceText);
}

TDietGoalInput TFDietGoals::Input() const {
    // Texts are passed through unparsed; conversion and range checks are left to ValidateDietGoals
    // in onAdopt.
    TDietGoalInput in;
    for (int n = 0; n < 3; ++n) {
        const Row& r = fRows[n];
        in.Rows[n].On = r.Switch->currentIndex() == 1;
        in.Rows[n].Qualifier = r.Qualifier->currentIndex();
        in.Rows[n].QuantityText = r.Quantity->text();
        in.Rows[n].Measurement = r.Measurement->currentIndex();
    }
    in.AllowanceText = fAllowance->text();
    return in;
}

void TFDietGoals::enableRow(int n) {
    const Row& r = fRows[n];
    const bool on = r.Switch->currentIndex() == 1;
    r.Qualifier->setEnabled(on);
    r.Quantity->setEnabled(on);
    r.Measurement->setEnabled(on);
}

void TFDietGoals::onAdopt() {
    // This vector is handed to ValidateDietGoals and adopted only when no problem comes back.
    std::vector<TDietConstraint> constraints;
    const std::optional<TDietGoalProblem> problem = ValidateDietGoals(
        Input(), Configurator().MetricSystem(), Configurator().EnergySystem(), constraints);
    if (problem) {
        Dialogs().Warning(problem->Message);
        // A Row of 0 to 2 points at that row's quantity edit; a negative Row means the problem
        // concerns the allowance.
        if (problem->Row >= 0)
            fRows[problem->Row].Quantity->setFocus();
        else
            fAllowance->setFocus();
        return;
    }
    AdoptDietGoals(constraints);
    accept();
}
