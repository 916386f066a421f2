/*
 * Implements the weight-goals dialog: goal kind, target weight and date, a read-only diet
 * description, and a chart that draws the plan as one arrow. On opening, GoalScreenStart chooses
 * the starting goal, date, target weight, arrow and whether to calculate at once. Both Calculate
 * and Adopt check the date and target weight and let the goal kind follow the target through
 * GoalForTarget. Calculate then asks MaintainPlan or ChangePlan for text and arrow; Adopt hands
 * the goal to AdoptWeightGoal and closes. drawArrow rebuilds every series and axis on each call,
 * and WeightScale gives the weight axis round limits.
 */
#include "energy/screens/WeightGoalsForm.h"

#include "base/DialogService.h"
#include "energy/CalorieStat.h"
#include "storage/DateTime.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/UnitEdits.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kMinWeightKg = 30;
constexpr double kMaxWeightKg = 600;

// 1, 2, 2.5 or 5 times a power of ten: the step of at most six ticks over span.
double niceStep(double span) {
    // Example: span 13 gives rough 2.6 and power 1; 1, 2 and 2.5 fall short, so the step is 5. The
    // span must be above zero, which WeightScale guarantees.
    const double rough = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * power >= rough)
            return m * power;
    // Reached when rough lies above 5 times power, e.g. rough 7 with power 1 gives a step of 10.
    return 10 * power;
}

qreal chartX(double day) {
    // Local midnight of the day, in epoch milliseconds, which is the x value QDateTimeAxis works
    // in.
    return static_cast<qreal>(QDateTime(DaysToDate(day), QTime(0, 0)).toMSecsSinceEpoch());
}
} // namespace

TWeightScale WeightScale(double low, double high) {
    // An empty, reversed or non-finite range falls back to 0 to 1 with two ticks and no decimals.
    if (!std::isfinite(low) || !std::isfinite(high) || high <= low)
        return {0, 1, 2, 0};
    const double step = niceStep(high - low);
    TWeightScale s;
    s.Min = std::floor(low / step) * step;
    s.Max = std::ceil(high / step) * step;
    // Example: low 68, high 81 gives step 5, Min 65, Max 85 and (85 - 65) / 5 + 1 = 5 ticks;
    // lround absorbs floating error in the division.
    s.TickCount = static_cast<int>(std::lround((s.Max - s.Min) / step)) + 1;
    s.Decimals = 0;
    // Takes the fewest decimals, up to 4, that show the step exactly: step 5 needs 0 and step 2.5
    // needs 1.
    while (s.Decimals < 4) {
        const double scaled = step * std::pow(10.0, s.Decimals);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6)
            break;
        ++s.Decimals;
    }
    return s;
}

