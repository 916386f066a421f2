/*
 * The training log window shows the tabs of open workouts and templates held in a TTrainingLog, a
 * header of fields for the current tab, a TTrainGridView of its rows, and summary panels. showTab
 * copies the current tab into the fields and grid while fShowing is set, so the change signals
 * that filling causes are ignored. Header edits mark the tab modified and recompute the panels.
 * verify runs before leaving a tab, adding, opening, saving, printing and OK, and on failure keeps
 * the user on the failing field. Whenever the code changes tabs itself, it blocks the tab bar's
 * signals. fShownTab records which tab the fields show.
 */
#include "training/screens/TrainForm.h"

#include "activities/screens/SelectMETForm.h"
#include "base/Configurator.h"
#include "base/DialogService.h"
#include "base/Formatting.h"
#include "reports/WorkoutReport.h"
#include "reports/screens/ShowReportForm.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "training/TrainingOptions.h"
#include "training/WorkoutTemplates.h"
#include "training/RoundWeights.h"
#include "training/TrainColumns.h"
#include "training/screens/DrillsForm.h"
#include "training/screens/HideColumnsForm.h"
#include "training/screens/MuscleGainCalcForm.h"
#include "training/screens/OpenWorkoutForm.h"
#include "training/screens/PrilepinForm.h"
#include "training/screens/RMCalcForm.h"
#include "training/screens/RoundWeightsForm.h"
#include "training/screens/TrainingOptionsForm.h"
#include "training/screens/UserColumnsForm.h"
#include "training/screens/PRsForm.h"
#include "training/screens/TrainGridView.h"
#include "widgets/HelpHook.h"
#include "widgets/HelpMenus.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"
#include "widgets/UnitEdits.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <iterator>

namespace {

// One entry of the activity list: its caption ends in " - " followed by the MET value, which
// presetText reformats.
struct TPreset {
    const char* caption;
    double met;
};
const TPreset kPresets[] = {
    {"Weightlifting, light - 3", 3},
    {"Weightlifting, heavy, vigorous effort - 6", 6},
    {"Circuit Training(minimal rest) - 8", 8},
    {"Calisthenincs, vigorous effort - 8", 8},
    {"Calisthenincs, light or moderate effort - 3.5", 3.5},
    {"Passive Stretching - 2.5", 2.5},
};

// The caption of a preset with the configured decimal character.
QString presetText(const TPreset& p) {
    // The number after the last " - " is replaced with met in the configured format; "Passive
    // Stretching - 2.5" keeps "Passive Stretching - " and appends FormatNumber(2.5, 2).
    QString c = QString::fromLatin1(p.caption);
    const int dash = c.lastIndexOf(QStringLiteral(" - "));
    return c.left(dash + 3) + FormatNumber(p.met, 2);
}

QLabel* valueLabel(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned labels with a common minimum width keep the panel values lined up.
    l->setMinimumWidth(90);
    return l;
}

QString metText(float met) {
    // A negative MET means none is set and shows as empty; reject compares the field against this
    // same text.
    return met < 0 ? QString() : FormatNumber(met, 2);
}

} // namespace

TFTrain::TFTrain(double day, QWidget* parent) : QDialog(parent), fLog(day) {
    setObjectName(QStringLiteral("TFTrain"));
    setWindowTitle(QStringLiteral("Training Logs, Workouts and Workout Templates"));
    setProperty("helpTopic", kHelpTopic);
    setSizeGripEnabled(true);

    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("trainMenuBar"));

    fTabs = new QTabBar(this);
    fTabs->setObjectName(QStringLiteral("workoutTabs"));
    fTabs->setExpanding(false);
    fTabs->setUsesScrollButtons(true);
    fTabs->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter on the tab bar handles dragging one tab onto another, which leads to DropTab.
    fTabs->installEventFilter(this);

    fGrid = new TTrainGridView(this);
    fGrid->setObjectName(QStringLiteral("trainGrid"));
    // With ActionsContextMenu, right-clicking the grid lists the row actions buildMenus attaches
    // to it, and the header lists the column actions.
    fGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    fGrid->horizontalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);
    fGrid->setMinimumHeight(220);

    // buildMenus must run after fGrid exists, because it attaches actions to the grid and its
    // header.
    buildMenus(bar);
    QWidget* header = buildHeader();
    QWidget* panels = buildPanels();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addButton(HelpButton(this), QDialogButtonBox::HelpRole);
    // Enter belongs to the grid and the fields; OK is clicked, not defaulted.
    for (QPushButton* b : {ok, cancel})
        b->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TFTrain::onOK);
    connect(cancel, &QPushButton::clicked, this, &TFTrain::reject);

    auto* work = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(header);
    left->addWidget(fGrid, 1);
    work->addLayout(left, 1);
    work->addWidget(panels);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(fTabs);
    layout->addLayout(work, 1);
    layout->addWidget(buttons);

    connect(fTabs, &QTabBar::currentChanged, this, &TFTrain::onTabChanged);
    connect(fTabs, &QTabBar::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Right-clicking a tab first makes it current. That change goes through onTabChanged,
        // which may refuse and switch back, so the menu opens only when the switch took effect.
        const int i = fTabs->tabAt(pos);
        if (i < 0)
            return;
        fTabs->setCurrentIndex(i);
        if (fTabs->currentIndex() != i)
            return;
        QMenu menu(this);
        for (const char* name : {"saveAction", "closeAction", "printAction", "deleteAction"})
            menu.addAction(Action(QLatin1String(name)));
        menu.exec(fTabs->mapToGlobal(pos));
    });
    connect(fGrid, &TTrainGridView::workoutEdited, this, [this] {
        // Every grid edit marks the tab modified and refreshes the panels.
        markModified();
        recompute();
    });
    connect(fGrid, &TTrainGridView::currentRowChanged, this, [this](int row) {
        // The row is stored in the tab so that showTab can restore the cursor when the user
        // returns to it.
        if (TTrainTab* t = fLog.CurrentTab())
            t->CurRow = row;
        recompute();
    });

    // Opening: the day's only workout, the choice among several, or a new workout.
    const TTrainingLog::TStart start = fLog.Start();
    // An unreadable day is reported, but opening continues, ending with a new workout if nothing
    // else was opened.
    if (start == TTrainingLog::TStart::Unreadable)
        Dialogs().Warning(UnreadableDayMessage(day));
    if (start == TTrainingLog::TStart::ChooseFromDay)
        openFrom(fLog.CalendarDay());
    // The window never starts without a tab; an empty log gets a new workout for the current
    // moment.
    if (fLog.TabCount() == 0)
        fLog.NewWorkout(Clock::NowDays());
    for (int i = fTabs->count(); i < fLog.TabCount(); ++i) {
        // Signals stay blocked so onTabChanged does not verify or show anything before the
        // explicit showTab below.
        const QSignalBlocker block(fTabs);
        fTabs->addTab(QString());
        updateTabCaption(i);
    }
    {
        const QSignalBlocker block(fTabs);
        fTabs->setCurrentIndex(fLog.Current());
    }
    showTab();
    resize(1240, 680);
    fGrid->setFocus();
}

