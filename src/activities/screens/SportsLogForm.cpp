/*
 * Runs the dialog where extra physical activities are logged against calendar days. The
 * constructor builds a calendar with that day's logged entries on one side and a filterable
 * activity list with entry fields on the other, then calls onDayChanged to load the first day.
 * Every edit goes through fLog: onLog and onDelete change a day and turn Save on, and onSave, onOK
 * or a confirmed reject write the pending days. fRMR is the selected day's value from
 * DayActivityRMR and feeds both redrawList and recompute, so it is read again whenever the day
 * changes or a save happens.
 */
#include "activities/screens/SportsLogForm.h"

#include "activities/Activities.h"
#include "activities/ActivityEnergy.h"
#include "activities/screens/ActivityListKit.h"
#include "activities/screens/SportEditForm.h"
#include "base/Configurator.h"
#include "base/DialogService.h"
#include "base/Formatting.h"
#include "storage/DateTime.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/UnitEdits.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Gives an activity's single list column; with metric units the activity text goes through
// LocalizeUnitsText, otherwise it is shown as stored. onActivityClicked uses the same text as the
// logged name.
QStringList logColumns(const TSport& s) {
    const bool metric = Configurator().MetricSystem() == msMetric;
    return {metric ? LocalizeUnitsText(s.Activity) : s.Activity};
}

// The result fields take no focus, so Tab moves past them to the editable fields.
QLineEdit* readOnlyField(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMaximumWidth(110);
    return e;
}

// Puts a field and its unit label on one row, with a stretch that keeps the field at the left; an
// empty unit adds no label, as for the time row.
QWidget* unitRow(QWidget* field, const QString& unit, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(field);
    if (!unit.isEmpty())
        h->addWidget(new QLabel(unit, row));
    h->addStretch(1);
    return row;
}

} // namespace

