/*
 * Holds four small modal dialogs: naming and timing a new meal, a menu's name, notes and
 * composition, choosing a saved menu, and choosing the day whose food log to open. Each
 * constructor builds and fills its widgets. TFNewMeal and TFMenuOptions check the name in an
 * accept override and show Dialogs().Warning on failure. TFMenuOptions writes its result with
 * ApplyMenuOptions inside accept. The other dialogs are read by the caller after they close,
 * through MealName and MealTime, SelectedMenu or SelectedDay.
 */
#include "nutrition/screens/MenuDialogForms.h"

#include "base/Configurator.h"
#include "base/DialogService.h"
#include "nutrition/MenuDialogs.h"
#include "nutrition/screens/EnergyPie.h"
#include "storage/DateTime.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/UnitEdits.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// OK (the default button), Cancel and, with a topic, Help in a row at the right.
QHBoxLayout* buttonRow(QDialog* d, const QString& okText, bool help) {
    // Connecting to &QDialog::accept still dispatches virtually, so a dialog's own accept override
    // runs its checks.
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* ok = NamedButton(okText, "okButton", d);
    ok->setDefault(true);
    QPushButton* cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", d);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
    if (help)
        row->addWidget(HelpButton(d));
    return row;
}
} // namespace

// ---------------------------------------------------------------------------------------------

TFNewMeal::TFNewMeal(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFNewMeal"));
    setWindowTitle(QStringLiteral("New meal"));
    // The default name starts selected, so typing replaces it.
    fName = new QLineEdit(kNewMealDefaultName, this);
    fName->setObjectName(QStringLiteral("mealNameEdit"));
    fName->selectAll();
    fTime = new TTimeOfDay(this);
    fTime->setObjectName(QStringLiteral("mealTimeEdit"));
    // The new meal's time starts at the current clock time.
    fTime->SetDayTime(Clock::NowDays());
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Meal &name:"), fName);
    form->addRow(QStringLiteral("Meal &time:"), fTime);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow(this, QStringLiteral("OK"), false));
    fName->setFocus();
}

QString TFNewMeal::MealName() const {
    return fName->text();
}

double TFNewMeal::MealTime() const {
    return fTime->DayTime();
}

void TFNewMeal::accept() {
    // An empty error string means the name is accepted.
    const QString error = CheckNewMealName(fName->text());
    if (!error.isEmpty()) {
        Dialogs().Warning(error);
        fName->setFocus();
        return;
    }
    QDialog::accept();
}

// ---------------------------------------------------------------------------------------------

TFMenuOptions::TFMenuOptions(TDaysMeals& day, QWidget* parent) : QDialog(parent), fDay(day) {
    setObjectName(QStringLiteral("TFMenuOptions"));
    setProperty("helpTopic", kHelpTopic);
    // Titles, labels, the name and whether it may be edited all come from MenuOptionsTexts for
    // this day.
    const TMenuOptionsTexts t = MenuOptionsTexts(day);
    setWindowTitle(t.Title);

    fName = new QLineEdit(t.Name, this);
    fName->setObjectName(QStringLiteral("menuNameEdit"));
    // A read-only name is still passed through CheckMenuName in accept.
    fName->setReadOnly(!t.NameEditable);
    fNotes = new QPlainTextEdit(day.MenuNotes, this);
    fNotes->setObjectName(QStringLiteral("menuNotesEdit"));
    // Tab moves focus on instead of typing a tab into the notes.
    fNotes->setTabChangesFocus(true);
    // The notes box grows to at most six lines.
    fNotes->setMaximumHeight(fNotes->fontMetrics().lineSpacing() * 6);

    // The energy unit setting picks both the headings and the formatting of the composition
    // values.
    const bool kj = Configurator().EnergySystem() == eKJ;
    const TDietComp comp = day.GetDietComp();
    auto* compBox = new QGroupBox(t.CompositionLabel, this);
    compBox->setObjectName(QStringLiteral("compositionGroup"));
    auto* pieLabel = new QLabel(QStringLiteral("Food Composition"), compBox);
    auto* pie = new TEnergyPie(compBox);
    pie->setObjectName(QStringLiteral("compositionPie"));
    pie->SetComposition(comp);
    auto* table = new QTableWidget(1, 7, compBox);
    table->setObjectName(QStringLiteral("compositionTable"));
    table->setHorizontalHeaderLabels(CompositionHeadings(kj));
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    const QStringList values = CompositionRow(comp, kj);
    // Cells are filled up to the number of values CompositionRow returns.
    for (int c = 0; c < values.size(); ++c) {
        auto* item = new QTableWidgetItem(values[c]);
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(0, c, item);
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is the header plus one row plus the frame on both sides, so the single row shows
    // without scroll bars or empty space.
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() + table->rowHeight(0) +
                          2 * table->frameWidth());
    auto* compLayout = new QVBoxLayout(compBox);
    compLayout->addWidget(pieLabel);
    pie->setMinimumHeight(200);
    compLayout->addWidget(pie, 1);
    compLayout->addWidget(table);

    auto* form = new QFormLayout;
    auto* nameLabel = new QLabel(t.NameLabel, this);
    nameLabel->setBuddy(fName);
    auto* notesLabel = new QLabel(t.NotesLabel, this);
    notesLabel->setBuddy(fNotes);
    form->addRow(nameLabel, fName);
    form->addRow(notesLabel, fNotes);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(compBox, 1);
    layout->addLayout(buttonRow(this, QStringLiteral("OK"), true));
    setMinimumSize(640, 480);
    (t.NameEditable ? static_cast<QWidget*>(fName) : fNotes)->setFocus();
}