TFTrain::~TFTrain() {
    // Closing always goes through done(); this only matters for a screen dropped unclosed.
    try {
        // The destructor swallows the error, because an exception must not leave it.
        if (TemplateFileOpen())
            CloseTemplateFile();
    } catch (const EHalvoraError&) {
    }
}

// Creates a named action on the dialog with a window-wide shortcut, adds it to menu when one is
// given, and registers it in fActions under its object name. An action without a slot is created
// disabled.
QAction* TFTrain::makeAction(QMenu* menu, const QString& text, const char* name,
                             const QKeySequence& key, void (TFTrain::*slot)()) {
    auto* a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    if (menu)
        menu->addAction(a);
    if (slot)
        connect(a, &QAction::triggered, this, slot);
    else
        a->setEnabled(false);
    fActions.insert(a->objectName(), a);
    return a;
}

void TFTrain::buildMenus(QMenuBar* bar) {
    QMenu* workouts = bar->addMenu(QStringLiteral("&Workouts"));
    makeAction(workouts, QStringLiteral("&New Workout"), "newWorkoutAction",
               QKeySequence(Qt::CTRL | Qt::Key_N), &TFTrain::onNewWorkout);
    makeAction(workouts, QStringLiteral("New Workout &Template"), "newTemplateAction",
               QKeySequence(Qt::CTRL | Qt::Key_T), &TFTrain::onNewTemplate);
    makeAction(workouts, QStringLiteral("&Open a Workout/Template..."), "openAction",
               QKeySequence(Qt::CTRL | Qt::Key_O), &TFTrain::onOpen);
    workouts->addSeparator();
    makeAction(workouts, QStringLiteral("&Save"), "saveAction", QKeySequence(Qt::CTRL | Qt::Key_S),
               &TFTrain::onSave);
    makeAction(workouts, QStringLiteral("&Close"), "closeAction", {}, &TFTrain::onClose);
    makeAction(workouts, QStringLiteral("&Delete"), "deleteAction", {}, &TFTrain::onDelete);
    workouts->addSeparator();
    makeAction(workouts, QStringLiteral("&Print"), "printAction", QKeySequence(Qt::CTRL | Qt::Key_P),
               &TFTrain::onPrint);

    // Row commands: their keys work while the grid has the focus.
    QMenu* rows = bar->addMenu(QStringLiteral("&Rows"));
    const struct {
        const char* text;
        const char* name;
        QKeySequence key;
        void (TFTrain::*slot)();
        bool separatorAfter;
    } rowCommands[] = {
        {"Insert &Section", "insertSectionAction", QKeySequence(Qt::CTRL | Qt::Key_Insert),
         &TFTrain::onInsertSection, false},
        {"Insert &Empty Row", "insertEmptyRowAction", QKeySequence(Qt::CTRL | Qt::Key_E),
         &TFTrain::onInsertEmptyRow, false},
        {"&Repeat Row", "repeatRowAction", QKeySequence(Qt::CTRL | Qt::Key_R),
         &TFTrain::onRepeatRow, false},
        {"&Delete Row", "deleteRowAction", QKeySequence(Qt::CTRL | Qt::Key_Delete),
         &TFTrain::onDeleteRow, true},
        {"Move Row &Up", "moveRowUpAction", QKeySequence(Qt::CTRL | Qt::Key_Up),
         &TFTrain::onMoveRowUp, false},
        {"Move Row Do&wn", "moveRowDownAction", QKeySequence(Qt::CTRL | Qt::Key_Down),
         &TFTrain::onMoveRowDown, true},
        {"&Copy Row/Section", "copyRowAction", QKeySequence(Qt::CTRL | Qt::Key_C),
         &TFTrain::onCopyRow, false},
        {"Copy &Workout", "copyWorkoutAction", QKeySequence(Qt::CTRL | Qt::Key_W),
         &TFTrain::onCopyWorkout, false},
        {"&Paste Row/Section/Workout", "pasteAction", QKeySequence(Qt::CTRL | Qt::Key_V),
         &TFTrain::onPaste, false},
    };
    for (const auto& c : rowCommands) {
        QAction* a = makeAction(rows, QString::fromLatin1(c.text), c.name, c.key, c.slot);
        // Row actions are moved from the dialog to the grid with a widget-with-children context,
        // so Ctrl+C, Ctrl+V and the rest fire only while the grid or its cell editor has the
        // focus, not in the header fields.
        removeAction(a);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        fGrid->addAction(a);
        // The menu's separators are repeated in the grid's context menu, which is built from the
        // grid's action list.
        if (c.separatorAfter) {
            rows->addSeparator();
            auto* sep = new QAction(fGrid);
            sep->setSeparator(true);
            fGrid->addAction(sep);
        }
    }

    QMenu* columns = bar->addMenu(QStringLiteral("&Columns"));
    QHeaderView* header = fGrid->horizontalHeader();
    // The column actions also go on the header view, so right-clicking a column header offers
    // them.
    for (QAction* a :
         {makeAction(columns, QStringLiteral("&Hide/Show Columns..."), "hideShowColumnsAction", {},
                     &TFTrain::onHideShowColumns),
          makeAction(columns, QStringLiteral("Make Current Column State &DEFAULT"),
                     "defaultColumnsAction", {}, &TFTrain::onMakeDefaultColumns),
          makeAction(columns, QStringLiteral("&Add/Edit/Delete User Defined Columns..."),
                     "userColumnsAction", {}, &TFTrain::onUserColumns)})
        header->addAction(a);

    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    makeAction(tools, QStringLiteral("&Round Weights..."), "roundWeightsAction", {},
               &TFTrain::onRoundWeights);
    tools->addSeparator();
    makeAction(tools,
               QStringLiteral("&Assess the maximal strength for various repetition ranges..."),
               "rmCalcAction", {}, &TFTrain::onRMCalc);
    makeAction(tools, QStringLiteral("&Calculate strength goals to gain X amount of muscle"),
               "muscleGainAction", {}, &TFTrain::onMuscleGainCalc);
    makeAction(tools, QStringLiteral("&Prilepin's Table..."), "prilepinAction", {},
               &TFTrain::onPrilepin);
    tools->addSeparator();
    makeAction(tools, QStringLiteral("&Options..."), "optionsAction", {}, &TFTrain::onOptions);

    QMenu* exercises = bar->addMenu(QStringLiteral("&Exercises"));
    makeAction(exercises, QStringLiteral("&Exercise Dictionary..."), "exerciseDictionaryAction", {},
               &TFTrain::onExerciseDictionary);
    QMenu* records = bar->addMenu(QStringLiteral("Rec&ords"));
    makeAction(records, QStringLiteral("&My Records..."), "myRecordsAction", {},
               &TFTrain::onMyRecords);
    QMenu* tips = bar->addMenu(QStringLiteral("T&ips"));
    tips->setObjectName(QStringLiteral("tipsMenu"));
    AddHelpTopicItems(tips, TrainingTipItems());
}

