/*
 * Builds the dialog that charts a day's energy balance minute by minute, working through fState.
 * The constructor opens fState's files and loads the first day. loadDay fills the grid with that
 * day's meal rows. onCalculate sends the grid's digestion texts and the chosen starting balance to
 * fState.Calculate, and drawResult plots the balances that come back. Changing the date saves a
 * changed wake-up time and loads the new day. OK also saves it, while done closes fState however
 * the dialog ends. fFilling marks the code's own fills, so the wake-up edit's signal is taken only
 * from the user.
 */
#include "energy/screens/EnergyFluctuationsForm.h"

#include "base/Configurator.h"
#include "base/DialogService.h"
#include "storage/DateTime.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

TFTNA::TFTNA(double startDay, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFTNA"));
    setWindowTitle(QStringLiteral("Analyze Daily Energy Balance Fluctuations"));
    setProperty("helpTopic", kHelpTopic);

    fDate = new QDateEdit(this);
    fDate->setObjectName(QStringLiteral("dateEdit"));
    fDate->setLocale(QLocale::c());
    fDate->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    fDate->setCalendarPopup(true);
    fWakeUp = new QTimeEdit(this);
    fWakeUp->setObjectName(QStringLiteral("wakeUpEdit"));
    fWakeUp->setDisplayFormat(QStringLiteral("HH:mm"));
    auto* dateLabel = new QLabel(QStringLiteral("&Date"), this);
    dateLabel->setBuddy(fDate);
    auto* wakeLabel = new QLabel(QStringLiteral("&Wake up time"), this);
    wakeLabel->setBuddy(fWakeUp);

    fSetAll =
        NamedButton(QStringLiteral("&Set Digestion Time of All Meals to"), "setAllButton", this);
    fHours = new QSpinBox(this);
    fHours->setObjectName(QStringLiteral("digestionSpin"));
    // Set All offers whole hours from 0 to 5.
    fHours->setRange(0, 5);
    fHours->setValue(TEnergyFluctuations::kDefaultDigestionHours);
    auto* setAllRow = new QHBoxLayout;
    setAllRow->addWidget(fSetAll);
    setAllRow->addWidget(fHours);
    setAllRow->addWidget(new QLabel(QStringLiteral("hours"), this));
    setAllRow->addStretch(1);

    // The grid starts with kMinGridRows rows, and loadDay never goes below that.
    fGrid = new QTableWidget(kMinGridRows, 2, this);
    fGrid->setObjectName(QStringLiteral("mealGrid"));
    fGrid->setHorizontalHeaderLabels({QStringLiteral("Meal"), QStringLiteral("*DT(mins)")});
    fGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    fGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    fGrid->verticalHeader()->hide();
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fGrid->setMinimumWidth(260);
    // With tab key navigation off, Tab leaves the grid for the next control instead of walking its
    // cells, which matches the tab order set below.
    fGrid->setTabKeyNavigation(false);
    auto* note = new QLabel(QStringLiteral("*DT = Digestion Time"), this);

    auto* startBox = new QGroupBox(QStringLiteral("Starting Midnight Balance?"), this);
    startBox->setObjectName(QStringLiteral("startGroup"));
    fStart = new QButtonGroup(startBox);
    auto* startLayout = new QVBoxLayout(startBox);
    const char* const choices[3] = {"Previous day's balance / 2", "Previous day's balance",
                                    "0 balance"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QLatin1String(choices[i]), startBox);
        r->setObjectName(QStringLiteral("startChoice%1").arg(i));
        // Button ids follow the order of choices, 0 to 2; onCalculate turns the checked id into a
        // TStartBalance.
        fStart->addButton(r, i);
        startLayout->addWidget(r);
    }
    fStart->button(sbHalfPrevious)->setChecked(true);

    fCalculate = NamedButton(QStringLiteral("&Calculate And Graph"), "calculateButton", this);

    auto* left = new QVBoxLayout;
    auto* dateForm = new QGridLayout;
    dateForm->addWidget(dateLabel, 0, 0);
    dateForm->addWidget(fDate, 0, 1);
    dateForm->addWidget(wakeLabel, 1, 0);
    dateForm->addWidget(fWakeUp, 1, 1);
    left->addLayout(dateForm);
    left->addLayout(setAllRow);
    left->addWidget(fGrid, 1);
    left->addWidget(note);
    left->addWidget(startBox);
    left->addWidget(fCalculate);

    auto* chart = new QChart;
    chart->legend()->hide();
    fSeries = new QLineSeries(chart);
    fSeries->setObjectName(QStringLiteral("balanceSeries"));
    fSeries->setPen(QPen(Qt::red, 1.5));
    chart->addSeries(fSeries);
    auto* axisX = new QDateTimeAxis(chart);
    axisX->setTitleText(QStringLiteral("Time of the day"));
    axisX->setTickCount(25);
    // Labels follow the configured time format: a two-digit hour for 24-hour time, otherwise an
    // hour with AM or PM. The 25 ticks give one per hour from midnight to the next midnight, the
    // range set in drawResult.
    axisX->setFormat(Configurator().TimeFormat() == hr24 ? QStringLiteral("hh")
                                                         : QStringLiteral("hAP"));
    QFont small = axisX->labelsFont();
    // Labels shrink to 80% of their default size but never below 6 pt: 10 pt becomes 8 and 7 pt
    // becomes 6.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    axisX->setLabelsFont(small);
    auto* axisY = new QValueAxis(chart);
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    fSeries->attachAxis(axisX);
    fSeries->attachAxis(axisY);
    fChart = new QChartView(chart, this);
    fChart->setObjectName(QStringLiteral("balanceChart"));
    fChart->setRenderHint(QPainter::Antialiasing);
    fChart->setMinimumSize(640, 380);

    fResultPanel = new QWidget(this);
    fResultPanel->setObjectName(QStringLiteral("resultPanel"));
    fHighest = new QLabel(fResultPanel);
    fHighest->setObjectName(QStringLiteral("highestLabel"));
    fLowest = new QLabel(fResultPanel);
    fLowest->setObjectName(QStringLiteral("lowestLabel"));
    auto* resultLayout = new QVBoxLayout(fResultPanel);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    resultLayout->addWidget(fHighest);
    resultLayout->addWidget(fLowest);

    auto* right = new QVBoxLayout;
    right->addWidget(fChart, 1);
    right->addWidget(fResultPanel);

    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addLayout(right, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    // With auto-default off on OK and Help, Enter triggers only Calculate, the one default button,
    // instead of closing the dialog or opening help.
    for (QPushButton* b : {ok, help})
        b->setAutoDefault(false);
    fCalculate->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);

    connect(ok, &QPushButton::clicked, this, [this] {
        // Only the OK path saves a changed wake-up time; every other way of closing skips the
        // save, though done still closes fState.
        fState.SaveWakeUpIfChanged();
        accept();
    });
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(fCalculate, &QPushButton::clicked, this, &TFTNA::onCalculate);
    connect(fSetAll, &QPushButton::clicked, this, &TFTNA::onSetAll);
    connect(fWakeUp, &QTimeEdit::timeChanged, this, [this](const QTime& t) {
        // While loadDay sets the time from the stored value, fFilling is true, so only user edits
        // reach SetWakeUp.
        if (!fFilling)
            fState.SetWakeUp(TimeToDayFraction(t));
    });
    connect(fDate, &QDateEdit::dateChanged, this, &TFTNA::onDateChanged);

    setTabOrder(fDate, fWakeUp);
    setTabOrder(fWakeUp, fSetAll);
    setTabOrder(fSetAll, fHours);
    setTabOrder(fHours, fGrid);
    setTabOrder(fGrid, fStart->button(0));
    setTabOrder(fStart->button(0), fCalculate);

    // The files are opened before the first day is loaded. The signal blocker stops onDateChanged
    // from running on this initial date, and loadDay is called explicitly at the end instead.
    fState.OpenFiles();
    {
        const QSignalBlocker block(fDate);
        fDate->setDate(DaysToDate(startDay));
    }
    // The chart and results stay hidden until a day loads; setLoaded shows them once one does.
    fResultPanel->hide();
    fChart->hide();
    loadDay();
}

