/*
 * Builds the day dashboard: the user's name and five group boxes for energy balance, nutrient
 * composition, nutrition plan, weight profile and activity zone. Show copies a finished
 * TDayDashboard into the labels and sets their visibility; ShowDay builds that value with
 * CalendarChange first. Each warning text is shown at most once in the panel's lifetime, because
 * fWarned remembers it. When the dashboard asks for a weigh-in and the user agrees,
 * WeighInRequested is emitted. GoalMarkPixmap and the two private widgets draw the goal marks and
 * the zone scale with its movable pointer.
 */
#include "energy/screens/DashboardPanel.h"

#include "base/DialogService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
// The side of a goal mark; it sizes both the pixmap and the fixed-size labels that show it.
constexpr int kMarkSize = 16;
} // namespace

// Draws a green check, a red cross, or a grey circle with "?". Any other mark, such as Hidden,
// leaves the pixmap transparent.
QPixmap GoalMarkPixmap(TGoalMark mark) {
    QPixmap pm(kMarkSize, kMarkSize);
    // The pixmap's contents start undefined, so it is filled transparent before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (mark) {
    case TGoalMark::Positive:
        p.setPen(QPen(QColor(0x10, 0x90, 0x20), 2.5));
        p.drawLine(3, 8, 7, 12);
        p.drawLine(7, 12, 13, 3);
        break;
    case TGoalMark::Negative:
        p.setPen(QPen(QColor(0xd0, 0x10, 0x10), 2.5));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
        break;
    case TGoalMark::NotAvailable:
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.5));
        p.drawEllipse(2, 2, 12, 12);
        p.drawText(QRect(2, 2, 12, 12), Qt::AlignCenter, QStringLiteral("?"));
        break;
    default:
        break;
    }
    return pm;
}