QWidget* TFTrain::buildHeader() {
    auto* box = new QWidget(this);
    fName = new QLineEdit(box);
    fName->setObjectName(QStringLiteral("nameEdit"));
    fDate = new QLineEdit(box);
    fDate->setObjectName(QStringLiteral("dateEdit"));
    fDate->setMaximumWidth(170);
    fTime = new TTimeOfDay(box);
    fTime->setObjectName(QStringLiteral("timeEdit"));
    fDuration = new QLineEdit(box);
    fDuration->setObjectName(QStringLiteral("durationEdit"));
    fDuration->setMaximumWidth(70);
    fNotes = new QPlainTextEdit(box);
    fNotes->setObjectName(QStringLiteral("notesEdit"));
    fNotes->setTabChangesFocus(true);
    // The notes box is two single-line edits tall plus 6 pixels.
    fNotes->setFixedHeight(fName->sizeHint().height() * 2 + 6);
    fMET = new QLineEdit(box);
    fMET->setObjectName(QStringLiteral("metEdit"));
    fMET->setMaximumWidth(70);
    fActivity = new QComboBox(box);
    fActivity->setObjectName(QStringLiteral("activityCombo"));
    fActivity->setEditable(true);
    fActivity->setInsertPolicy(QComboBox::NoInsert);
    fActivity->setMinimumContentsLength(28);
    for (const TPreset& p : kPresets)
        fActivity->addItem(presetText(p));
    // No preset is chosen at first; showTab sets the activity text from the workout.
    fActivity->setCurrentIndex(-1);
    fSelectMET = new QPushButton(QStringLiteral("<.."), box);
    fSelectMET->setObjectName(QStringLiteral("selectMETButton"));
    fSelectMET->setAutoDefault(false);
    fSelectMET->setToolTip(QStringLiteral("Choose an activity and its MET value"));
    fSelectMET->setMaximumWidth(40);

    auto label = [box](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, box);
        l->setBuddy(buddy);
        return l;
    };
    // The date and time labels are kept as members so showTab can hide them together with their
    // fields for templates.
    fDateLabel = label(QStringLiteral("&Date:"), fDate);
    fTimeLabel = label(QStringLiteral("T&ime:"), fTime);

    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(label(QStringLiteral("Workout &Name:"), fName), 0, 0);
    grid->addWidget(fName, 0, 1, 1, 3);
    grid->addWidget(fDateLabel, 0, 4);
    grid->addWidget(fDate, 0, 5);
    grid->addWidget(fTimeLabel, 0, 6);
    grid->addWidget(fTime, 0, 7);
    grid->addWidget(label(QStringLiteral("D&uration:"), fDuration), 0, 8);
    auto* dur = new QHBoxLayout;
    dur->addWidget(fDuration);
    dur->addWidget(new QLabel(QStringLiteral("min"), box));
    grid->addLayout(dur, 0, 9);

    auto* metGroup = new QGroupBox(QStringLiteral("Workout Activity"), box);
    metGroup->setObjectName(QStringLiteral("metGroup"));
    auto* met = new QHBoxLayout(metGroup);
    met->addWidget(label(QStringLiteral("&MET Value:"), fMET));
    met->addWidget(fMET);
    met->addWidget(label(QStringLiteral("&Activity:"), fActivity));
    met->addWidget(fActivity, 1);
    met->addWidget(fSelectMET);
    grid->addWidget(label(QStringLiteral("No&tes"), fNotes), 1, 0, Qt::AlignTop);
    grid->addWidget(fNotes, 1, 1, 1, 3);
    grid->addWidget(metGroup, 1, 4, 1, 6);
    grid->setColumnStretch(1, 1);

    connect(fName, &QLineEdit::editingFinished, this, &TFTrain::onNameEdited);
    connect(fDate, &QLineEdit::editingFinished, this, &TFTrain::onDateEdited);
    connect(fDuration, &QLineEdit::editingFinished, this, &TFTrain::onDurationEdited);
    // Every header change, typed or set from code, reaches onHeaderChanged; fShowing filters out
    // the changes showTab makes.
    for (QLineEdit* e : {fName, fDate, fDuration, fMET})
        connect(e, &QLineEdit::textChanged, this, &TFTrain::onHeaderChanged);
    connect(fTime, &QTimeEdit::timeChanged, this, &TFTrain::onHeaderChanged);
    connect(fNotes, &QPlainTextEdit::textChanged, this, &TFTrain::onHeaderChanged);
    connect(fActivity, &QComboBox::editTextChanged, this, &TFTrain::onHeaderChanged);
    // activated fires only when the user picks from the list, not when setEditText changes the
    // text, so onPreset does not call itself.
    connect(fActivity, &QComboBox::activated, this, &TFTrain::onPreset);
    connect(fSelectMET, &QPushButton::clicked, this, &TFTrain::onSelectMET);

    setTabOrder(fName, fDate);
    setTabOrder(fDate, fTime);
    setTabOrder(fTime, fDuration);
    setTabOrder(fDuration, fNotes);
    setTabOrder(fNotes, fMET);
    setTabOrder(fMET, fActivity);
    setTabOrder(fActivity, fSelectMET);
    // The tab order runs through the header fields and ends in the grid.
    setTabOrder(fSelectMET, fGrid);
    return box;
}

