/*
 * Runs the exercise dictionary around a TDrillFilterPanel with pickers. The constructor opens the
 * exercise file only when none is open and records that in fFileOpened, so closeFile and the
 * destructor close only a file this screen opened. New, Edit, Edit a Copy and Delete come from the
 * buttons or the list's context menu and act on exactly one selected exercise. Each runs
 * TAEDrillForm on an exercise or a copy, updates the dictionary and refilters. done closes the
 * file before the dialog finishes, while the destructor catches any failure of that close.
 */
#include "training/screens/DrillsForm.h"

#include "base/DialogService.h"
#include "training/screens/DrillEditForm.h"
#include "training/screens/DrillFilterPanel.h"
#include "training/screens/SelectorForm.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFDrills::TFDrills(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFDrills"));
    setWindowTitle(QStringLiteral("Dictionary of Exercises"));
    setProperty("helpTopic", kHelpTopic);

    if (!ExerciseFileOpen()) {
        OpenExerciseFile();
        fFileOpened = true;
    }

    fPanel = new TDrillFilterPanel(true, this);
    QTreeWidget* list = fPanel->List();

    QPushButton* add = NamedButton(QStringLiteral("&New..."), "newButton", this);
    fEdit = NamedButton(QStringLiteral("&Edit..."), "editButton", this);
    fEditCopy = NamedButton(QStringLiteral("Edit a &Copy..."), "editCopyButton", this);
    fDelete = NamedButton(QStringLiteral("&Delete"), "deleteButton", this);
    add->setToolTip(QStringLiteral("New Exercise"));
    fEdit->setToolTip(QStringLiteral("Edit Exercise"));
    fEditCopy->setToolTip(QStringLiteral("Edit a Copy of Exercise..."));
    fDelete->setToolTip(QStringLiteral("Delete Exercise"));
    auto* commands = new QVBoxLayout;
    // Room for the longest caption with the style's margins.
    const int buttonWidth = fEditCopy->fontMetrics().horizontalAdvance(fEditCopy->text()) + 32;
    for (QPushButton* b : {add, fEdit, fEditCopy, fDelete}) {
        b->setMinimumWidth(buttonWidth);
        commands->addWidget(b);
    }
    commands->addStretch(1);

    // The same commands on the list's context menu.
    const struct {
        const char* text;
        const char* name;
        void (TFDrills::*slot)();
    } actions[] = {
        {"New Exercise", "newDrillAction", &TFDrills::onNew},
        {"Edit Exercise", "editDrillAction", &TFDrills::onEdit},
        {"Edit a Copy of Exercise...", "editCopyDrillAction", &TFDrills::onEditCopy},
        {"Delete Exercise", "deleteDrillAction", &TFDrills::onDelete},
    };
    for (const auto& a : actions) {
        // The actions belong to the list, and ActionsContextMenu shows them in the order they were
        // added.
        auto* action = new QAction(QString::fromUtf8(a.text), list);
        action->setObjectName(QLatin1String(a.name));
        connect(action, &QAction::triggered, this, a.slot);
        list->addAction(action);
    }
    list->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* top = new QHBoxLayout;
    top->addWidget(list, 1);
    top->addLayout(commands);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    for (QPushButton* b : {ok, help})
        b->setAutoDefault(false);
    ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(fPanel);
    layout->addWidget(buttons);
    resize(960, 600);

    connect(add, &QPushButton::clicked, this, &TFDrills::onNew);
    connect(fEdit, &QPushButton::clicked, this, &TFDrills::onEdit);
    connect(fEditCopy, &QPushButton::clicked, this, &TFDrills::onEditCopy);
    connect(fDelete, &QPushButton::clicked, this, &TFDrills::onDelete);
    connect(ok, &QPushButton::clicked, this, &TFDrills::accept);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    // Every selection change, including the one Refilter emits, enables or disables the commands
    // again.
    connect(list, &QTreeWidget::itemSelectionChanged, this, &TFDrills::enableCommands);
    // A double-click edits only when exactly one row is selected.
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (fPanel->Selected().size() == 1)
            onEdit();
    });
    connect(fPanel, &TDrillFilterPanel::PickerRequested, this, &TFDrills::onPick);

    // Sorted before the first fill; Clear empties the filters and lists every active exercise, and
    // through Refilter's signal this also sets the command states.
    SortExercises();
    fPanel->Clear();
    fPanel->Field(0)->setFocus();
}

