/*
 * Lets the user pick either a workout logged on a calendar day or a workout template, each shown
 * in its own tab as a list with name and duration. The template list is filled once, while the
 * logged list and its tab caption are refilled whenever the calendar selection changes. Open is
 * enabled only while the list in the visible tab has exactly one selected row. Choice reads that
 * same list, so the answer depends on the tab shown when the dialog closes. ChooseWorkoutToOpen
 * runs the dialog and passes the choice out only when it is accepted with a valid index.
 */
#include "training/screens/OpenWorkoutForm.h"

#include "storage/DateTime.h"
#include "training/TrainingDialogs.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The name column takes the spare width and the duration column fits its text. Single selection
// lets updateOpen and Choice count on at most one selected row.
QTreeWidget* workoutList(const char* name, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setHeaderLabels({QStringLiteral("Workout"), QStringLiteral("Duration")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list->setMinimumWidth(360);
    return list;
}

// Makes the first row current, which in single selection also selects it, so Open works at once.
// An empty list leaves nothing selected.
void fill(QTreeWidget* list, const std::vector<TWorkoutLine>& lines) {
    list->clear();
    for (const TWorkoutLine& line : lines)
        list->addTopLevelItem(new QTreeWidgetItem({line.Name, line.Duration}));
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
}
} // namespace

TFOpenW::TFOpenW(double day, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFOpenW"));
    setWindowTitle(QStringLiteral("Open a workout"));
    setProperty("helpTopic", kHelpTopic);

    auto* caption = new QLabel(QStringLiteral("Open a logged workout or a workout template"), this);
    caption->setObjectName(QStringLiteral("captionLabel"));
    fCalendar = new QCalendarWidget(this);
    fCalendar->setObjectName(QStringLiteral("calendar"));
    fCalendar->setLocale(QLocale::c());
    // DaysToDate turns the caller's day count into the date the calendar starts on.
    fCalendar->setSelectedDate(DaysToDate(day));

    fTabs = new QTabWidget(this);
    fTabs->setObjectName(QStringLiteral("listTabs"));
    fLogged = workoutList("loggedList", fTabs);
    fTemplates = workoutList("templatesList", fTabs);
    // The logged tab's caption is left empty here because fillLogged sets it for the chosen day.
    fTabs->addTab(fLogged, QString());
    fTabs->addTab(fTemplates, QStringLiteral("Workout &Templates"));
    fill(fTemplates, TemplateLines());

    fOpen = NamedButton(QStringLiteral("&Open"), "openButton", this);
    fOpen->setDefault(true);
    QPushButton* cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    // Accepts only while Open is enabled, meaning exactly one row is selected in the visible list.
    connect(fOpen, &QPushButton::clicked, this, [this] {
        if (fOpen->isEnabled())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(fOpen);
    buttons->addWidget(cancel);
    buttons->addWidget(HelpButton(this));

    for (QTreeWidget* list : {fLogged, fTemplates}) {
        connect(list, &QTreeWidget::itemSelectionChanged, this, &TFOpenW::updateOpen);
        // Making the clicked item current first ensures updateOpen sees it selected before the
        // enabled check decides whether to accept.
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list](QTreeWidgetItem* item) {
            list->setCurrentItem(item);
            updateOpen();
            if (fOpen->isEnabled())
                accept();
        });
    }
    connect(fTabs, &QTabWidget::currentChanged, this, &TFOpenW::updateOpen);
    connect(fCalendar, &QCalendarWidget::selectionChanged, this, &TFOpenW::fillLogged);

    auto* middle = new QHBoxLayout;
    middle->addWidget(fCalendar);
    middle->addWidget(fTabs, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    // Runs after the lists, tabs and signals exist, because it fills the logged list, sets its
    // caption and updates Open.
    fillLogged();
    // A day without workouts starts on the templates when there are any.
    if (fLogged->topLevelItemCount() == 0 && fTemplates->topLevelItemCount() > 0)
        fTabs->setCurrentWidget(fTemplates);
    currentList()->setFocus();
}

void TFOpenW::fillLogged() {
    const double day = DateToDays(fCalendar->selectedDate());
    fill(fLogged, DayWorkoutLines(day));
    fTabs->setTabText(
        0, LoggedWorkoutsTabText(day).replace(QStringLiteral("Logged"), QStringLiteral("&Logged")));
    updateOpen();
}

QTreeWidget* TFOpenW::currentList() const {
    // Any tab other than the templates one counts as the logged list.
    return fTabs->currentWidget() == fTemplates ? fTemplates : fLogged;
}

void TFOpenW::updateOpen() {
    fOpen->setEnabled(currentList()->selectedItems().size() == 1);
}

TWorkoutChoice TFOpenW::Choice() const {
    TWorkoutChoice c;
    QTreeWidget* list = currentList();
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.size() != 1)
        return c;
    c.IsTemplate = list == fTemplates;
    c.Index = list->indexOfTopLevelItem(selected.front());
    // Only a logged workout gets a Day, the whole day of the calendar date. A template keeps Day
    // at -1.
    if (!c.IsTemplate)
        c.Day = WholeDay(DateToDays(fCalendar->selectedDate()));
    return c;
}

bool ChooseWorkoutToOpen(QWidget* parent, double day, TWorkoutChoice& choice) {
    TFOpenW screen(day, parent);
    if (ExecScreen(screen) != QDialog::Accepted)
        return false;
    const TWorkoutChoice c = screen.Choice();
    // Index stays -1 when no single row was selected at close, and that counts as no choice.
    if (c.Index < 0)
        return false;
    choice = c;
    return true;
}