QWidget* TFTrain::buildPanels() {
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("panels"));
    // The panels column has a fixed width, so a wider window gives all extra space to the header
    // and the grid.
    column->setFixedWidth(290);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);

    auto group = [column](const QString& title, const char* name) {
        auto* g = new QGroupBox(title, column);
        g->setObjectName(QLatin1String(name));
        return g;
    };
    auto* workout = group(QStringLiteral("Workout Data"), "workoutGroup");
    auto* wf = new QFormLayout(workout);
    fVolume = valueLabel("volumeValue", workout);
    fLifts = valueLabel("liftsValue", workout);
    fIntensity = valueLabel("intensityValue", workout);
    fWorkoutDuration = valueLabel("durationValue", workout);
    fTUT = valueLabel("tutValue", workout);
    fDensity = valueLabel("densityValue", workout);
    wf->addRow(QStringLiteral("Total Volume"), fVolume);
    wf->addRow(QStringLiteral("Total Lifts"), fLifts);
    wf->addRow(QStringLiteral("Avg. %1RM"), fIntensity);
    wf->addRow(QStringLiteral("Duration"), fWorkoutDuration);
    wf->addRow(QStringLiteral("Total TUT"), fTUT);
    wf->addRow(QStringLiteral("Density"), fDensity);

    fSectionGroup = group(QStringLiteral("No Section Data"), "sectionGroup");
    auto* sf = new QFormLayout(fSectionGroup);
    fSecDuration = valueLabel("secDurationValue", fSectionGroup);
    fSecLifts = valueLabel("secLiftsValue", fSectionGroup);
    fSecTUT = valueLabel("secTutValue", fSectionGroup);
    fSecVolume = valueLabel("secVolumeValue", fSectionGroup);
    fSecDensity = valueLabel("secDensityValue", fSectionGroup);
    fSecIntensity = valueLabel("secIntensityValue", fSectionGroup);
    sf->addRow(QStringLiteral("Duration"), fSecDuration);
    sf->addRow(QStringLiteral("Lifts"), fSecLifts);
    sf->addRow(QStringLiteral("TUT"), fSecTUT);
    sf->addRow(QStringLiteral("Volume"), fSecVolume);
    sf->addRow(QStringLiteral("Density"), fSecDensity);
    sf->addRow(QStringLiteral("Avg. %1RM"), fSecIntensity);

    // The energy group's title and row captions are left empty here; recompute sets them from
    // EnergyPanel.
    fEnergyGroup = group(QString(), "energyGroup");
    auto* ef = new QFormLayout(fEnergyGroup);
    fTotalTitle = new QLabel(fEnergyGroup);
    fTotal = valueLabel("totalValue", fEnergyGroup);
    fAdditionalTitle = new QLabel(fEnergyGroup);
    fAdditional = valueLabel("additionalValue", fEnergyGroup);
    ef->addRow(fTotalTitle, fTotal);
    ef->addRow(fAdditionalTitle, fAdditional);

    v->addWidget(workout);
    v->addWidget(fSectionGroup);
    v->addWidget(fEnergyGroup);
    v->addStretch(1);
    return column;
}

