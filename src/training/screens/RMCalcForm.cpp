/*
 * Reads a weight lifted to failure and a repetition count, hands them to CalculateRepMax and shows
 * the returned strength profile in a grid of kProfileRows rows with weight, reps and %1RM columns.
 * The grid's items are created once in the constructor, and showRows only rewrites their text, so
 * every outcome must carry at least kProfileRows rows. calculate always redraws the rows, even
 * when the outcome carries a message. When there is a message, it then warns and moves the focus
 * to the field the outcome names.
 */
#include "training/screens/RMCalcForm.h"

#include "base/DialogService.h"
#include "energy/screens/CalculatorKit.h"
#include "training/StrengthCalc.h"
#include "widgets/ScreenRunner.h"
#include "widgets/UnitEdits.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFRMCalc::TFRMCalc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFRMCalc"));
    setWindowTitle(QStringLiteral("Calculate Maximal Strength"));

    auto* heading = new QLabel(QStringLiteral("Calculate max strength and repetitions"), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);

    auto* input = new QGroupBox(QStringLiteral("Input weight and repetitions to failure"), this);
    input->setObjectName(QStringLiteral("inputGroup"));
    fWeight = new TWeightEdit(input);
    fWeight->setObjectName(QStringLiteral("weightEdit"));
    // The weight edit accepts 0 up to kRepMaxMaxWeightKg.
    fWeight->SetMinWeight(0);
    fWeight->SetMaxWeight(kRepMaxMaxWeightKg);
    fReps = new QComboBox(input);
    fReps->setObjectName(QStringLiteral("repsCombo"));
    // Combo index i stands for i + 1 repetitions; calculate depends on this by passing
    // currentIndex() + 1.
    for (int r = 1; r <= kProfileRows; ++r)
        fReps->addItem(QString::number(r));
    fReps->setPlaceholderText(QStringLiteral("(choose)"));
    // With no choice made the index is -1, so a calculation before choosing passes 0 repetitions,
    // and CalculateRepMax answers that case.
    fReps->setCurrentIndex(-1);
    auto* form = new QFormLayout(input);
    form->addRow(QStringLiteral("&Weight Lifted to Failure:"), fWeight);
    form->addRow(QStringLiteral("&Repetitions:"), fReps);

    auto* profile = new QGroupBox(QStringLiteral("Strength profile of that exercise"), this);
    profile->setObjectName(QStringLiteral("profileGroup"));
    fGrid = new QTableWidget(kProfileRows, 3, profile);
    fGrid->setObjectName(QStringLiteral("profileGrid"));
    fGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Weight"), QStringLiteral("Reps to failure"), QStringLiteral("%1RM")});
    fGrid->verticalHeader()->hide();
    // A fixed row height of the font height plus 6 lets gridHeight below be computed exactly
    // rather than measured.
    fGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fGrid->setSelectionMode(QAbstractItemView::NoSelection);
    fGrid->setFocusPolicy(Qt::NoFocus);
    fGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < 3; ++c) {
        // Only the reps column sizes to its contents; the weight and %1RM columns share the
        // remaining width.
        fGrid->horizontalHeader()->setSectionResizeMode(c, c == 1 ? QHeaderView::ResizeToContents
                                                                  : QHeaderView::Stretch);
        for (int r = 0; r < kProfileRows; ++r) {
            // Every cell gets an item up front, so showRows can call item(r, c)->setText without
            // checking for null.
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            fGrid->setItem(r, c, item);
        }
    }
    // Every row shows without scrolling.
    const int gridHeight = fGrid->horizontalHeader()->sizeHint().height() +
                           kProfileRows * fGrid->verticalHeader()->defaultSectionSize() +
                           2 * fGrid->frameWidth();
    // Equal minimum and maximum heights pin the grid, so a resized dialog never adds scrolling or
    // empty rows.
    fGrid->setMinimumHeight(gridHeight);
    fGrid->setMaximumHeight(gridHeight);
    // The widest header text times three columns, plus 40 pixels for frame and padding; for
    // example, 100 pixels of text gives a minimum of 340.
    fGrid->setMinimumWidth(fGrid->horizontalHeader()->fontMetrics().horizontalAdvance(
                               QStringLiteral("Reps to failure")) *
                               3 +
                           40);
    auto* profileLayout = new QVBoxLayout(profile);
    profileLayout->addWidget(fGrid);

    auto* left = new QVBoxLayout;
    left->addWidget(input);
    left->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addWidget(profile, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(middle);
    // CalculatorButtons adds the button row to the layout and returns the Calculate button, which
    // is wired to calculate here.
    QPushButton* calc = CalculatorButtons(this, layout, QStringLiteral("&Calculate"),
                                          "calculateButton", kHelpTopic);
    connect(calc, &QPushButton::clicked, this, &TFRMCalc::calculate);
    // The grid starts with what CalculateRepMax gives for an empty weight and 0 repetitions; any
    // message from that call is not shown.
    showRows(CalculateRepMax(QString(), 0, DefaultWeightType()));
    fWeight->Edit()->setFocus();
}

void TFRMCalc::showRows(const TRepMaxOutcome& outcome) {
    for (int r = 0; r < kProfileRows; ++r) {
        // Rows is indexed 0 to kProfileRows - 1 without a size check.
        const TProfileRow& row = outcome.Rows[size_t(r)];
        fGrid->item(r, 0)->setText(row.Weight);
        fGrid->item(r, 1)->setText(row.Reps);
        fGrid->item(r, 2)->setText(row.Percent);
    }
}

void TFRMCalc::calculate() {
    const TRepMaxOutcome o =
        CalculateRepMax(fWeight->Edit()->text(), fReps->currentIndex() + 1, DefaultWeightType());
    showRows(o);
    // An empty message means the input was accepted, so no dialog and no focus change follow.
    if (o.Message.isEmpty())
        return;
    Dialogs().Warning(o.Message);
    // Any Focus value other than Reps sends the user back to the weight field.
    if (o.Focus == TRepMaxOutcome::Reps)
        fReps->setFocus();
    else
        fWeight->Edit()->setFocus();
}

void ShowRepMaxCalculator(QWidget* parent) {
    // The screen lives on the stack and is run by ExecScreen, so it is destroyed as soon as it
    // closes.
    TFRMCalc screen(parent);
    ExecScreen(screen);
}
