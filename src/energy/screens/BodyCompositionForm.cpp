/*
 * Builds a dialog for two bodyweights, each with a body fat percentage, plus a chart and a text
 * area. Compare passes the four raw texts to CompareBodyCompositions. A refusal is shown with
 * focus on its field. Otherwise the outcome's text is shown, and the chart is rebuilt from scratch
 * as four horizontal bars: lean and fat mass for bodyweight 1, then for bodyweight 2. Only the
 * first weight is prefilled from the user's current weight.
 */
#include "energy/screens/BodyCompositionForm.h"

#include "energy/screens/CalculatorKit.h"
#include "widgets/UnitEdits.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

TFBodyComposition::TFBodyComposition(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFBodyComposition"));
    setWindowTitle(QStringLiteral("Body Composition Analysis"));
    const TCalcDefaults defaults = TCalcDefaults::Current();

    auto* heading =
        new QLabel(QStringLiteral("Compare the body composition of two bodyweights"), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    auto* inputs = new QHBoxLayout;
    // The second box uses different mnemonics (&e, &o) so its shortcuts do not clash with the
    // first box's &W and &B.
    for (int i = 0; i < 2; ++i) {
        auto* box = new QGroupBox(QStringLiteral("Bodyweight #%1").arg(i + 1), this);
        box->setObjectName(QStringLiteral("bodyweight%1Group").arg(i + 1));
        fWeight[i] = new TWeightEdit(box);
        fWeight[i]->setObjectName(QStringLiteral("weight%1Edit").arg(i + 1));
        fWeight[i]->SetMinWeight(30);
        fWeight[i]->SetMaxWeight(600);
        if (i == 0 && defaults.WeightKg > 0)
            fWeight[i]->SetWeight(defaults.WeightKg);
        fBodyFat[i] = new QLineEdit(box);
        fBodyFat[i]->setObjectName(QStringLiteral("bodyFat%1Edit").arg(i + 1));
        fBodyFat[i]->setMaximumWidth(80);
        auto* form = new QFormLayout(box);
        form->addRow(i == 0 ? QStringLiteral("&Weight:") : QStringLiteral("W&eight:"), fWeight[i]);
        form->addRow(i == 0 ? QStringLiteral("&Body Fat:") : QStringLiteral("B&ody Fat:"),
                     WithUnit(fBodyFat[i], QStringLiteral("%"), "bodyFatUnit", box));
        inputs->addWidget(box);
    }

    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Body Composition Comparison"));
    chart->legend()->hide();
    fChart = new QChartView(chart, this);
    fChart->setObjectName(QStringLiteral("compositionChart"));
    fChart->setRenderHint(QPainter::Antialiasing);
    fChart->setMinimumSize(560, 260);
    fText = new QLabel(this);
    fText->setObjectName(QStringLiteral("comparisonText"));
    fText->setWordWrap(true);
    // Reserves two text lines plus a small margin, so the layout does not jump when the comparison
    // text first appears.
    fText->setMinimumHeight(fText->fontMetrics().lineSpacing() * 2 + 4);
    fText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(inputs);
    layout->addWidget(fChart, 1);
    layout->addWidget(fText);
    QPushButton* cmp =
        CalculatorButtons(this, layout, QStringLiteral("&Compare"), "compareButton", kHelpTopic);
    connect(cmp, &QPushButton::clicked, this, &TFBodyComposition::compare);
}

void TFBodyComposition::compare() {
    const TCalcOutcome o = CompareBodyCompositions(fWeight[0]->Edit()->text(), fBodyFat[0]->text(),
                                                   fWeight[1]->Edit()->text(), fBodyFat[1]->text());
    if (o.Problem) {
        ShowCalcProblem(*o.Problem, {{TCalcField::Weight, fWeight[0]},
                                     {TCalcField::BodyFat, fBodyFat[0]},
                                     {TCalcField::Weight2, fWeight[1]},
                                     {TCalcField::BodyFat2, fBodyFat[1]}});
        return;
    }
    fText->setText(o.Text);

    QChart* chart = fChart->chart();
    // Each comparison clears the previous series and axes first; otherwise new bars and axes would
    // be added beside the old ones.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    // One bar per row: lean rows carry only the blue set, fat rows only the red one.
    auto* lean = new QBarSet(QStringLiteral("Lean Body Mass"));
    // Lean mass is drawn blue and fat mass red.
    lean->setColor(QColor(0x00, 0x00, 0xFF));
    auto* fat = new QBarSet(QStringLiteral("Fat Mass"));
    fat->setColor(QColor(0xFF, 0x00, 0x00));
    QStringList categories;
    const char* names[4] = {"LBM #1 = ", "Fat Mass #1 = ", "LBM #2 = ", "Fat Mass #2 = "};
    // The first bar at the top: the axis lists categories from the bottom up.
    for (int i = 3; i >= 0; --i) {
        // Even indices (0 and 2) are the LBM rows and odd indices are fat rows. For example, at i
        // = 3 the fat set gets Bars[3] and the lean set gets 0.
        const bool isLean = i % 2 == 0;
        *lean << (isLean ? o.Bars[i] : 0);
        *fat << (isLean ? 0 : o.Bars[i]);
        // Each category label carries its own figure, for example "LBM #1 = " followed by the
        // value, a space and the unit.
        categories << QLatin1String(names[i]) + o.Lines[i].Value + QLatin1Char(' ') +
                          o.Lines[i].Unit;
    }
    // Stacking two sets where one is always 0 gives each row a single bar in its own colour.
    auto* series = new QHorizontalStackedBarSeries;
    series->setObjectName(QStringLiteral("compositionSeries"));
    series->append(lean);
    series->append(fat);
    chart->addSeries(series);
    auto* axisY = new QBarCategoryAxis;
    axisY->append(categories);
    auto* axisX = new QValueAxis;
    // The value axis starts at 0 and shows whole-number labels.
    axisX->setMin(0);
    axisX->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisY, Qt::AlignLeft);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisY);
    series->attachAxis(axisX);
}