// ---- the current tab ----

void TFTrain::updateTabCaption(int i) {
    // Both the log and the tab bar are checked, because they briefly differ in length while tabs
    // are being added.
    if (i < 0 || i >= fLog.TabCount() || i >= fTabs->count())
        return;
    const TTrainTab& t = fLog.Tab(i);
    // A tab with an empty name is captioned NewTemplateName; templates get a fixed tooltip and
    // workouts get their date.
    fTabs->setTabText(i, t.W->Name.isEmpty() ? NewTemplateName() : t.W->Name);
    fTabs->setTabToolTip(i, t.IsTemplate() ? QStringLiteral("Workout template")
                                           : DateToLongText(t.W->WDate));
}

void TFTrain::showTab() {
    TTrainTab* t = fLog.CurrentTab();
    if (!t)
        return;
    // fShowing stops the change slots from marking the tab modified while the fields are being
    // filled; the panels are recomputed once at the end.
    fShowing = true;
    // Recording the shown tab lets onTabChanged tell a real switch from the tab bar's own echo.
    fShownTab = fLog.Current();
    const TWorkout& w = *t->W;
    const bool dated = !t->IsTemplate();
    fName->setText(w.Name);
    for (QWidget* x : {static_cast<QWidget*>(fDate), static_cast<QWidget*>(fDateLabel),
                       static_cast<QWidget*>(fTime), static_cast<QWidget*>(fTimeLabel)})
        x->setVisible(dated);
    fDate->setText(dated ? DateToLongText(w.WDate) : QString());
    // Negative time of day and duration show as 0.
    fTime->SetDayTime(w.TOD < 0 ? 0 : w.TOD);
    fDuration->setText(QString::number(w.Duration < 0 ? 0 : w.Duration));
    fNotes->setPlainText(w.Notes);
    fMET->setText(metText(w.MET));
    fActivity->setEditText(w.METName);
    // The grid gets a raw pointer to the workout the tab owns, so the tab must outlive this view
    // of it.
    fGrid->setWorkout(t->W.get());
    fGrid->setColumns(&fLog.Columns);
    fGrid->setContext(GridContextFor(w));
    fGrid->refresh();
    fGrid->setCurrentRow(t->CurRow);
    fShowing = false;
    recompute();
    updateCommands();
}

TTrainHeader TFTrain::headerInput() const {
    // The order must match TTrainHeader's fields, since the struct is filled by brace
    // initialization.
    return {fName->text(),     fDate->text(),      fTime->DayTime(),     fDuration->text(),
            fNotes->toPlainText(), fMET->text(), fActivity->currentText()};
}

bool TFTrain::verify() {
    // With no current tab there is nothing to check, so verify passes.
    if (!fLog.CurrentTab())
        return true;
    const TTrainCheck c = fLog.VerifyControls(headerInput());
    if (c.Passed()) {
        // After a pass, the caption is refreshed, since the name may have changed.
        updateTabCaption(fLog.Current());
        return true;
    }
    Dialogs().Warning(c.Message);
    // Any failing field other than Name, Date or Duration moves the focus to the MET field.
    QWidget* field = c.Field == TTrainField::Name       ? static_cast<QWidget*>(fName)
                     : c.Field == TTrainField::Date     ? static_cast<QWidget*>(fDate)
                     : c.Field == TTrainField::Duration ? static_cast<QWidget*>(fDuration)
                                                        : static_cast<QWidget*>(fMET);
    field->setFocus();
    return false;
}

void TFTrain::markModified() {
    if (TTrainTab* t = fLog.CurrentTab())
        t->Modified = true;
}

void TFTrain::refreshGrid() {
    if (const TTrainTab* t = fLog.CurrentTab())
        fGrid->setContext(GridContextFor(*t->W));
    fGrid->refresh();
}

void TFTrain::recompute() {
    // Skipped while showTab fills the fields; showTab calls it once at the end. The panels use the
    // typed duration and MET text, so they reflect unsaved typing.
    if (fShowing || !fLog.CurrentTab())
        return;
    const TWorkoutPanel w = fLog.SummaryPanel(fDuration->text());
    fVolume->setText(w.Volume);
    fLifts->setText(w.Lifts);
    fIntensity->setText(w.Intensity);
    fWorkoutDuration->setText(w.Duration);
    fTUT->setText(w.TUT);
    fDensity->setText(w.Density);

    const TSectionPanel s = fLog.SectionPanel(currentRow());
    fSectionGroup->setTitle(s.Caption);
    fSecDuration->setText(s.Duration);
    fSecLifts->setText(s.Lifts);
    fSecTUT->setText(s.TUT);
    fSecVolume->setText(s.Volume);
    fSecDensity->setText(s.Density);
    fSecIntensity->setText(s.Intensity);

    const TEnergyPanel e = fLog.EnergyPanel(fMET->text(), fDuration->text());
    fEnergyGroup->setTitle(e.Title);
    fTotalTitle->setText(e.TotalTitle);
    fAdditionalTitle->setText(e.AdditionalTitle);
    fTotal->setText(e.Total);
    fAdditional->setText(e.Additional);
}

