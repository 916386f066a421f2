/*
 * Builds the food log's three side panels as group boxes of labels and fills them from a
 * TFoodLogPanels value. The constructor creates every label once, gives each value label an object
 * name and places it in a grid. Later calls only change texts, colours, pixmaps and visibility.
 * Recompute gets the values from a document through ComputeFoodLogPanels and hands them to Show.
 * Show keeps a copy that Shown returns, and it writes through the label pointers the constructor
 * set, so it can only run on a constructed view.
 */
#include "nutrition/screens/FoodLogPanelsView.h"

#include "energy/screens/DashboardPanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
// Each goal and target mark label gets a fixed box of this many pixels on both sides, so the marks
// take the same space whatever pixmap they show.
constexpr int kMarkSize = 16;

// Caption labels hold fixed text and get no object name, unlike the labels made by value.
QLabel* caption(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}
} // namespace

TFoodLogPanelsView::TFoodLogPanelsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("foodLogPanels"));

    fBalanceBox = new QGroupBox(QStringLiteral("Calorie Balance"), this);
    fBalanceBox->setObjectName(QStringLiteral("balancePanel"));
    auto* bg = new QGridLayout(fBalanceBox);
    fDate = value("panelDate", fBalanceBox);
    fEaten = value("panelEaten", fBalanceBox);
    fBurned = value("panelBurned", fBalanceBox);
    fBalance = value("panelBalance", fBalanceBox);
    bg->addWidget(fDate, 0, 0, 1, 2);
    bg->addWidget(caption(QStringLiteral("Calories Eaten:"), fBalanceBox), 1, 0);
    bg->addWidget(fEaten, 1, 1);
    bg->addWidget(caption(QStringLiteral("Calories Burned:"), fBalanceBox), 2, 0);
    bg->addWidget(fBurned, 2, 1);
    bg->addWidget(caption(QStringLiteral("Net Balance:"), fBalanceBox), 3, 0);
    bg->addWidget(fBalance, 3, 1);

    fCompositionBox = new QGroupBox(QStringLiteral("Composition"), this);
    fCompositionBox->setObjectName(QStringLiteral("compositionPanel"));
    auto* cg = new QGridLayout(fCompositionBox);
    // Object names come from the lowercased nutrient name: "Protein" gives "panelGrams_protein",
    // "panelShare_protein" and "panelPerWeight_protein". Row i holds the caption in column 0 and
    // the three values in columns 1 to 3.
    static const char* const names[3] = {"Protein", "Fats", "Carbs"};
    for (int i = 0; i < 3; ++i) {
        const QByteArray n = QByteArray(names[i]).toLower();
        cg->addWidget(caption(QLatin1String(names[i]) + QLatin1Char(':'), fCompositionBox), i, 0);
        fGrams[i] = value(("panelGrams_" + n).constData(), fCompositionBox);
        fShares[i] = value(("panelShare_" + n).constData(), fCompositionBox);
        fPerWeight[i] = value(("panelPerWeight_" + n).constData(), fCompositionBox);
        cg->addWidget(fGrams[i], i, 1);
        cg->addWidget(fShares[i], i, 2);
        cg->addWidget(fPerWeight[i], i, 3);
    }
    // Fiber takes row 3 below the three nutrients and shows grams only.
    cg->addWidget(caption(QStringLiteral("Fiber:"), fCompositionBox), 3, 0);
    fFiber = value("panelFiber", fCompositionBox);
    cg->addWidget(fFiber, 3, 1);

    auto* plan = new QGroupBox(QStringLiteral("Nutrition Plan"), this);
    plan->setObjectName(QStringLiteral("planPanel"));
    auto* pg = new QGridLayout(plan);
    fWeightGoal = value("panelWeightGoal", plan);
    pg->addWidget(fWeightGoal, 0, 0, 1, 2);
    for (int i = 0; i < 3; ++i) {
        // Goal labels are numbered from 1, so i = 0 gives "panelGoalMark1" and "panelGoal1". They
        // fill rows 1 to 3, under the weight goal that spans row 0.
        fGoalMarks[i] = value(("panelGoalMark" + QByteArray::number(i + 1)).constData(), plan);
        fGoalMarks[i]->setFixedSize(kMarkSize, kMarkSize);
        fGoalTexts[i] = value(("panelGoal" + QByteArray::number(i + 1)).constData(), plan);
        fGoalTexts[i]->setWordWrap(true);
        pg->addWidget(fGoalMarks[i], i + 1, 0);
        pg->addWidget(fGoalTexts[i], i + 1, 1);
    }
    fTargetCaption = value("panelTargetCaption", plan);
    fTargetCaption->setWordWrap(true);
    fTargetText = value("panelTarget", plan);
    fTargetMark = value("panelTargetMark", plan);
    fTargetMark->setFixedSize(kMarkSize, kMarkSize);
    fTargetAdvice = value("panelTargetAdvice", plan);
    fTargetAdvice->setWordWrap(true);
    // The target block takes rows 4 to 6. The caption spans both columns, and the text and advice
    // sit in column 1, which stretches so the wrapped texts get the width left beside the marks.
    pg->addWidget(fTargetCaption, 4, 0, 1, 2);
    pg->addWidget(fTargetText, 5, 1);
    pg->addWidget(fTargetMark, 6, 0);
    pg->addWidget(fTargetAdvice, 6, 1);
    pg->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fBalanceBox);
    layout->addWidget(fCompositionBox);
    layout->addWidget(plan);
    layout->addStretch();
    // The fixed width keeps the panel from growing with long texts, and the word-wrapped labels
    // break their lines within it.
    setFixedWidth(280);
}