TFDrills::~TFDrills() {
    if (fFileOpened && ExerciseFileOpen()) {
        try {
            CloseExerciseFile();
        } catch (...) {
            // done() commits and reports; a screen destroyed without closing keeps its file's
            // last commit.
        }
    }
}

// fFileOpened is reset so the destructor does not close the file a second time.
void TFDrills::closeFile() {
    if (fFileOpened && ExerciseFileOpen())
        CloseExerciseFile();
    fFileOpened = false;
}

// If CloseExerciseFile throws, QDialog::done is not reached and the dialog stays open.
void TFDrills::done(int result) {
    closeFile();
    QDialog::done(result);
}

// Exactly one selected row gives its exercise; no rows or several rows give null.
TDrill* TFDrills::selected() const {
    const QList<TDrill*> s = fPanel->Selected();
    return s.size() == 1 ? s.front() : nullptr;
}

void TFDrills::enableCommands() {
    const bool one = selected() != nullptr;
    fEdit->setEnabled(one);
    fEditCopy->setEnabled(one);
    fDelete->setEnabled(one);
}

void TFDrills::onNew() {
    // The new exercise is owned here until OK; if the editor is not accepted, the unique_ptr
    // destroys it.
    auto d = std::make_unique<TDrill>();
    d->Name = NewDrillName();
    TAEDrillForm editor(*d, this);
    if (ExecScreen(editor) != QDialog::Accepted)
        return;
    // AddExercise takes ownership only after the editor has stored the exercise.
    const TDrill* added = AddExercise(std::move(d));
    // Refilter runs first so that the new row exists for Select; if the filters hide the new
    // exercise, nothing ends up selected.
    fPanel->Refilter();
    fPanel->Select(added);
}

void TFDrills::onEdit() {
    TDrill* d = selected();
    if (!d)
        return;
    TDrill copy;
    copy = *d; // the same DID: OK stores it over the exercise
    TAEDrillForm editor(copy, this);
    if (ExecScreen(editor) != QDialog::Accepted)
        return;
    // The dictionary's exercise gets the edited values only after OK; an editor that is not
    // accepted leaves d as it was.
    ReplaceExercise(copy);
    fPanel->Refilter();
}

void TFDrills::onEditCopy() {
    TDrill* d = selected();
    if (!d)
        return;
    auto copy = std::make_unique<TDrill>(*d); // DID -1: a new exercise
    // The copy starts with a name made by DrillCopyName from the original's name.
    copy->Name = DrillCopyName(d->Name);
    TAEDrillForm editor(*copy, this);
    if (ExecScreen(editor) != QDialog::Accepted)
        return;
    const TDrill* added = AddExercise(std::move(copy));
    fPanel->Refilter();
    fPanel->Select(added);
}

void TFDrills::onDelete() {
    TDrill* d = selected();
    // Nothing is deleted unless the question is answered yes.
    if (!d || !Dialogs().Question(DeleteDrillQuestion(d->Name)))
        return;
    DeleteExercise(*d);
    fPanel->Refilter();
}

void TFDrills::onPick(int field) {
    TDClass* c = FindClassification(TDrillFilterPanel::ClassificationOf(field));
    if (!c)
        return;
    const QString result = RunSelector(*c, this);
    if (!result.isEmpty())
        fPanel->Field(field)->setText(result); // refilters
    // Fields 4 to 7 are the user-defined filters, so their labels are read again.
    if (field >= 4)
        fPanel->ReadLabels();
}