void TFTrain::updateCommands() {
    // New, New Template and Open are disabled once the log has no room for another tab.
    const bool room = fLog.CanAddTab();
    for (const char* name : {"newWorkoutAction", "newTemplateAction", "openAction"})
        if (QAction* a = Action(QLatin1String(name)))
            a->setEnabled(room);
}

int TFTrain::addedTab(int index) {
    // A negative index from the log means no tab was added and is passed straight back.
    if (index < 0)
        return index;
    {
        const QSignalBlocker block(fTabs);
        // The bar's new tab is appended, so this assumes the log also appended at index; blocked
        // signals keep onTabChanged from verifying the tab being left.
        fTabs->addTab(QString());
        updateTabCaption(index);
        fTabs->setCurrentIndex(index);
    }
    showTab();
    return index;
}

void TFTrain::onTabChanged(int index) {
    // An index equal to fShownTab is the bar echoing a change the code made itself, so nothing is
    // done.
    if (index == fShownTab || index < 0)
        return;
    // Leaving a tab checks its header first; a failure keeps the user on it.
    if (fShownTab >= 0 && fShownTab < fLog.TabCount() && !verify()) {
        const QSignalBlocker block(fTabs);
        // Setting the index back with signals blocked keeps the user on the failing tab without
        // running this slot again.
        fTabs->setCurrentIndex(fShownTab);
        return;
    }
    fLog.SelectTab(index);
    showTab();
}

void TFTrain::onHeaderChanged() {
    if (fShowing)
        return;
    markModified();
    recompute();
}

void TFTrain::onNameEdited() {
    TTrainTab* t = fLog.CurrentTab();
    if (fShowing || !t)
        return;
    const QString name = fName->text().trimmed();
    // Only templates must have a name; a workout's name is checked later by verify.
    if (t->IsTemplate()) {
        if (name.isEmpty()) {
            Dialogs().Warning(QStringLiteral("Please, enter a name for the workout template!"));
            fName->setFocus();
            return;
        }
        // The template's tab caption follows its trimmed name immediately.
        fTabs->setTabText(fLog.Current(), name);
    }
}

void TFTrain::onDateEdited() {
    TTrainTab* t = fLog.CurrentTab();
    if (fShowing || !t || t->IsTemplate())
        return;
    const auto day = ReadWorkoutDate(fDate->text());
    // An unreadable or unchanged date does nothing here; verify reports bad dates later.
    if (!day || *day == t->W->WDate)
        return;
    const QString caption = fTabs->tabText(fLog.Current());
    const QString renamed = WorkoutLogName(*day);
    // A name still equal to the tab caption is treated as generated and follows the date. A custom
    // name is kept, but the caption becomes WorkoutLogName of the new day either way.
    if (fName->text() == caption) {
        fName->setText(renamed);
        t->W->Name = renamed;
    }
    t->W->WDate = *day;
    t->Modified = true;
    fTabs->setTabText(fLog.Current(), renamed);
    fDate->setText(DateToLongText(*day));
    // Records and projected weights are those of the new day.
    refreshGrid();
    recompute();
}

void TFTrain::onDurationEdited() {
    const QString text = fDuration->text().trimmed();
    if (fShowing || text.isEmpty())
        return;
    bool ok = false;
    // Only whether the text parses as an integer matters; an empty field is allowed.
    text.toInt(&ok);
    if (!ok) {
        Dialogs().Warning(DurationNotNumericMessage());
        fDuration->setFocus();
    }
}

void TFTrain::onPreset(int index) {
    // The index comes from the combo, so it is checked against kPresets before indexing.
    if (index < 0 || index >= int(std::size(kPresets)))
        return;
    fMET->setText(FormatNumber(kPresets[index].met, 2));
    fActivity->setEditText(presetText(kPresets[index]));
    onHeaderChanged();
}

void TFTrain::onSelectMET() {
    // The dialog runs before the tab is looked up; its choice is written both into the fields and
    // straight into the workout.
    const std::optional<TSelectedMET> chosen = SelectMET(this);
    TTrainTab* t = fLog.CurrentTab();
    if (!chosen || !t)
        return;
    fMET->setText(FormatNumber(chosen->MET, 2));
    fActivity->setEditText(chosen->Name);
    t->W->MET = float(chosen->MET);
    t->W->METName = chosen->Name;
    t->Modified = true;
    recompute();
}

// ---- workouts ----

void TFTrain::onNewWorkout() {
    if (!verify())
        return;
    // NewWorkout returns the new index, or a negative value, which addedTab passes through.
    addedTab(fLog.NewWorkout(Clock::NowDays()));
    updateCommands();
}

void TFTrain::onNewTemplate() {
    if (!verify())
        return;
    addedTab(fLog.NewTemplate());
    updateCommands();
}

void TFTrain::onOpen() {
    openFrom(Clock::Today());
}

void TFTrain::openFrom(double day) {
    // The room check comes before the chooser, so the user never picks something that cannot be
    // opened.
    if (!verify() || !fLog.CanAddTab())
        return;
    TWorkoutChoice choice;
    if (!ChooseWorkoutToOpen(this, day, choice))
        return;
    QString message;
    const int i = choice.IsTemplate ? fLog.OpenTemplate(choice.Index, &message)
                                    : fLog.OpenWorkout(choice.Day, choice.Index, &message);
    // A negative index means nothing new was added; message explains why, when there is one.
    if (i < 0) {
        if (!message.isEmpty())
            Dialogs().Information(message);
        // An already open one was made current.
        if (fTabs->count() == fLog.TabCount()) {
            const QSignalBlocker block(fTabs);
            fTabs->setCurrentIndex(fLog.Current());
            showTab();
        }
        return;
    }
    // A tab is appended to the bar only when the log actually grew.
    if (fTabs->count() < fLog.TabCount())
        addedTab(i);
    updateCommands();
}

