/*
 * Builds the dialog that sizes one serving on a TServingEdit, either to log a food into a meal or
 * to edit an ingredient, and keeps its widgets in step with that edit object. Every user change
 * goes to fEdit first (TypeQuantity, ChooseUnit, LogByTarget, ChooseMeal, SetMealTime, AddMeal),
 * and the form then re-reads its texts through refreshFigures or refreshMeals. fFilling marks
 * widget updates made by the code so that their change signals are ignored. fChecking stops the
 * event filter from re-entering while a commit moves focus. The quantity and target fields are
 * committed on Enter, on losing focus and again in accept, and the dialog closes only once
 * fEdit.Accept returns an item.
 */
#include "nutrition/screens/LogFoodForm.h"

#include "nutrition/screens/EnergyPie.h"
#include "nutrition/screens/MenuDialogForms.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"
#include "widgets/UnitEdits.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// kTargets, kTargetNames and kTargetLabels are parallel tables: index i in each describes the same
// field, and fTargets[i] is built from all three. Their order must match, and every loop here
// counts to 4.
constexpr TServingTarget kTargets[] = {TServingTarget::Protein, TServingTarget::Fat,
                                       TServingTarget::Carbs, TServingTarget::Calories};
const char* const kTargetNames[] = {"proteinEdit", "fatEdit", "carbEdit", "caloriesEdit"};
const char* const kTargetLabels[] = {"&Protein(g)", "F&at(g)", "Ca&rb(g)", "Ca&lories"};
} // namespace