// The object name lets the label be looked up by name.
QLabel* TFoodLogPanelsView::value(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

void TFoodLogPanelsView::Recompute(const TDaysMeals& document) {
    Show(ComputeFoodLogPanels(document));
}

void TFoodLogPanelsView::Show(const TFoodLogPanels& p) {
    fShown = p;
    // The unit setting is read on every Show, so a unit change reaches the title at the next Show.
    // Until then the title stays as the constructor set it.
    const bool kj = TPlanUnits::Current().kj;
    fBalanceBox->setTitle(kj ? QStringLiteral("Energy Balance") : QStringLiteral("Calorie Balance"));
    fCompositionBox->setTitle(p.CompositionTitle);
    fDate->setText(p.DateLabel);
    fEaten->setText(p.Eaten);
    fBurned->setText(p.Burned);
    fBalance->setText(p.Balance);
    // The colour string goes straight into a style sheet, so it must be a form that Qt style
    // sheets accept.
    fBalance->setStyleSheet(QStringLiteral("color: ") + p.BalanceColour);
    // The same index walks the three nutrient rows and the three goals. Each goal's Visible flag
    // hides its text and its mark together.
    for (size_t i = 0; i < 3; ++i) {
        fGrams[i]->setText(p.Nutrients[i].Grams);
        fShares[i]->setText(p.Nutrients[i].Share);
        fPerWeight[i]->setText(p.Nutrients[i].PerWeight);
        fGoalTexts[i]->setText(p.Goals[i].Text);
        fGoalTexts[i]->setVisible(p.Goals[i].Visible);
        fGoalMarks[i]->setPixmap(GoalMarkPixmap(p.Goals[i].Mark));
        // Besides the pixmap, the mark's name is stored as a property, so the shown mark can be
        // read back without comparing pixmaps.
        fGoalMarks[i]->setProperty("mark", GoalMarkName(p.Goals[i].Mark));
        fGoalMarks[i]->setVisible(p.Goals[i].Visible);
    }
    fFiber->setText(p.FiberGrams);
    fWeightGoal->setText(p.WeightGoalText);
    for (QLabel* l : {fTargetCaption, fTargetText, fTargetAdvice, fTargetMark})
        l->setVisible(p.Target.Visible);
    fTargetCaption->setText(p.Target.Caption);
    fTargetText->setText(p.Target.Text);
    fTargetText->setStyleSheet(QStringLiteral("color: ") + p.Target.Colour);
    fTargetAdvice->setText(p.Target.Advice);
    fTargetMark->setPixmap(GoalMarkPixmap(p.Target.Mark));
    fTargetMark->setProperty("mark", GoalMarkName(p.Target.Mark));
}