bool TFTrain::saveTab(int i) {
    // Saving a tab first switches to it so its header is the one verified. The switch goes through
    // onTabChanged, which may refuse if the current header fails.
    if (i != fLog.Current()) {
        fTabs->setCurrentIndex(i);
        if (fLog.Current() != i)
            return false;
    }
    if (!verify())
        return false;
    QString message;
    // A failed save leaves the tab open and modified and reports why.
    if (!fLog.Save(i, &message)) {
        Dialogs().Warning(message);
        return false;
    }
    updateTabCaption(i);
    return true;
}

void TFTrain::onSave() {
    saveTab(fLog.Current());
}

bool TFTrain::closeTab(int i) {
    TTrainTab& t = fLog.Tab(i);
    if (i == fLog.Current() && !verify())
        return false;
    // Answering No closes the tab without saving; Yes followed by a failed save cancels the close.
    if (t.Modified && Dialogs().Question(NotSavedQuestion(t.W->Name)) && !saveTab(i))
        return false;
    {
        const QSignalBlocker block(fTabs);
        fLog.CloseTab(i);
        fTabs->removeTab(i);
        // Resetting fShownTab stops onTabChanged and showTab from treating the removed tab as the
        // one still shown.
        fShownTab = -1;
        // Removing the last tab always leaves a new, empty workout in its place.
        if (fLog.TabCount() == 0) {
            fLog.NewWorkout(Clock::NowDays());
            fTabs->addTab(QString());
            updateTabCaption(0);
        }
        fTabs->setCurrentIndex(fLog.Current());
    }
    showTab();
    updateCommands();
    return true;
}

void TFTrain::onClose() {
    closeTab(fLog.Current());
}

void TFTrain::onDelete() {
    TTrainTab* t = fLog.CurrentTab();
    if (!t || !Dialogs().Question(DeleteWorkoutQuestion(t->W->Name)))
        return;
    const int i = fLog.Current();
    QString message;
    {
        const QSignalBlocker block(fTabs);
        // With signals blocked, a failed delete returns before the bar is touched, so the bar and
        // log keep the same tabs.
        if (!fLog.Delete(i, &message)) {
            Dialogs().Warning(message);
            return;
        }
        fTabs->removeTab(i);
        fShownTab = -1;
        if (fLog.TabCount() == 0) {
            fLog.NewWorkout(Clock::NowDays());
            fTabs->addTab(QString());
            updateTabCaption(0);
        }
        fTabs->setCurrentIndex(fLog.Current());
    }
    showTab();
    updateCommands();
}

void TFTrain::onPrint() {
    if (!verify())
        return;
    // Columns are stored before printing, and the report is built from a copy of the workout.
    fLog.StoreColumns();
    TWorkout copy = *fLog.CurrentTab()->W;
    const TTrainOpt& opt = LoadTrainingOptions();
    const TWorkoutPanel totals = fLog.SummaryPanel(fDuration->text());
    const TGridContext context = GridContextFor(copy);
    TMyReport report =
        WorkoutReport(copy, fLog.Columns, totals, opt.PrintDrills, opt.UseShortNames,
                      [&context](const TWorkout& w, int row, const TColRec& col) {
                          return CellText(w, col, row, context);
                      });
    TFShowReport::ShowReport(std::move(report), this);
}

void TFTrain::DropTab(int source, int target) {
    // Rejects out-of-range, negative and identical indexes before any check or question.
    if (source < 0 || target < 0 || source == target || source >= fLog.TabCount() ||
        target >= fLog.TabCount())
        return;
    if (!verify())
        return;
    if (!Dialogs().Question(
            ReplaceRowsQuestion(fLog.Tab(target).W->Name, fLog.Tab(source).W->Name)))
        return;
    // The target's rows are replaced by the source's rows after the user confirms.
    fLog.ReplaceRows(source, target);
    if (fLog.Current() == target)
        showTab();
    else
        fTabs->setCurrentIndex(target);
    refreshGrid();
    recompute();
}