void TFMenuOptions::accept() {
    const QString error = CheckMenuName(fName->text());
    if (!error.isEmpty()) {
        Dialogs().Warning(error);
        fName->setFocus();
        return;
    }
    // The name and notes are written to the day only after the name check passes.
    ApplyMenuOptions(fDay, fName->text(), fNotes->toPlainText());
    QDialog::accept();
}

// ---------------------------------------------------------------------------------------------

TFOpenMenu::TFOpenMenu(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFOpenMenu"));
    setWindowTitle(QStringLiteral("Open a saved menu..."));
    setProperty("helpTopic", kHelpTopic);
    auto* caption = new QLabel(QStringLiteral("Open one of the saved menus..."), this);
    fList = new QListWidget(this);
    fList->setObjectName(QStringLiteral("menuList"));
    // List rows index the saved menus; SelectedMenu returns the current row, or -1 if there is
    // none.
    fList->addItems(SavedMenuNames());
    fNotes = new QPlainTextEdit(this);
    fNotes->setObjectName(QStringLiteral("menuNotes"));
    fNotes->setReadOnly(true);
    fNotes->setTabChangesFocus(true);
    auto* listLabel = new QLabel(QStringLiteral("&Saved Menus"), this);
    listLabel->setBuddy(fList);
    auto* notesLabel = new QLabel(QStringLiteral("Menu &Notes"), this);
    notesLabel->setBuddy(fNotes);

    auto* row = new QHBoxLayout;
    row->addStretch();
    fOpen = NamedButton(QStringLiteral("&Open"), "openButton", this);
    fOpen->setDefault(true);
    QPushButton* cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    row->addWidget(fOpen);
    row->addWidget(cancel);
    row->addWidget(HelpButton(this));
    connect(fOpen, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(fList, &QListWidget::currentRowChanged, this, [this](int r) {
        // The notes follow the highlighted menu, and Open is enabled only while a row is current.
        fNotes->setPlainText(SavedMenuNotes(r));
        fOpen->setEnabled(r >= 0);
    });
    connect(fList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(listLabel);
    layout->addWidget(fList, 2);
    layout->addWidget(notesLabel);
    layout->addWidget(fNotes, 1);
    layout->addLayout(row);
    setMinimumSize(420, 400);
    // Open starts disabled; setCurrentRow(0) then enables it through currentRowChanged, so an
    // empty list leaves it disabled.
    fOpen->setEnabled(false);
    if (fList->count() > 0)
        fList->setCurrentRow(0);
    fList->setFocus();
}

int TFOpenMenu::SelectedMenu() const {
    return fList->currentRow();
}

// ---------------------------------------------------------------------------------------------

TFOpenLog::TFOpenLog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFOpenLog"));
    setWindowTitle(QStringLiteral("Open food log..."));
    setProperty("helpTopic", kHelpTopic);
    auto* caption = new QLabel(QStringLiteral("Open the food log for a date..."), this);
    auto* calLabel = new QLabel(QStringLiteral("Select a day..."), this);
    fCalendar = new QCalendarWidget(this);
    fCalendar->setObjectName(QStringLiteral("calendar"));
    // The C locale fixes the calendar's day and month names no matter what the system locale is.
    fCalendar->setLocale(QLocale::c());
    const int today = Clock::Today();
    fCalendar->setSelectedDate(DaysToDate(today));
    calLabel->setBuddy(fCalendar);

    static const char* const names[] = {"dayBeforeYesterdayButton", "yesterdayButton",
                                        "todayButton", "tomorrowButton"};
    auto* days = new QVBoxLayout;
    int n = 0;
    for (const TQuickDay& q : QuickLogDays(today)) {
        // Each quick-day button takes the next object name, in the order QuickLogDays returns the
        // days.
        QPushButton* b = NamedButton(q.Caption, names[n++], this);
        // The day is captured by value, so each button selects its own date.
        const int day = q.Day;
        connect(b, &QPushButton::clicked, this,
                [this, day] { fCalendar->setSelectedDate(DaysToDate(day)); });
        days->addWidget(b);
    }
    days->addStretch();

    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* open = NamedButton(QStringLiteral("&Open"), "openButton", this);
    open->setDefault(true);
    QPushButton* cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    row->addWidget(open);
    row->addWidget(cancel);
    row->addWidget(HelpButton(this));
    connect(open, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a date (double-click or Enter) opens it like the Open button.
    connect(fCalendar, &QCalendarWidget::activated, this, [this] { accept(); });

    auto* middle = new QHBoxLayout;
    middle->addWidget(fCalendar, 1);
    middle->addLayout(days);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(calLabel);
    layout->addLayout(middle);
    layout->addLayout(row);
    fCalendar->setFocus();
}

int TFOpenLog::SelectedDay() const {
    // SelectedDay converts the selected date to a day number and returns it through WholeDay.
    return WholeDay(DateToDays(fCalendar->selectedDate()));
}
