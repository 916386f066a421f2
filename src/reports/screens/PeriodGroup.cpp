/*
 * Implements the period chooser: a preset combo, From and To date edits, and a button that takes
 * dates from a phase. Presets and phases set both dates through SetPeriod. SetPeriod sets fSetting
 * while it writes the dates, so the dateChanged handlers stay quiet, then emits periodChanged
 * once. A date the user edits emits periodChanged directly. The edits hold QDate values, which are
 * converted to and from day numbers at the edges.
 */
#include "reports/screens/PeriodGroup.h"

#include "energy/screens/SelectPhaseForm.h"
#include "reports/ReportPeriod.h"
#include "storage/DateTime.h"
#include "storage/PData.h"
#include "widgets/ScreenKit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr qint32 kPhasesCollection = 116;

QDateEdit* dateEdit(const char* name, QWidget* parent) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    // The C locale keeps the month names of "d MMM yyyy" the same whatever the system language.
    d->setLocale(QLocale::c());
    d->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    d->setCalendarPopup(true);
    d->setDateRange(QDate(1900, 1, 1), QDate(2100, 12, 31));
    return d;
}

bool userHasPhases() {
    // The phases button is enabled only when the user collections are open and the phases
    // collection has entries; the constructor checks this once.
    return UserCollectionsOpen() && !Collection(kPhasesCollection).empty();
}
} // namespace

TPeriodGroup::TPeriodGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    setObjectName(QStringLiteral("periodGroup"));
    fPreset = new QComboBox(this);
    fPreset->setObjectName(QStringLiteral("presetCombo"));
    fPreset->addItems(PeriodPresetNames());
    fFrom = dateEdit("fromDateEdit", this);
    fTo = dateEdit("toDateEdit", this);
    fPhases = NamedButton(QStringLiteral("Select From &Phases...>>"), "phasesButton", this);
    fPhases->setEnabled(userHasPhases());

    auto* presetLabel = new QLabel(QStringLiteral("Select &Period"), this);
    presetLabel->setBuddy(fPreset);
    auto* fromLabel = new QLabel(QStringLiteral("&From Date"), this);
    fromLabel->setBuddy(fFrom);
    auto* toLabel = new QLabel(QStringLiteral("&To Date"), this);
    toLabel->setBuddy(fTo);
    auto* grid = new QGridLayout(this);
    grid->addWidget(presetLabel, 0, 0);
    grid->addWidget(fPreset, 0, 1);
    grid->addWidget(fromLabel, 1, 0);
    grid->addWidget(fFrom, 1, 1);
    grid->addWidget(toLabel, 2, 0);
    grid->addWidget(fTo, 2, 1);
    grid->addWidget(fPhases, 3, 0, 1, 2);

    setTabOrder(fPreset, fFrom);
    setTabOrder(fFrom, fTo);
    setTabOrder(fTo, fPhases);

    // Runs before the dateChanged connections below exist, so only SetPeriod's own periodChanged
    // fires for the first preset.
    ChoosePreset(0);
    connect(fPreset, &QComboBox::activated, this, &TPeriodGroup::ChoosePreset);
    for (QDateEdit* d : {fFrom, fTo})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (!fSetting)
                Q_EMIT periodChanged();
        });
    connect(fPhases, &QPushButton::clicked, this, &TPeriodGroup::choosePhase);
}

double TPeriodGroup::From() const {
    return DateToDays(fFrom->date());
}

double TPeriodGroup::To() const {
    return DateToDays(fTo->date());
}

void TPeriodGroup::SetPeriod(double from, double to) {
    const QDate f = DaysToDate(from), t = DaysToDate(to);
    // Unchanged dates cause no writes and no signal.
    if (f == fFrom->date() && t == fTo->date())
        return;
    // Without the flag each setDate would emit periodChanged, giving two signals with a
    // half-updated period in between.
    fSetting = true;
    fFrom->setDate(f);
    fTo->setDate(t);
    fSetting = false;
    Q_EMIT periodChanged();
}

void TPeriodGroup::ChoosePreset(int index) {
    // Indices outside the preset list, including -1, are ignored.
    if (index < 0 || index >= kPeriodPresetCount)
        return;
    // Keeps the combo in step when a preset is chosen from code rather than from the combo.
    if (fPreset->currentIndex() != index)
        fPreset->setCurrentIndex(index);
    const TPeriod p = PeriodForPreset(TPeriodPreset(index), Clock::Today());
    SetPeriod(p.From, p.To);
}

void TPeriodGroup::FocusFrom() {
    fFrom->setFocus();
}

void TPeriodGroup::choosePhase() {
    double start = -1, end = -1;
    // The dates change only when the phase dialog reports a choice.
    if (SelectPhasePeriod(window(), &start, &end))
        SetPeriod(start, end);
}