namespace {

// The zone scale: the two captions over a bar, and the pointer that the panel places.
class ZoneScale : public QWidget {
public:
    explicit ZoneScale(QWidget* parent) : QWidget(parent) {
        // The width is the bar plus the left margin on both sides. A height of 40 fits the
        // captions (y 0 to 18), the bar (y 22 to 30) and the pointer placed at y 30 beneath the
        // bar.
        setFixedSize(TDayDashboard::kZoneScaleLeft * 2 + TDayDashboard::kZoneScaleWidth, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int left = TDayDashboard::kZoneScaleLeft, width = TDayDashboard::kZoneScaleWidth;
        // The gradient runs along the bar from orange-red on the inactive side through yellow to
        // green on the active side.
        QLinearGradient g(left, 0, left + width, 0);
        g.setColorAt(0, QColor(0xe0, 0x60, 0x40));
        g.setColorAt(0.5, QColor(0xf0, 0xd0, 0x40));
        g.setColorAt(1, QColor(0x40, 0xb0, 0x40));
        p.fillRect(QRect(left, 22, width, 8), g);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(0, 0, width / 2 + left, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Inactive Zone"));
        // The right caption's box starts at the bar's midpoint and is right-aligned, mirroring the
        // left caption.
        p.drawText(QRect(left + width / 2, 0, width / 2 + left, 18),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Active Zone"));
    }
};

// A small triangle pointing at its x position.
class ZonePointer : public QWidget {
public:
    explicit ZonePointer(QWidget* parent) : QWidget(parent) { setFixedSize(11, 10); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x20, 0x20));
        // The apex sits at x 5.5, the middle of the 11-pixel width, so Show centres the pointer by
        // subtracting half its width.
        const QPointF tri[3] = {{0, 10}, {11, 10}, {5.5, 0}};
        p.drawPolygon(tri, 3);
    }
};

QLabel* caption(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}
} // namespace

QLabel* TDashboardPanel::value(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Values can be selected with the mouse for copying.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

void TDashboardPanel::setMark(QLabel* label, TGoalMark mark) {
    // The mark's name is also stored as the "mark" property. Hidden hides the label entirely.
    label->setProperty("mark", GoalMarkName(mark));
    label->setPixmap(GoalMarkPixmap(mark));
    label->setVisible(mark != TGoalMark::Hidden);
}

TDashboardPanel::TDashboardPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardPanel"));
    fUser = value("userNameLabel", this);
    QFont bold = fUser->font();
    bold.setBold(true);
    fUser->setFont(bold);

    // Balance, laid out as the two sums it stands for.
    fBalance = new QGroupBox(this);
    fBalance->setObjectName(QStringLiteral("balanceGroup"));
    auto* bg = new QGridLayout(fBalance);
    fBalanceDay = value("balanceDayLabel", fBalance);
    bg->addWidget(fBalanceDay, 0, 0, 1, 4);
    // names and units are indexed by the row constant r, while order and signs are indexed by the
    // display position i.
    static const char* const names[TDayDashboard::kRowCount] = {
        "eatenValue",    "tefValue",  "rmrValue",    "palValue",
        "exerciseValue", "tdeeValue", "balanceValue"};
    static const char* const units[TDayDashboard::kRowCount] = {
        "eatenUnit", "tefUnit", "rmrUnit", "palUnit", "exerciseUnit", "tdeeUnit", "balanceUnit"};
    const int order[TDayDashboard::kRowCount] = {TDayDashboard::kExercise, TDayDashboard::kPAL,
                                                 TDayDashboard::kRMR,      TDayDashboard::kTEF,
                                                 TDayDashboard::kTDEE,     TDayDashboard::kEaten,
                                                 TDayDashboard::kBalance};
    // For example, i = 1 is order[1] = kPAL, shown at grid row 2 after "+". i = 4 is kTDEE, shown
    // after "=".
    const char* const signs[TDayDashboard::kRowCount] = {"", "+", "+", "+", "=", "", "="};
    for (int i = 0; i < TDayDashboard::kRowCount; ++i) {
        const int r = order[i];
        fCaptions[r] = caption(QString(), fBalance);
        fValues[r] = value(names[r], fBalance);
        fValues[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fUnits[r] = value(units[r], fBalance);
        // Eaten, then the subtracted expenditure on its own line, then the balance.
        const int row = i < 6 ? i + 1 : 8;
        bg->addWidget(new QLabel(QLatin1String(signs[i]), fBalance), row, 0);
        bg->addWidget(fCaptions[r], row, 1);
        bg->addWidget(fValues[r], row, 2);
        bg->addWidget(fUnits[r], row, 3);
    }
    auto* minus = new QLabel(QStringLiteral("- Total Daily Expenditure"), fBalance);
    minus->setObjectName(QStringLiteral("balanceMinusLabel"));
    bg->addWidget(minus, 7, 1, 1, 3);
    bg->setColumnStretch(1, 1);

    fComposition = new QGroupBox(this);
    fComposition->setObjectName(QStringLiteral("compositionGroup"));
    auto* cg = new QGridLayout(fComposition);
    fCompositionDay = value("compositionDayLabel", fComposition);
    cg->addWidget(fCompositionDay, 0, 0, 1, 4);
    const char* heads[3] = {"Eaten", "Share", "Per Bodyweight"};
    for (int k = 0; k < 3; ++k)
        cg->addWidget(caption(QLatin1String(heads[k]), fComposition), 1, k + 1);
    const char* nutrients[4] = {"protein", "fats", "carbs", "fiber"};
    const char* nutrientCaptions[4] = {"Protein", "Fats", "Carbs", "Fiber"};
    for (int i = 0; i < 4; ++i) {
        cg->addWidget(caption(QLatin1String(nutrientCaptions[i]), fComposition), i + 2, 0);
        const char* kinds[3] = {"Grams", "Percent", "PerWeight"};
        for (int k = 0; k < 3; ++k) {
            // This gives object names such as "proteinGrams", "fatsPercent" and "fiberPerWeight",
            // one per cell.
            const QByteArray name = QByteArray(nutrients[i]) + kinds[k];
            fCells[i][k] = value(name.constData(), fComposition);
            cg->addWidget(fCells[i][k], i + 2, k + 1);
        }
    }
    cg->setColumnStretch(3, 1);
    // The stretch on the empty row 6 keeps the table at the top of the box.
    cg->setRowStretch(6, 1);

    auto* plan = new QGroupBox(QStringLiteral("Nutrition Plan"), this);
    plan->setObjectName(QStringLiteral("planGroup"));
    auto* pg = new QGridLayout(plan);
    fPlanHeading = value("planHeadingLabel", plan);
    pg->addWidget(fPlanHeading, 0, 0, 1, 2);
    for (int i = 0; i < 3; ++i) {
        // The names run from goalMark1/goalText1 to goalMark3/goalText3.
        fGoalMarks[i] = value(QByteArray("goalMark" + QByteArray::number(i + 1)).constData(), plan);
        fGoalMarks[i]->setFixedSize(kMarkSize, kMarkSize);
        fGoalTexts[i] = value(QByteArray("goalText" + QByteArray::number(i + 1)).constData(), plan);
        pg->addWidget(fGoalMarks[i], i + 1, 0);
        pg->addWidget(fGoalTexts[i], i + 1, 1);
    }
    fTargetCaption = value("targetCaption", plan);
    fTargetValue = value("targetValue", plan);
    QFont big = fTargetValue->font();
    big.setBold(true);
    // The target value is drawn bold at 1.3 times the base point size.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    fTargetValue->setFont(big);
    fTargetAdvice = value("targetAdvice", plan);
    fTargetAdvice->setWordWrap(true);
    fTargetMark = value("targetMark", plan);
    fTargetMark->setFixedSize(kMarkSize, kMarkSize);
    pg->addWidget(fTargetCaption, 4, 1);
    pg->addWidget(fTargetMark, 5, 0);
    pg->addWidget(fTargetValue, 5, 1);
    pg->addWidget(fTargetAdvice, 6, 1);
    pg->setColumnStretch(1, 1);
    pg->setRowStretch(7, 1);

    auto* weight = new QGroupBox(QStringLiteral("Weight Profile"), this);
    weight->setObjectName(QStringLiteral("weightGroup"));
    auto* wg = new QGridLayout(weight);
    fWeightDay = value("weightDayLabel", weight);
    wg->addWidget(fWeightDay, 0, 0, 1, 2);
    const auto weightRow = [weight, wg](int row, const char* text, QLabel* v) {
        wg->addWidget(caption(QLatin1String(text), weight), row, 0);
        wg->addWidget(v, row, 1);
    };
    fLastWeighIn = value("lastWeighInValue", weight);
    fProjected = value("projectedWeightValue", weight);
    fTargetWeight = value("targetWeightValue", weight);
    fTargetDate = value("targetDateValue", weight);
    fRemaining = value("remainingValue", weight);
    weightRow(1, "Last Weigh In", fLastWeighIn);
    weightRow(2, "Projected Weight", fProjected);
    weightRow(3, "Target Weight", fTargetWeight);
    weightRow(4, "Target Date", fTargetDate);
    weightRow(5, "Remaining Days", fRemaining);
    wg->setColumnStretch(1, 1);
    wg->setRowStretch(6, 1);

    auto* activity = new QGroupBox(QStringLiteral("Activity Profile"), this);
    activity->setObjectName(QStringLiteral("activityGroup"));
    auto* ag = new QVBoxLayout(activity);
    fActivityDay = value("activityDayLabel", activity);
    fZone = value("zoneText", activity);
    fZone->setFont(bold);
    fHint1 = value("zoneHint1", activity);
    fHint2 = value("zoneHint2", activity);
    fScale = new ZoneScale(activity);
    fScale->setObjectName(QStringLiteral("zoneScale"));
    // As a child of the scale, the pointer is positioned in the scale's coordinates, and Show
    // moves it there.
    fPointer = new ZonePointer(fScale);
    fPointer->setObjectName(QStringLiteral("zonePointer"));
    ag->addWidget(fActivityDay);
    ag->addWidget(fZone);
    ag->addWidget(fHint1);
    ag->addWidget(fHint2);
    ag->addWidget(fScale);
    ag->addStretch(1);

    auto* grid = new QGridLayout(this);
    grid->addWidget(fUser, 0, 0, 1, 2);
    grid->addWidget(fBalance, 1, 0);
    grid->addWidget(fComposition, 1, 1);
    grid->addWidget(plan, 2, 0);
    grid->addWidget(weight, 2, 1);
    grid->addWidget(activity, 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void TDashboardPanel::ShowDay(double day) {
    Show(CalendarChange(day));
}

void TDashboardPanel::Show(const TDayDashboard& dash) {
    fUser->setText(dash.UserName);
    fBalance->setTitle(dash.BalanceTitle);
    fBalanceDay->setText(dash.DayCaption);
    for (int r = 0; r < TDayDashboard::kRowCount; ++r) {
        fCaptions[r]->setText(dash.Rows[r].Caption);
        fValues[r]->setText(dash.Rows[r].Value);
        // Every row gets the same unit caption, but its visibility is decided per row.
        fUnits[r]->setText(dash.UnitCaption);
        fUnits[r]->setVisible(dash.Rows[r].ShowUnit);
    }
    // The balance unit needs both the dashboard flag and its row flag; this overrides the loop's
    // setting for that row.
    fUnits[TDayDashboard::kBalance]->setVisible(dash.BalanceUnitVisible &&
                                                dash.Rows[TDayDashboard::kBalance].ShowUnit);
    fComposition->setTitle(dash.CompositionTitle);
    fCompositionDay->setText(dash.DayCaption);
    for (int i = 0; i < 4; ++i) {
        fCells[i][0]->setText(dash.Composition[i].Grams);
        fCells[i][1]->setText(dash.Composition[i].Percent);
        fCells[i][2]->setText(dash.Composition[i].PerWeight);
    }
    fPlanHeading->setText(dash.PlanHeading);
    for (int i = 0; i < 3; ++i) {
        fGoalTexts[i]->setText(dash.Goals[i].Text);
        fGoalTexts[i]->setVisible(dash.Goals[i].Visible);
        // A goal that is not visible gets Hidden, so its mark is hidden along with its text.
        setMark(fGoalMarks[i], dash.Goals[i].Visible ? dash.Goals[i].Mark : TGoalMark::Hidden);
    }
    for (QLabel* l : {fTargetCaption, fTargetValue, fTargetAdvice})
        l->setVisible(dash.TargetVisible);
    fTargetCaption->setText(dash.TargetCaption);
    fTargetValue->setText(dash.TargetText);
    // The colour is applied through a style sheet built from TargetColour.
    fTargetValue->setStyleSheet(QStringLiteral("color: %1").arg(dash.TargetColour));
    fTargetAdvice->setText(dash.TargetAdvice);
    setMark(fTargetMark, dash.TargetVisible ? dash.TargetMark : TGoalMark::Hidden);

    fWeightDay->setText(dash.ShortDayCaption);
    fLastWeighIn->setText(dash.LastWeighIn);
    fProjected->setText(dash.ProjectedWeight);
    fTargetWeight->setText(dash.TargetWeight);
    fTargetDate->setText(dash.TargetDate);
    fRemaining->setText(dash.Remaining);

    fActivityDay->setText(dash.ShortDayCaption);
    fZone->setText(dash.ZoneText);
    fHint1->setText(dash.ZoneHint1);
    fHint2->setText(dash.ZoneHint2);
    fHint1->setVisible(dash.ZoneHintsVisible);
    fHint2->setVisible(dash.ZoneHintsVisible);
    fScale->setVisible(dash.PointerVisible);
    // Centres the pointer on PointerX, just below the bar. For example, PointerX 100 with width 11
    // gives x = 100 - 5 = 95.
    fPointer->move(dash.PointerX - fPointer->width() / 2, 30);
    fPointer->setVisible(dash.PointerVisible);

    // fWarned lasts across calls, so a warning already shown for any earlier day is skipped.
    for (const QString& w : dash.Warnings) {
        if (fWarned.contains(w))
            continue;
        fWarned.insert(w);
        Dialogs().Warning(w);
    }
    // The question is asked on every Show that has AskWeighIn set; fWarned does not limit it.
    if (dash.AskWeighIn && Dialogs().Question(WeighInQuestion()))
        Q_EMIT WeighInRequested();
}