TFLogFood::TFLogFood(TServingEdit& edit, QWidget* parent) : QDialog(parent), fEdit(edit) {
    // Only log mode creates the meal widgets; in ingredient mode fMeal and fMealTime stay nullptr,
    // so later code tests logging or fMeal before using them.
    const bool logging = edit.Mode() == TServingMode::Log;
    setObjectName(QStringLiteral("TFLogFood"));
    setWindowTitle(edit.Title());
    setProperty("helpTopic", logging ? kLogHelpTopic : kIngredientHelpTopic);

    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(logging ? QStringLiteral("Log foods, change serving sizes, "
                                                        "customize meals...")
                                       : QStringLiteral("Ingredients editor..."),
                               this);
    caption->setObjectName(QStringLiteral("captionLabel"));
    layout->addWidget(caption);

    if (logging) {
        auto* meals = new QGroupBox(QStringLiteral("Log to which meal?"), this);
        meals->setObjectName(QStringLiteral("mealGroup"));
        fMeal = new QComboBox(meals);
        fMeal->setObjectName(QStringLiteral("mealCombo"));
        fMeal->setMinimumContentsLength(16);
        fMealTime = new TTimeOfDay(meals);
        fMealTime->setObjectName(QStringLiteral("mealTimeEdit"));
        QPushButton* newMeal = NamedButton(QStringLiteral("&New Meal..."), "newMealButton", meals);
        auto* mealLabel = new QLabel(QStringLiteral("&Meal:"), meals);
        mealLabel->setBuddy(fMeal);
        auto* timeLabel = new QLabel(QStringLiteral("Meal &time:"), meals);
        timeLabel->setBuddy(fMealTime);
        auto* row = new QHBoxLayout(meals);
        row->addWidget(mealLabel);
        row->addWidget(fMeal, 1);
        row->addWidget(timeLabel);
        row->addWidget(fMealTime);
        row->addWidget(newMeal);
        layout->addWidget(meals);
        // The combo is still empty here; refreshMeals fills it later under fFilling, so
        // onMealChosen ignores the index changes that filling causes.
        connect(fMeal, &QComboBox::currentIndexChanged, this, &TFLogFood::onMealChosen);
        connect(fMealTime, &QTimeEdit::editingFinished, this, &TFLogFood::onMealTime);
        connect(newMeal, &QPushButton::clicked, this, &TFLogFood::onNewMeal);
    }

    auto* serving = new QGroupBox(
        logging ? QStringLiteral("Serving size") : QStringLiteral("Ingredient serving size"), this);
    serving->setObjectName(QStringLiteral("servingGroup"));
    fQuantity = new QLineEdit(serving);
    fQuantity->setObjectName(QStringLiteral("quantityEdit"));
    fUnit = new QComboBox(serving);
    fUnit->setObjectName(QStringLiteral("unitCombo"));
    fUnit->setMinimumContentsLength(18);
    fUnit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fGrams = new QLabel(serving);
    fGrams->setObjectName(QStringLiteral("gramsLabel"));
    fGramsCaption = new QLabel(QStringLiteral("grams"), serving);
    auto* quantityLabel = new QLabel(QStringLiteral("&Quantity:"), serving);
    quantityLabel->setBuddy(fQuantity);
    auto* quantityRow = new QHBoxLayout;
    quantityRow->addWidget(quantityLabel);
    quantityRow->addWidget(fQuantity);
    quantityRow->addWidget(fUnit, 1);
    quantityRow->addWidget(fGrams);
    quantityRow->addWidget(fGramsCaption);

    auto* figures = new QFormLayout;
    for (int i = 0; i < 4; ++i) {
        fTargets[i] = new QLineEdit(serving);
        fTargets[i]->setObjectName(QLatin1String(kTargetNames[i]));
        // Filtering each target field lets Enter and focus loss commit the typed figure through
        // commitTarget.
        fTargets[i]->installEventFilter(this);
        auto* label = new QLabel(QLatin1String(kTargetLabels[i]), serving);
        label->setBuddy(fTargets[i]);
        figures->addRow(label, fTargets[i]);
    }
    fPie = new TEnergyPie(serving);
    fPie->setObjectName(QStringLiteral("servingPie"));
    auto* figuresRow = new QHBoxLayout;
    figuresRow->addLayout(figures);
    figuresRow->addWidget(fPie, 1);
    auto* servingLayout = new QVBoxLayout(serving);
    servingLayout->addLayout(quantityRow);
    servingLayout->addLayout(figuresRow);
    layout->addWidget(serving, 1);

    fOK = NamedButton(edit.OkLabel(), "okButton", this);
    fOK->setDefault(true);
    fCancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(fOK);
    buttons->addWidget(fCancel);
    buttons->addWidget(HelpButton(this));
    layout->addLayout(buttons);
    connect(fOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(fCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The unit and quantity are filled before their handlers are connected, so the starting values
    // are not pushed back into fEdit.
    fFilling = true;
    fUnit->addItems(edit.UnitChoices());
    fUnit->setCurrentIndex(edit.SelectedUnit());
    fQuantity->setText(edit.QuantityText());
    fFilling = false;
    fQuantity->installEventFilter(this);
    // textEdited fires only for user typing, never for setText. When TypeQuantity accepts the
    // partial text the figures follow at once; otherwise they wait for commitQuantity.
    connect(fQuantity, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (fEdit.TypeQuantity(text))
            refreshFigures();
    });
    connect(fUnit, &QComboBox::currentIndexChanged, this, &TFLogFood::onUnitChosen);
    fGrams->setVisible(edit.GramsShown());
    fGramsCaption->setVisible(edit.GramsShown());
    for (int i = 0; i < 4; ++i)
        fTargets[i]->setEnabled(edit.FieldEnabled(kTargets[i]));
    if (logging)
        refreshMeals();
    refreshFigures();
    setMinimumWidth(560);
    // Selecting the starting quantity lets the first keystroke replace it.
    fQuantity->selectAll();
    fQuantity->setFocus();
}

void TFLogFood::refreshFigures() {
    fGrams->setText(fEdit.GramsText());
    for (int i = 0; i < 4; ++i) {
        fTargets[i]->setText(fEdit.FigureText(kTargets[i]));
        // Clearing the modified flag means that only a figure the user changes after this refresh
        // is later sent to LogByTarget; displayed values are never recommitted.
        fTargets[i]->setModified(false);
    }
    fPie->SetComposition(fEdit.Serving());
    // The OK caption is re-read because fEdit may change it as the serving changes.
    fOK->setText(fEdit.OkLabel());
}

void TFLogFood::refreshMeals() {
    // clear and addItems move the current index; fFilling keeps those moves from reaching
    // ChooseMeal.
    fFilling = true;
    fMeal->clear();
    fMeal->addItems(fEdit.MealNames());
    fMeal->setCurrentIndex(fEdit.SelectedMeal());
    // With no selected meal (index -1) the time edit is disabled, which matches the guard in
    // onMealTime.
    fMealTime->setEnabled(fEdit.SelectedMeal() >= 0);
    fMealTime->SetDayTime(fEdit.MealTime());
    fFilling = false;
}

void TFLogFood::onUnitChosen(int index) {
    // index is -1 while the combo is being cleared.
    if (fFilling || index < 0)
        return;
    fEdit.ChooseUnit(index);
    refreshFigures();
}

void TFLogFood::onMealChosen(int index) {
    if (fFilling || index < 0)
        return;
    fEdit.ChooseMeal(index);
    // Setting the shown time under fFilling keeps onMealTime from treating it as a user edit.
    fFilling = true;
    fMealTime->SetDayTime(fEdit.MealTime());
    fFilling = false;
}

void TFLogFood::onMealTime() {
    if (fFilling || fEdit.SelectedMeal() < 0)
        return;
    const double t = fMealTime->DayTime();
    // editingFinished also fires when focus leaves without a change; a time within 1e-9 of the
    // stored one does nothing, so MealsChanged is emitted only for a real change.
    if (std::abs(t - fEdit.MealTime()) < 1e-9)
        return;
    fEdit.SetMealTime(t);
    // The meal list and selection are re-read from fEdit after the change instead of being patched
    // in place.
    refreshMeals();
    Q_EMIT MealsChanged();
}

void TFLogFood::onNewMeal() {
    // TFNewMeal checks the name in its own accept, so an accepted dialog always carries a name
    // that passed CheckNewMealName.
    TFNewMeal dialog(this);
    if (ExecScreen(dialog) != QDialog::Accepted)
        return;
    fEdit.AddMeal(dialog.MealName(), dialog.MealTime());
    refreshMeals();
    Q_EMIT MealsChanged();
}

bool TFLogFood::commitQuantity() {
    if (fEdit.CommitQuantity(fQuantity->text())) {
        refreshFigures();
        return true;
    }
    // A refused quantity clears the grams label so that no stale weight stays on show, and focus
    // returns to the field.
    fGrams->clear();
    fQuantity->setFocus();
    return false;
}

bool TFLogFood::commitTarget(QLineEdit* field) {
    // i is 4 when field is not one of the targets.
    const int i = static_cast<int>(std::find(fTargets, fTargets + 4, field) - fTargets);
    // An unchanged field counts as committed; refreshFigures clears the flag, so untouched figures
    // pass straight through.
    if (i >= 4 || !field->isModified())
        return true;
    if (!fEdit.LogByTarget(kTargets[i], field->text())) {
        // The refused field is the one to correct.
        field->setFocus();
        field->selectAll();
        return false;
    }
    // LogByTarget works out a new quantity and unit; showing them under fFilling keeps
    // onUnitChosen from calling ChooseUnit and recalculating the serving.
    fFilling = true;
    fQuantity->setText(fEdit.QuantityText());
    fUnit->setCurrentIndex(fEdit.SelectedUnit());
    fFilling = false;
    refreshFigures();
    return true;
}

bool TFLogFood::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    // Commits call setFocus, which sends FocusOut to the field being left; while fChecking is set
    // those events pass through without a second commit.
    if (!field || fChecking)
        return QDialog::eventFilter(watched, event);
    const bool isQuantity = field == fQuantity;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            fChecking = true;
            const bool ok = isQuantity ? commitQuantity() : commitTarget(field);
            fChecking = false;
            // Enter in a target field never presses OK; in the quantity only a valid one does.
            if (isQuantity && ok)
                return QDialog::eventFilter(watched, event);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving toward Cancel is no reason to complain about what was typed.
        if (QApplication::focusWidget() == fCancel)
            return QDialog::eventFilter(watched, event);
        // The result is ignored on focus loss; a refused field has already taken the focus back.
        fChecking = true;
        if (isQuantity)
            commitQuantity();
        else
            commitTarget(field);
        fChecking = false;
    }
    return QDialog::eventFilter(watched, event);
}

void TFLogFood::accept() {
    // Modified targets are committed before the quantity, because a target commit rewrites the
    // quantity text. fChecking covers the focus moves these commits make.
    fChecking = true;
    for (QLineEdit* t : fTargets)
        if (t->isModified() && !commitTarget(t)) {
            fChecking = false;
            return;
        }
    const bool quantityOk = commitQuantity();
    fChecking = false;
    if (!quantityOk)
        return;
    // fResult stays nullptr when Accept refuses. fMeal is null in ingredient mode, where there is
    // no meal combo to point at.
    fResult = fEdit.Accept();
    if (!fResult) {
        // No meal to log into yet: "New Meal..." is the way on.
        if (fMeal)
            fMeal->setFocus();
        return;
    }
    QDialog::accept();
}