TFTNA::~TFTNA() = default;

void TFTNA::done(int r) {
    // Closing in any way releases the log and the files; only OK saved the wake-up time.
    fState.Close();
    QDialog::done(r);
}

void TFTNA::setLoaded(bool loaded) {
    // The date edit is left out, so another day can still be picked after a refusal.
    for (QWidget* w : {static_cast<QWidget*>(fCalculate), static_cast<QWidget*>(fWakeUp),
                       static_cast<QWidget*>(fGrid), static_cast<QWidget*>(fSetAll),
                       static_cast<QWidget*>(fHours)})
        w->setEnabled(loaded);
    fChart->setVisible(loaded);
    fResultPanel->setVisible(loaded);
}

void TFTNA::loadDay() {
    // An empty refusal means the day loaded. Otherwise the grid gets only disabled empty cells,
    // the controls are disabled, and the refusal is shown as a warning.
    const QString refusal = fState.LoadDay(DateToDays(fDate->date()));
    const std::vector<TFluctuationMealRow>& rows = fState.MealRows();
    fFilling = true;
    fGrid->clearContents();
    // The grid gets one row more than there are meals, but never fewer than kMinGridRows. With 10
    // meals it has the larger of 11 and kMinGridRows.
    fGrid->setRowCount(std::max<int>(int(rows.size()) + 1, kMinGridRows));
    for (int r = 0; r < fGrid->rowCount(); ++r)
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem;
            // Every cell starts with no flags, so spare rows cannot be selected or edited. Meal
            // rows are then opened up: the caption is only enabled, and the digestion time is
            // editable.
            item->setFlags(Qt::NoItemFlags);
            fGrid->setItem(r, c, item);
        }
    if (refusal.isEmpty()) {
        // Each load resets every digestion time from the spinner's current hours, so edits made in
        // the grid do not carry over to another day.
        const QString dt = TEnergyFluctuations::DigestionText(fHours->value(), false);
        for (int r = 0; r < int(rows.size()); ++r) {
            QTableWidgetItem* meal = fGrid->item(r, 0);
            meal->setText(rows[r].Caption);
            meal->setFlags(Qt::ItemIsEnabled);
            meal->setBackground(QColor(0xF2, 0xF2, 0xF2));
            QTableWidgetItem* time = fGrid->item(r, 1);
            time->setText(dt);
            time->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            time->setBackground(Qt::white);
            time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        if (!rows.empty())
            fGrid->setCurrentCell(0, 1);
        fWakeUp->setTime(DayFractionToTime(fState.WakeUp()));
    }
    fFilling = false;
    setLoaded(refusal.isEmpty());
    if (!refusal.isEmpty())
        Dialogs().Warning(refusal);
}