TFWeightGoals::TFWeightGoals(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFWeightGoals"));
    setWindowTitle(QStringLiteral("Set my bodyweight goals over a period of time"));
    setProperty("helpTopic", kHelpTopic);

    fGoal = new QComboBox(this);
    fGoal->setObjectName(QStringLiteral("goalCombo"));
    // The item index is the stored goal kind.
    fGoal->addItems({QStringLiteral("Lose weight"), QStringLiteral("Maintain weight"),
                     QStringLiteral("Gain weight")});
    fTargetWeight = new TWeightEdit(this);
    fTargetWeight->setObjectName(QStringLiteral("targetWeightEdit"));
    fTargetWeight->SetMinWeight(kMinWeightKg);
    fTargetWeight->SetMaxWeight(kMaxWeightKg);
    fTargetDate = new QDateEdit(this);
    fTargetDate->setObjectName(QStringLiteral("targetDateEdit"));
    // The C locale keeps English month names whatever the system language, so the width sample
    // below fits.
    fTargetDate->setLocale(QLocale::c());
    fTargetDate->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    fTargetDate->setCalendarPopup(true);
    // Room for the longest date ("28 September 2025") and the drop-down button.
    fTargetDate->setMinimumWidth(
        fTargetDate->fontMetrics().horizontalAdvance(QStringLiteral("28 September 2025")) + 48);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("My Goal:"), fGoal);
    form->addRow(QStringLiteral("Target Weight:"), fTargetWeight);
    form->addRow(QStringLiteral("Target Date:"), fTargetDate);

    auto* descriptionBox = new QGroupBox(QStringLiteral("Diet Description"), this);
    descriptionBox->setObjectName(QStringLiteral("descriptionGroup"));
    fDescription = new QPlainTextEdit(descriptionBox);
    fDescription->setObjectName(QStringLiteral("descriptionText"));
    fDescription->setReadOnly(true);
    auto* descriptionLayout = new QVBoxLayout(descriptionBox);
    descriptionLayout->addWidget(fDescription);

    auto* chart = new QChart;
    chart->legend()->hide();
    fChartView = new QChartView(chart, this);
    fChartView->setObjectName(QStringLiteral("bodyweightChart"));
    fChartView->setRenderHint(QPainter::Antialiasing);
    fChartView->setMinimumSize(420, 260);

    QPushButton* calc =
        NamedButton(QStringLiteral("Calculate Diet Parameters"), "calculateButton", this);
    QPushButton* adopt = NamedButton(QStringLiteral("Adopt Weight Goals"), "adoptButton", this);
    QPushButton* cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    QPushButton* help = NamedButton(QStringLiteral("Help"), "helpButton", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(calc);
    buttons->addStretch(1);
    buttons->addWidget(adopt);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(descriptionBox, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(fChartView, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // The button passes true; the calculation made while opening passes false and skips the date
    // warning.
    connect(calc, &QPushButton::clicked, this, [this] { calculate(true); });
    connect(adopt, &QPushButton::clicked, this, &TFWeightGoals::onAdopt);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(fGoal, &QComboBox::currentIndexChanged, this, &TFWeightGoals::onGoalChosen);
    // Listens on the inner line edit, so the goal can follow a target weight as soon as the field
    // is left.
    connect(fTargetWeight->Edit(), &QLineEdit::editingFinished, this,
            &TFWeightGoals::onTargetWeightLeft);

    // Opening.
    fW = GetTodayWeight();
    const double today = Clock::Today();
    const TGoalScreenStart start =
        GoalScreenStart(GetCurrentWeightGoal(), fW, today, TGoalUnits::Current());
    setGoal(start.Goal);
    // Called directly because addItems already made index 0 current, and setGoal(0) would then
    // emit no signal.
    onGoalChosen();
    fTargetDate->setDate(DaysToDate(start.TargetDay));
    // -1 means GoalScreenStart has no target weight to propose.
    if (start.TargetWeight != -1)
        fTargetWeight->SetWeight(start.TargetWeight);
    // The chart gets the starting arrow even when no calculation follows.
    drawArrow(start.Arrow);
    if (start.Calculate)
        calculate(false);
}

qint32 TFWeightGoals::goal() const {
    // A combo box with no current item reports -1, which is clamped to the first goal kind.
    return std::clamp(fGoal->currentIndex(), 0, 2);
}

void TFWeightGoals::setGoal(qint32 goal) {
    fGoal->setCurrentIndex(goal);
}

double TFWeightGoals::targetDay() const {
    return DateToDays(fTargetDate->date());
}

void TFWeightGoals::onGoalChosen() {
    // Only the maintain goal disables target weight and date, since it uses neither.
    const bool change = goal() != TWeightGoalStat::kMaintain;
    fTargetWeight->setEnabled(change);
    fTargetDate->setEnabled(change);
}

// The field has already checked itself when it is left; a Return inside it leaves the text
// unchecked (still modified), and then the choice waits for the calculation.
void TFWeightGoals::onTargetWeightLeft() {
    // Leaves the goal alone for maintain, for still-modified text and for -1, the field's value
    // for no valid weight.
    if (goal() == TWeightGoalStat::kMaintain || fTargetWeight->Edit()->isModified() ||
        fTargetWeight->Weight() == -1)
        return;
    // The goal kind follows where the target weight lies against today's weight fW.
    setGoal(GoalForTarget(fTargetWeight->Weight(), fW));
}

void TFWeightGoals::calculate(bool shown) {
    const bool maintain = goal() == TWeightGoalStat::kMaintain;
    bool weightValid = false;
    if (!maintain) {
        // Check() reports a bad weight itself, so a failure here just records it.
        weightValid = fTargetWeight->Check();
        if (weightValid)
            setGoal(GoalForTarget(fTargetWeight->Weight(), fW));
    }
    // Both branches plan from the same basis and display units.
    const TGoalBasis basis = GoalBasisToday(fW);
    const TGoalUnits units = TGoalUnits::Current();
    if (maintain) {
        const TGoalPlan plan = MaintainPlan(basis, units);
        fDescription->setPlainText(plan.Description);
        drawArrow(plan.Arrow);
        return;
    }
    // The date is checked only for the button; at opening an unacceptable date gives no warning
    // before the dialog shows.
    if (shown && !TargetDayAcceptable(targetDay(), basis.Today)) {
        refuseTargetDay();
        return;
    }
    // An invalid target weight has been reported by the field itself.
    if (!weightValid)
        return;
    const TGoalPlan plan = ChangePlan(goal(), basis, fTargetWeight->Weight(), targetDay(), units);
    fDescription->setPlainText(plan.Description);
    drawArrow(plan.Arrow);
}

void TFWeightGoals::refuseTargetDay() {
    Dialogs().Warning(FutureTargetDateMessage());
    // Falls back to tomorrow and focuses the date so the user can pick again.
    fTargetDate->setDate(DaysToDate(Clock::Today() + 1));
    fTargetDate->setFocus();
}

void TFWeightGoals::onAdopt() {
    qint32 chosen = goal();
    double target = -1;
    if (chosen != TWeightGoalStat::kMaintain) {
        // The date is checked before the weight, so a bad date is reported first.
        if (!TargetDayAcceptable(targetDay(), Clock::Today())) {
            refuseTargetDay();
            return;
        }
        if (!fTargetWeight->Check())
            return;
        // For maintain, target stays -1 when it is handed to AdoptWeightGoal.
        target = fTargetWeight->Weight();
        // As when the field is left: the goal follows the target weight.
        chosen = GoalForTarget(target, fW);
        setGoal(chosen);
    }
    AdoptWeightGoal(chosen, fW, target, targetDay());
    // Closes with Accepted only after the goal has been adopted.
    accept();
}

void TFWeightGoals::drawArrow(const TGoalArrow& arrow) {
    // Kept for Arrow(), so the shown arrow can be read back.
    fArrow = arrow;
    QChart* chart = fChartView->chart();
    chart->removeAllSeries();
    // Old axes are removed as well as old series, or each redraw would stack another pair of axes.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis); // hands the axis back to us
        delete axis;
    }
    chart->setTitle(arrow.Title);

    // Axis ranges with a margin around the arrow, so that its head stays inside the plot.
    const double x0 = chartX(arrow.StartDay), x1 = chartX(arrow.EndDay);
    // At least one day in milliseconds, so a start and end on the same day still gives a non-empty
    // range, plus 10% on each side.
    const double xSpan = std::max(std::fabs(x1 - x0), 86400000.0);
    const double xMin = std::min(x0, x1) - xSpan * 0.1, xMax = std::max(x0, x1) + xSpan * 0.1;
    const double yLow = std::min(arrow.StartWeight, arrow.EndWeight);
    const double yHigh = std::max(arrow.StartWeight, arrow.EndWeight);
    // Pads by a fifth of the weight range, at least 1 unit. Example: 80 to 70 pads by 2,
    // WeightScale(68, 82) takes step 5 and the axis runs 65 to 85.
    const double yPad = std::max(1.0, (yHigh - yLow) * 0.2);
    const TWeightScale scale = WeightScale(yLow - yPad, yHigh + yPad);
    const double yMin = scale.Min, yMax = scale.Max;

    auto* shaft = new QLineSeries;
    shaft->setObjectName(QStringLiteral("arrowSeries"));
    shaft->append(x0, arrow.StartWeight);
    shaft->append(x1, arrow.EndWeight);

    // The head is drawn in plot proportions (the plot is about twice as wide as high) and mapped
    // back to the axes, so that it looks the same whatever the scale of either axis.
    const double aspect = 2.0;
    // Tip and tail in plot units: x from 0 to aspect, y from 0 to 1.
    const double ex = (x1 - xMin) / (xMax - xMin) * aspect;
    const double ey = (arrow.EndWeight - yMin) / (yMax - yMin);
    const double sx = (x0 - xMin) / (xMax - xMin) * aspect;
    const double sy = (arrow.StartWeight - yMin) / (yMax - yMin);
    double dx = ex - sx, dy = ey - sy;
    const double len = std::hypot(dx, dy);
    // A zero-length arrow gets a direction pointing right, so the head still has a shape.
    dx = len > 0 ? dx / len : 1;
    dy = len > 0 ? dy / len : 0;
    const double headLen = 0.08, spread = 0.45; // radians
    auto headPoint = [&](double angle) {
        const double c = std::cos(angle), s = std::sin(angle);
        // Rotates the unit direction by the angle and steps back headLen from the tip, giving one
        // wing point.
        const double hx = ex - headLen * (dx * c - dy * s);
        const double hy = ey - headLen * (dx * s + dy * c);
        // Maps the wing point from plot units back to the axis values.
        return QPointF(xMin + hx / aspect * (xMax - xMin), yMin + hy * (yMax - yMin));
    };
    auto* head = new QLineSeries;
    head->setObjectName(QStringLiteral("arrowHeadSeries"));
    head->append(headPoint(spread));
    // Wing, tip, wing: one series draws the V of the head.
    head->append(x1, arrow.EndWeight);
    head->append(headPoint(-spread));

    chart->addSeries(shaft);
    chart->addSeries(head);
    const QPen pen(QColor(0x1f, 0x5f, 0xbf), 2.5);
    shaft->setPen(pen);
    head->setPen(pen);

    auto* axisX = new QDateTimeAxis;
    axisX->setObjectName(QStringLiteral("dateAxis"));
    axisX->setFormat(QStringLiteral("d MMM yyyy"));
    axisX->setTickCount(4);
    axisX->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(xMin)),
                    QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(xMax)));
    auto* axisY = new QValueAxis;
    axisY->setObjectName(QStringLiteral("weightAxis"));
    axisY->setTitleText(TGoalUnits::Current().UnitWord);
    axisY->setRange(yMin, yMax);
    axisY->setTickCount(scale.TickCount);
    // E.g. Decimals 1 gives "%.1f", matching the step WeightScale chose.
    axisY->setLabelFormat(QStringLiteral("%.") + QString::number(scale.Decimals) +
                          QLatin1Char('f'));
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    // Axes must be added to the chart before series can be attached to them.
    for (QLineSeries* s : {shaft, head}) {
        s->attachAxis(axisX);
        s->attachAxis(axisY);
    }
}