// startDay is a day number that DaysToDate turns into the calendar's first selected date.
TFSportsLog::TFSportsLog(double startDay, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFSportsLog"));
    setWindowTitle(QStringLiteral("Log Physical Activities"));
    setProperty("helpTopic", kHelpTopic);
    const bool kj = Configurator().EnergySystem() == eKJ;
    const QString unit = kj ? QStringLiteral("kj") : QStringLiteral("cal");

    auto* heading = new QLabel(QStringLiteral("Log <i>Extra</i> Physical Activities"), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont hf = heading->font();
    hf.setBold(true);
    heading->setFont(hf);

    // Each action has a window-wide shortcut and is added to the dialog, so its key works from any
    // child widget.
    auto makeAction = [this](const QString& text, const char* name, const QKeySequence& key) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    fLogAction = makeAction(QStringLiteral("&Log Activity"), "logAction",
                            QKeySequence(Qt::CTRL | Qt::Key_Insert));
    fDeleteAction = makeAction(QStringLiteral("&Delete (unlog) activity"), "deleteAction",
                               QKeySequence(Qt::CTRL | Qt::Key_Delete));
    fSaveAction = makeAction(QStringLiteral("&Save Changes"), "saveAction",
                             QKeySequence(Qt::CTRL | Qt::Key_S));

    // Date and logged activities.
    auto* dayGroup = new QGroupBox(QStringLiteral("Date and Logged Activities"), this);
    dayGroup->setObjectName(QStringLiteral("dayGroup"));
    fCalendar = new QCalendarWidget(dayGroup);
    fCalendar->setObjectName(QStringLiteral("calendar"));
    fCalendar->setLocale(QLocale::c());
    fCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    fCalendar->setSelectedDate(DaysToDate(startDay));
    fLogged = new QTreeWidget(dayGroup);
    fLogged->setObjectName(QStringLiteral("loggedList"));
    fLogged->setRootIsDecorated(false);
    fLogged->setUniformRowHeights(true);
    fLogged->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fLogged->setHeaderLabels(
        {QString(), QStringLiteral("Duration"), QStringLiteral("Burned"), QStringLiteral("Added")});
    fLogged->header()->setStretchLastSection(false);
    fLogged->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Column 0 stretches and the three number columns fit their contents; their cells are
    // right-aligned in redrawList.
    for (int c = 1; c < 4; ++c)
        fLogged->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // Right-clicking the logged list offers Delete through the same action as the button.
    fLogged->setContextMenuPolicy(Qt::ActionsContextMenu);
    fLogged->addAction(fDeleteAction);
    fLogged->setMinimumWidth(460);
    fDeleteButton = NamedButton(QStringLiteral("&Delete (unlog)"), "deleteButton", dayGroup);
    auto* dayLayout = new QVBoxLayout(dayGroup);
    dayLayout->addWidget(fCalendar, 0, Qt::AlignHCenter);
    dayLayout->addWidget(fLogged, 1);
    auto* deleteRow = new QHBoxLayout;
    deleteRow->addStretch(1);
    deleteRow->addWidget(fDeleteButton);
    dayLayout->addLayout(deleteRow);

    // The activity to log.
    auto* activityGroup = new QGroupBox(QStringLiteral("Activity"), this);
    activityGroup->setObjectName(QStringLiteral("activityGroup"));
    fFilter = new QLineEdit(activityGroup);
    fFilter->setObjectName(QStringLiteral("filterEdit"));
    auto* filterLabel = new QLabel(QStringLiteral("&Filter Activities:"), activityGroup);
    filterLabel->setBuddy(fFilter);
    fActivities = ActivityList("activityList", {QStringLiteral("Activity")}, activityGroup);
    fActivities->setSelectionMode(QAbstractItemView::SingleSelection);
    fActivities->setHeaderHidden(true);
    fActivities->setMinimumWidth(380);
    fName = new QLineEdit(activityGroup);
    fName->setObjectName(QStringLiteral("nameEdit"));
    fMET = new QLineEdit(activityGroup);
    fMET->setObjectName(QStringLiteral("metEdit"));
    fMET->setMaximumWidth(110);
    fDuration = DigitsEdit("durationEdit", activityGroup);
    fTime = new TTimeOfDay(activityGroup);
    fTime->setObjectName(QStringLiteral("timeEdit"));
    fBurned = readOnlyField("burnedResult", activityGroup);
    fAdditional = readOnlyField("additionalResult", activityGroup);
    fLogButton = NamedButton(QStringLiteral("&Log Activity"), "logButton", activityGroup);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ac&tivity:"), fName);
    form->addRow(QStringLiteral("&MET Value:"), fMET);
    form->addRow(QStringLiteral("D&uration:"),
                 unitRow(fDuration, QStringLiteral("minutes"), activityGroup));
    form->addRow(QStringLiteral("T&ime:"), unitRow(fTime, QString(), activityGroup));
    form->addRow(QStringLiteral("Burned:"), unitRow(fBurned, unit, activityGroup));
    form->addRow(QStringLiteral("Additional:"), unitRow(fAdditional, unit, activityGroup));
    auto* logRow = new QHBoxLayout;
    logRow->addStretch(1);
    logRow->addWidget(fLogButton);
    auto* activityLayout = new QVBoxLayout(activityGroup);
    activityLayout->addWidget(filterLabel);
    activityLayout->addWidget(fFilter);
    activityLayout->addWidget(fActivities, 1);
    activityLayout->addLayout(form);
    activityLayout->addLayout(logRow);

    auto* groups = new QHBoxLayout;
    groups->addWidget(dayGroup, 1);
    groups->addWidget(activityGroup, 1);

    fSaveButton = NamedButton(QStringLiteral("&Save Changes"), "saveButton", this);
    auto* buttons = new QDialogButtonBox(this);
    fOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    fOK->setObjectName(QStringLiteral("okButton"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addButton(HelpButton(this), QDialogButtonBox::HelpRole);
    // Neither OK nor Cancel becomes the default on its own focus; the focusChanged handler below
    // decides which button Enter presses.
    for (QPushButton* b : {fOK, cancel})
        b->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(fSaveButton);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(groups, 1);
    layout->addLayout(bottom);

    connect(fLogAction, &QAction::triggered, this, &TFSportsLog::onLog);
    connect(fDeleteAction, &QAction::triggered, this, &TFSportsLog::onDelete);
    connect(fSaveAction, &QAction::triggered, this, &TFSportsLog::onSave);
    connect(fLogButton, &QPushButton::clicked, this, &TFSportsLog::onLog);
    connect(fDeleteButton, &QPushButton::clicked, this, &TFSportsLog::onDelete);
    connect(fSaveButton, &QPushButton::clicked, this, &TFSportsLog::onSave);
    connect(fOK, &QPushButton::clicked, this, &TFSportsLog::onOK);
    connect(cancel, &QPushButton::clicked, this, &TFSportsLog::reject);
    connect(fCalendar, &QCalendarWidget::selectionChanged, this, &TFSportsLog::onDayChanged);
    connect(fFilter, &QLineEdit::textChanged, this, &TFSportsLog::onFilter);
    connect(fActivities, &QTreeWidget::itemClicked, this, &TFSportsLog::onActivityClicked);
    connect(fActivities, &QTreeWidget::itemActivated, this, &TFSportsLog::onActivityClicked);
    connect(fLogged, &QTreeWidget::itemClicked, this, &TFSportsLog::onEntryClicked);
    connect(fLogged, &QTreeWidget::itemSelectionChanged, this, &TFSportsLog::updateCommands);
    for (QLineEdit* e : {fName, fMET, fDuration})
        connect(e, &QLineEdit::textChanged, this, &TFSportsLog::recompute);

    // Enter logs the activity while its fields have the focus, and means OK elsewhere.
    fOK->setDefault(true);
    QWidget* fields = activityGroup;
    // When focus is inside the activity group but not on the activity list itself, Enter presses
    // Log; anywhere else in this window it presses OK. Focus changes in other windows are ignored.
    connect(qApp, &QApplication::focusChanged, this, [this, fields](QWidget*, QWidget* now) {
        if (now && now->window() == this)
            (fields->isAncestorOf(now) && now != fActivities ? fLogButton : fOK)->setDefault(true);
    });

    // With no activities loaded the list is filled from an empty vector; an empty filter text
    // shows every activity.
    FillActivityList(fActivities,
                     Activities() ? FilterActivities(*Activities(), QString()).Shown
                                  : std::vector<TSport*>(),
                     logColumns);
    // Loads fRMR, the logged list and the results for the start day before Save is forced off.
    onDayChanged();
    // Save starts disabled whatever updateCommands reported during onDayChanged; only onLog or
    // onDelete turn it on.
    fSaveAction->setEnabled(false);
    fSaveButton->setEnabled(false);
    fFilter->setFocus();
}

double TFSportsLog::SelectedDay() const {
    return DateToDays(fCalendar->selectedDate());
}

// fRMR is set first, because both redrawList and recompute read it for the selected day.
void TFSportsLog::onDayChanged() {
    fRMR = DayActivityRMR(SelectedDay());
    redrawList();
    recompute();
}

void TFSportsLog::redrawList() {
    const double day = SelectedDay();
    fLogged->headerItem()->setText(0, TSportsLog::ListCaption(day));
    // Blocks itemSelectionChanged while the list is cleared and refilled; updateCommands is called
    // once at the end instead.
    const QSignalBlocker block(fLogged);
    fLogged->clear();
    for (const TLoggedActivityRow& r : fLog.Rows(day, fRMR, Configurator().EnergySystem())) {
        auto* item = new QTreeWidgetItem(fLogged, {r.Caption, r.Duration, r.Burned, r.Added});
        // Keeps the entry's index within the day's entries, which onEntryClicked and onDelete use
        // to look up the same record in DayEntries.
        item->setData(0, Qt::UserRole, r.Entry);
        for (int c = 1; c < 4; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    updateCommands();
}

// Burned, Additional and whether the entry can be logged all come from TSportsLog::FieldState, so
// Log and its shortcut are enabled only while the name, MET and duration text give a loggable
// entry.
void TFSportsLog::recompute() {
    const TActivityFieldState s = TSportsLog::FieldState(
        fName->text(), fMET->text(), fDuration->text(), fRMR, Configurator().EnergySystem());
    fBurned->setText(s.Burned);
    fAdditional->setText(s.Additional);
    fLogAction->setEnabled(s.CanLog);
    fLogButton->setEnabled(s.CanLog);
}

// Delete works on exactly one selected entry. Save can only be switched off here: it stays on
// while it was already on and fLog still has pending changes.
void TFSportsLog::updateCommands() {
    const bool one = fLogged->selectedItems().size() == 1;
    fDeleteAction->setEnabled(one);
    fDeleteButton->setEnabled(one);
    const bool pending = fLog.HasPending();
    fSaveAction->setEnabled(pending && fSaveAction->isEnabled());
    fSaveButton->setEnabled(fSaveAction->isEnabled());
}

// Clearing MET and duration fires recompute through textChanged, so the results and Log follow the
// cleared fields; the name field is kept.
void TFSportsLog::onFilter() {
    fMET->clear();
    fDuration->clear();
    ShowMatchingActivities(fActivities, fFilter->text(), logColumns);
}

void TFSportsLog::onActivityClicked() {
    const std::vector<TSport*> s = SelectedSports(fActivities);
    // A single selected activity wins; otherwise the current item's sport is used, and a row
    // without a sport changes nothing.
    const TSport* sport = s.size() == 1 ? s.front() : SportOfItem(fActivities->currentItem());
    if (!sport)
        return;
    fMET->setText(METText(sport->METValue));
    // The duration starts at the activity's default period, in minutes as the field's label says.
    fDuration->setText(QString::number(sport->DefaultPeriod));
    fName->setText(logColumns(*sport).front());
    recompute();
}

// Copies one logged entry's name, MET, duration and time back into the fields, so it can be logged
// again as a new entry. An index that no longer fits the day's entries is ignored.
void TFSportsLog::onEntryClicked() {
    const QList<QTreeWidgetItem*> selected = fLogged->selectedItems();
    if (selected.size() != 1)
        return;
    const int entry = selected.front()->data(0, Qt::UserRole).toInt();
    const std::vector<TSECERec> entries = fLog.DayEntries(SelectedDay());
    if (entry < 0 || entry >= static_cast<int>(entries.size()))
        return;
    const TSECERec& e = entries[entry];
    fName->setText(e.secName);
    fMET->setText(METText(e.secMET));
    fDuration->setText(QString::number(e.secDUR));
    fTime->SetDayTime(e.secTime);
    recompute();
}

void TFSportsLog::onLog() {
    // If LogActivity rejects the fields nothing changes; otherwise Save is enabled before
    // redrawList, whose updateCommands keeps it on because the day is now pending.
    if (!fLog.LogActivity(SelectedDay(), fTime->DayTime(), fName->text(), fMET->text(),
                          fDuration->text()))
        return;
    fSaveAction->setEnabled(true);
    redrawList();
}

void TFSportsLog::onDelete() {
    const QList<QTreeWidgetItem*> selected = fLogged->selectedItems();
    if (selected.size() != 1)
        return;
    const int entry = selected.front()->data(0, Qt::UserRole).toInt();
    const std::vector<TSECERec> entries = fLog.DayEntries(SelectedDay());
    if (entry < 0 || entry >= static_cast<int>(entries.size()))
        return;
    // The user confirms by the entry's name; the index is checked against the current day's
    // entries first.
    if (!Dialogs().Question(TSportsLog::DeleteQuestion(entries[entry].secName)))
        return;
    if (!fLog.DeleteEntry(SelectedDay(), entry))
        return;
    fSaveAction->setEnabled(true);
    redrawList();
}

// Does nothing when no day is pending. After the save fRMR is read again for the selected day, and
// the list and results are redrawn with it.
void TFSportsLog::onSave() {
    if (!fLog.HasPending())
        return;
    fLog.Save();
    fSaveAction->setEnabled(false);
    fRMR = DayActivityRMR(SelectedDay());
    redrawList();
    recompute();
}

// OK saves pending days without asking before closing.
void TFSportsLog::onOK() {
    if (fLog.HasPending())
        onSave();
    accept();
}

// Asks about saving only while Save is enabled and days are pending; whether or not they are
// saved, fLog then drops whatever is still pending.
void TFSportsLog::reject() {
    if (fLog.HasPending() && fSaveAction->isEnabled() &&
        Dialogs().Question(TSportsLog::SaveQuestion()))
        onSave();
    fLog.Discard();
    QDialog::reject();
}