QStringList TFTNA::digestionTexts() const {
    QStringList texts;
    // Only meal rows are read, so entry r lines up with fState.MealRows()[r] and spare rows are
    // ignored.
    for (int r = 0; r < int(fState.MealRows().size()); ++r)
        texts << fGrid->item(r, 1)->text();
    return texts;
}

void TFTNA::onSetAll() {
    const QString dt = TEnergyFluctuations::DigestionText(fHours->value(), true);
    for (int r = 0; r < int(fState.MealRows().size()); ++r)
        fGrid->item(r, 1)->setText(dt);
}

void TFTNA::onDateChanged() {
    // Whole days are compared, so a date change that lands on the loaded day does nothing and the
    // grid keeps its edits.
    if (WholeDay(DateToDays(fDate->date())) == WholeDay(fState.Day()))
        return;
    fState.SaveWakeUpIfChanged();
    loadDay();
    if (fGrid->isEnabled())
        fGrid->setFocus();
}

void TFTNA::onCalculate() {
    // An open cell editor hands its text to the grid first.
    if (fGrid->viewport()->isAncestorOf(QApplication::focusWidget())) {
        const QModelIndex cur = fGrid->currentIndex();
        fGrid->setCurrentIndex(QModelIndex());
        fGrid->setCurrentIndex(cur);
    }
    TFluctuationResult result =
        fState.Calculate(digestionTexts(), TStartBalance(std::max(0, fStart->checkedId())));
    // On failure the previous result and chart stay as they were. A BadRow of 0 or more puts the
    // cursor on that row's digestion cell.
    if (!result.Drawn) {
        Dialogs().Warning(result.Message);
        if (result.BadRow >= 0) {
            fGrid->setFocus();
            fGrid->setCurrentCell(result.BadRow, 1);
        }
        return;
    }
    fResult = std::move(result);
    drawResult();
}

void TFTNA::drawResult() {
    QChart* chart = fChart->chart();
    chart->setTitle(fResult.Title);
    const QDateTime midnight = DaysToDateTime(fState.Day());
    const qint64 start = midnight.toMSecsSinceEpoch();
    QList<QPointF> points;
    points.reserve(kMinutesPerDay);
    // Values are scaled by Factor. lo and hi start at minute 0 and track the extremes over all
    // kMinutesPerDay minutes. Each x is midnight in epoch milliseconds plus m minutes, which the
    // date-time axis reads as a clock time.
    double lo = fResult.B[0] * fResult.Factor, hi = lo;
    for (int m = 0; m < kMinutesPerDay; ++m) {
        const double y = fResult.B[m] * fResult.Factor;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        points.append(QPointF(double(start + qint64(m) * 60000), y));
    }
    fSeries->replace(points);
    const QList<QAbstractAxis*> x = chart->axes(Qt::Horizontal);
    if (!x.isEmpty())
        x.first()->setRange(midnight, midnight.addSecs(24 * 3600));
    const QList<QAbstractAxis*> y = chart->axes(Qt::Vertical);
    if (!y.isEmpty()) {
        // The padding is 5% of the range but at least 1. A range of 100 to 300 gets 10 on each
        // side, giving 90 to 310 before applyNiceNumbers rounds it; a flat line gets 1 on each
        // side.
        const double pad = std::max(1.0, (hi - lo) * 0.05);
        // The cast relies on the only vertical axis being the QValueAxis added in the constructor.
        auto* axis = static_cast<QValueAxis*>(y.first());
        axis->setRange(lo - pad, hi + pad);
        axis->applyNiceNumbers();
    }
    fHighest->setText(fResult.Highest);
    fLowest->setText(fResult.Lowest);
}