bool TFTrain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fTabs) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            // A press with any button other than the left cancels a pending drag.
            fDragFrom = m->button() == Qt::LeftButton ? fTabs->tabAt(m->position().toPoint()) : -1;
        } else if (event->type() == QEvent::MouseButtonRelease && fDragFrom >= 0) {
            auto* m = static_cast<QMouseEvent*>(event);
            const int target = fTabs->tabAt(m->position().toPoint());
            const int source = fDragFrom;
            fDragFrom = -1;
            // A release over a different tab drops and consumes the event; a release over the same
            // tab falls through as a normal click.
            if (target >= 0 && target != source) {
                DropTab(source, target);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- rows ----

bool TFTrain::rowCommandAllowed() const {
    // Row commands are refused while a cell is being edited, so an open editor never edits a row
    // that has moved.
    return fLog.CurrentTab() && !fGrid->isEditing();
}

int TFTrain::currentRow() const {
    return fGrid->currentRow();
}

// Redraws the grid, moves the cursor to newRow, stores that row in the tab and refreshes the
// panels.
void TFTrain::afterRowCommand(int newRow) {
    refreshGrid();
    fGrid->setCurrentRow(newRow);
    if (TTrainTab* t = fLog.CurrentTab())
        t->CurRow = newRow;
    recompute();
}

void TFTrain::onInsertSection() {
    if (rowCommandAllowed() && fLog.InsertSection(currentRow()))
        afterRowCommand(currentRow());
}

void TFTrain::onInsertEmptyRow() {
    if (rowCommandAllowed() && fLog.InsertEmptyRow(currentRow()))
        afterRowCommand(currentRow());
}

void TFTrain::onRepeatRow() {
    // After repeating, the cursor goes to the copy just below the original row.
    if (rowCommandAllowed() && fLog.RepeatRow(currentRow()))
        afterRowCommand(currentRow() + 1);
}

void TFTrain::onDeleteRow() {
    if (rowCommandAllowed() && fLog.DeleteRow(currentRow()))
        afterRowCommand(currentRow());
}

void TFTrain::onMoveRowUp() {
    // The cursor follows the moved row up or down.
    if (rowCommandAllowed() && fLog.MoveRowUp(currentRow()))
        afterRowCommand(currentRow() - 1);
}

void TFTrain::onMoveRowDown() {
    if (rowCommandAllowed() && fLog.MoveRowDown(currentRow()))
        afterRowCommand(currentRow() + 1);
}

void TFTrain::onCopyRow() {
    // Copying changes nothing on screen, so no refresh follows.
    if (rowCommandAllowed())
        fLog.CopyRowOrSection(currentRow());
}

void TFTrain::onCopyWorkout() {
    if (rowCommandAllowed() && fLog.CopyWorkout())
        afterRowCommand(std::min(currentRow(), fLog.CurrentTab()->W->RowCount()));
}

void TFTrain::onPaste() {
    if (!rowCommandAllowed())
        return;
    // Paste returns the number of rows added; the grid is redrawn only when something was pasted.
    if (fLog.Paste(currentRow()) > 0)
        afterRowCommand(currentRow());
}

// ---- columns and tools ----

void TFTrain::onHideShowColumns() {
    if (EditHiddenColumns(this, fLog.Columns)) {
        // Showing or hiding columns counts as a change to the tab.
        markModified();
        refreshGrid();
    }
}

void TFTrain::onMakeDefaultColumns() {
    // Only the column defaults are saved; the tab is not marked modified.
    SaveDefaultColumns(fLog.Columns);
}

void TFTrain::onUserColumns() {
    if (EditUserColumns(this)) {
        // The log's columns are synced with the edited user columns before the grid is redrawn.
        SynchUDCs(fLog.Columns, UserColumns());
        markModified();
        refreshGrid();
    }
}

void TFTrain::onRoundWeights() {
    TTrainTab* t = fLog.CurrentTab();
    if (!t)
        return;
    // The round parameters start at the defaults the first time and are then remembered for later
    // uses on this screen.
    if (!fRound)
        fRound = DefaultRoundParams();
    if (!EditRoundWeights(this, *fRound))
        return;
    // The current row is passed for the only-selected-row case; the tab is marked modified only
    // when some weight actually changed.
    if (RoundWorkoutWeights(*t->W, *fRound, currentRow()) > 0) {
        t->Modified = true;
        refreshGrid();
        recompute();
    }
}

void TFTrain::onRMCalc() {
    ShowRepMaxCalculator(this);
}

void TFTrain::onMuscleGainCalc() {
    ShowStrengthGoalsCalculator(this);
}

void TFTrain::onPrilepin() {
    ShowPrilepinTable(this);
}

void TFTrain::onOptions() {
    if (EditTrainingOptions(this)) {
        refreshGrid();
        recompute();
    }
}

void TFTrain::onExerciseDictionary() {
    TFDrills screen(this);
    ExecScreen(screen);
    // The grid and panels are redrawn after the dictionary closes, whatever was done there.
    refreshGrid();
    recompute();
}

void TFTrain::onMyRecords() {
    TFPRs screen(this);
    ExecScreen(screen);
    // As with the dictionary, the grid and panels are redrawn after the records screen closes.
    refreshGrid();
    recompute();
}

// ---- closing ----

void TFTrain::onOK() {
    if (!verify())
        return;
    // Tabs are offered from last to first; No skips a save, and a failed save keeps the window
    // open.
    for (int i = fLog.TabCount() - 1; i >= 0; --i) {
        if (!fLog.Tab(i).Modified)
            continue;
        if (Dialogs().Question(NotSavedQuestion(fLog.Tab(i).W->Name)) && !saveTab(i))
            return;
    }
    accept();
}

void TFTrain::reject() {
    if (fLog.CurrentTab() && !fShowing) {
        // What the header holds counts as an edit of the tab even when it does not verify.
        const TTrainTab* t = fLog.CurrentTab();
        const TWorkout& w = *t->W;
        const TTrainHeader h = headerInput();
        // Only name, notes, activity and MET text are compared; the date, time and duration fields
        // are not.
        if (!t->Modified && (h.Name.trimmed() != w.Name || h.Notes != w.Notes ||
                             h.METName != w.METName || h.MET != metText(w.MET)))
            markModified();
    }
    // Closing asks only when some tab is modified; declining keeps the window open.
    if (fLog.AnyModified() && !Dialogs().Question(DiscardChangesQuestion()))
        return;
    QDialog::reject();
}

void TFTrain::done(int result) {
    // Accept and reject both end in done, so fLog.Finish runs on every close path.
    fLog.Finish();
    QDialog::done(result);
}
