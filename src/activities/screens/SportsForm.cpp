/*
 * Dialog over the whole activities dictionary. It lists each activity with its default duration
 * and the energy it burns and adds at the RMR read when it opens, and it creates, edits, copies
 * and deletes entries. Each change is written with SaveActivity or DeleteActivity and mirrored in
 * the list from Activities(). The rows are then refilled and the changed entry reselected. The
 * activity file is opened in the constructor and closed once, from done() or else from the
 * destructor; a failed close reports an error and reloads the dictionary. A letter or digit typed
 * into the list or dialog goes to the search box, which highlights matches while typing and
 * narrows the list on Find.
 */
#include "activities/screens/SportsForm.h"

#include "activities/Activities.h"
#include "activities/ActivityEnergy.h"
#include "activities/screens/ActivityListKit.h"
#include "activities/screens/SportEditForm.h"
#include "base/Configurator.h"
#include "base/DialogService.h"
#include "base/Formatting.h"
#include "storage/Errors.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Empty burned or added texts stay empty instead of getting a bare unit.
QStringList dictionaryColumns(const TSport& s, double rmr) {
    const TEnergySystem energy = Configurator().EnergySystem();
    const bool metric = Configurator().MetricSystem() == msMetric;
    const TActivityEnergyTexts t = ActivityEnergyTexts(s.METValue, s.DefaultPeriod, rmr, energy);
    const QString unit = QStringLiteral(" ") + ActivityEnergyUnit(energy);
    // Under the metric system the activity name goes through LocalizeUnitsText; otherwise it shows
    // as stored.
    return {metric ? LocalizeUnitsText(s.Activity) : s.Activity,
            QString::number(s.DefaultPeriod) + QStringLiteral(" min"),
            t.Burned.isEmpty() ? QString() : t.Burned + unit,
            t.Added.isEmpty() ? QString() : t.Added + unit};
}

// A key that types a character into the search box: printable, without Ctrl, Alt or Meta.
bool typesText(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = e->text();
    // Only a single letter or digit counts, so space, punctuation and keys without text keep their
    // usual meaning.
    return t.size() == 1 && t[0].isLetterOrNumber();
}

} // namespace

QString TFSports::CommitFailedMessage(const QString& reason) {
    return QStringLiteral("The activities dictionary could not be saved (%1). The list has been "
                          "read again from the file.")
        .arg(reason);
}

TFSports::TFSports(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFSports"));
    setWindowTitle(QStringLiteral("Physical Activities Dictionary"));
    setProperty("helpTopic", kHelpTopic);
    // Read once; every row and every editor opened from this dialog uses this value.
    fRMR = TodayActivityRMR();
    // The dictionary is loaded only when not already in memory, and the file is opened either way.
    if (!Activities())
        LoadActivities();
    OpenActivityFile();

    auto* heading = new QLabel(
        QStringLiteral("Dictionary of Physical Activities and their Energy Burn Rate"), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);

    // A window shortcut context lets the shortcuts work from any widget of the dialog, the list
    // included.
    auto makeAction = [this](const QString& text, const char* name, const QKeySequence& key) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        addAction(a);
        return a;
    };
    fNewAction = makeAction(QStringLiteral("&New Activity"), "newAction",
                            QKeySequence(Qt::CTRL | Qt::Key_N));
    fEditAction = makeAction(QStringLiteral("&Edit Activity"), "editAction", QKeySequence());
    fCopyAction =
        makeAction(QStringLiteral("Edit a &Copy of Activity"), "copyAction", QKeySequence());
    fDeleteAction = makeAction(QStringLiteral("&Delete Activity"), "deleteAction",
                               QKeySequence(QKeySequence::Delete));
    fShowAllAction = makeAction(QStringLiteral("Show &All"), "showAllAction",
                                QKeySequence(Qt::CTRL | Qt::Key_A));

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("commandToolBar"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addActions({fNewAction, fEditAction, fCopyAction, fDeleteAction});
    tools->addSeparator();
    tools->addAction(fShowAllAction);

    fList = ActivityList("sportList",
                         {QStringLiteral("Activity"), QStringLiteral("Duration"),
                          QStringLiteral("Burned"), QStringLiteral("Added")},
                         this);
    fList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list's context menu shows these actions.
    fList->setContextMenuPolicy(Qt::ActionsContextMenu);
    fList->addActions({fNewAction, fEditAction, fCopyAction, fDeleteAction, fShowAllAction});
    fList->setMinimumSize(760, 380);
    // Both the list and the search box go through eventFilter.
    fList->installEventFilter(this);

    fSearch = new QLineEdit(this);
    fSearch->setObjectName(QStringLiteral("searchEdit"));
    fSearch->setPlaceholderText(QStringLiteral("Type here the Activity I look for"));
    fSearch->installEventFilter(this);
    auto* searchLabel = new QLabel(QStringLiteral("&Find Activity:"), this);
    searchLabel->setBuddy(fSearch);
    QPushButton* find = NamedButton(QStringLiteral("F&ind"), "findButton", this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(fSearch, 1);
    searchRow->addWidget(find);

    QPushButton* newButton = NamedButton(QStringLiteral("Ne&w..."), "newButton", this);
    fEditButton = NamedButton(QStringLiteral("Edi&t..."), "editButton", this);
    fCopyButton = NamedButton(QStringLiteral("Edit a C&opy..."), "copyButton", this);
    fDeleteButton = NamedButton(QStringLiteral("De&lete"), "deleteButton", this);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    // OK is not auto-default, so it never becomes the default button by gaining focus.
    ok->setAutoDefault(false);
    QPushButton* help = HelpButton(this);
    buttons->addButton(help, QDialogButtonBox::HelpRole);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {newButton, fEditButton, fCopyButton, fDeleteButton})
        bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(tools);
    layout->addLayout(searchRow);
    layout->addWidget(fList, 1);
    layout->addLayout(bottom);

    connect(fNewAction, &QAction::triggered, this, &TFSports::onNew);
    connect(fEditAction, &QAction::triggered, this, &TFSports::onEdit);
    connect(fCopyAction, &QAction::triggered, this, &TFSports::onEditCopy);
    connect(fDeleteAction, &QAction::triggered, this, &TFSports::onDelete);
    connect(fShowAllAction, &QAction::triggered, this, &TFSports::onShowAll);
    connect(newButton, &QPushButton::clicked, this, &TFSports::onNew);
    connect(fEditButton, &QPushButton::clicked, this, &TFSports::onEdit);
    connect(fCopyButton, &QPushButton::clicked, this, &TFSports::onEditCopy);
    connect(fDeleteButton, &QPushButton::clicked, this, &TFSports::onDelete);
    connect(ok, &QPushButton::clicked, this, &TFSports::accept);
    connect(find, &QPushButton::clicked, this, &TFSports::onFind);
    connect(fSearch, &QLineEdit::returnPressed, this, &TFSports::onFind);
    connect(fSearch, &QLineEdit::textEdited, this, &TFSports::onSearchEdited);
    connect(fList, &QTreeWidget::itemSelectionChanged, this, &TFSports::updateCommands);
    // A double-click edits only when it leaves exactly one row selected.
    connect(fList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (fList->selectedItems().size() == 1)
            onEdit();
    });

    // fNarrowedTo is still empty here, so the whole dictionary is listed.
    refill();
    fSearch->setFocus();
}

TFSports::~TFSports() {
    // The destructor closes the file only when done() has not. Errors are swallowed because no
    // dialog can be shown at this point.
    if (!fClosed) {
        try {
            CloseActivityFile();
        } catch (const EHalvoraError&) {
            // Nothing can be reported while the screen goes away.
        }
    }
}

void TFSports::closeFile() {
    // The flag is set first, so the destructor never closes again, even when this close throws.
    fClosed = true;
    try {
        CloseActivityFile();
    } catch (const EHalvoraError& e) {
        Dialogs().Error(CommitFailedMessage(ErrorReason(e)));
        try {
            // Reloading replaces the in-memory list with the file's contents; a second failure is
            // only reported.
            LoadActivities();
        } catch (const EHalvoraError& again) {
            Dialogs().Error(ErrorText(again));
        }
    }
}

void TFSports::done(int r) {
    // done runs for OK, Escape and any other dismissal, so the file is closed before the dialog
    // returns.
    if (!fClosed)
        closeFile();
    QDialog::done(r);
}

void TFSports::refill() {
    const double rmr = fRMR;
    // rmr is captured by value for the column function.
    ShowMatchingActivities(fList, fNarrowedTo,
                           [rmr](const TSport& s) { return dictionaryColumns(s, rmr); });
    updateCommands();
}

void TFSports::updateCommands() {
    // Edit, copy and delete all need exactly one selected row.
    const bool one = fList->selectedItems().size() == 1;
    for (QAction* a : {fEditAction, fCopyAction, fDeleteAction})
        a->setEnabled(one);
    for (QPushButton* b : {fEditButton, fCopyButton, fDeleteButton})
        b->setEnabled(one);
}

void TFSports::onSearchEdited() {
    // A blank search restores the full list only when it was narrowed, so clearing the text does
    // not refill on every keystroke.
    if (fSearch->text().trimmed().isEmpty()) {
        if (!fNarrowedTo.isEmpty()) {
            fNarrowedTo.clear();
            refill();
        }
        return;
    }
    // A non-blank search only moves the highlight among the rows already listed. With no match
    // (-1) the selection is left as it is.
    HighlightRow(fList, BestListedMatch(fList, fSearch->text()));
}

void TFSports::onFind() {
    // Find narrows to the raw text, and ShowMatchingActivities then highlights the best match.
    fNarrowedTo = fSearch->text();
    refill();
}

void TFSports::onShowAll() {
    fSearch->clear();
    fNarrowedTo.clear();
    refill();
}

TSport* TFSports::selectedOne() const {
    const std::vector<TSport*> s = SelectedSports(fList);
    return s.size() == 1 ? s.front() : nullptr;
}

// Rows are found by pointer; nothing happens when the activity is not listed.
void TFSports::selectSport(const TSport* s) {
    for (int i = 0; i < fList->topLevelItemCount(); ++i)
        if (SportOfItem(fList->topLevelItem(i)) == s) {
            HighlightRow(fList, i);
            return;
        }
}

void TFSports::onNew() {
    auto sport = std::make_unique<TSport>();
    TAESportForm editor(*sport, true, fRMR, this);
    if (ExecScreen(editor) != QDialog::Accepted)
        return;
    // If SaveActivity throws, the later lines never run, and the unique_ptr frees the unsaved
    // activity.
    SaveActivity(*sport);
    const TSport* added = sport.get();
    // The dictionary takes ownership, and the added pointer stays valid for reselecting.
    Activities()->push_back(std::move(sport));
    SortActivities();
    // The search is cleared so the new activity is sure to be listed and can be selected.
    fSearch->clear();
    fNarrowedTo.clear();
    refill();
    selectSport(added);
}

void TFSports::onEdit() {
    TSport* old = selectedOne();
    if (!old)
        return;
    // The editor works on a copy, so cancelling leaves the listed activity untouched.
    auto edited = std::make_unique<TSport>(*old);
    TAESportForm editor(*edited, false, fRMR, this);
    if (ExecScreen(editor) != QDialog::Accepted)
        return;
    // The old record is removed from the file before the edited one is saved. In memory the old
    // entry is replaced at its position, which destroys the old TSport. The rows pointing at it
    // are refilled right after.
    DeleteActivity(*old);
    SaveActivity(*edited);
    TSportList& list = *Activities();
    auto it = std::find_if(list.begin(), list.end(),
                           [old](const std::unique_ptr<TSport>& s) { return s.get() == old; });
    const TSport* now = edited.get();
    if (it != list.end())
        *it = std::move(edited);
    else
        list.push_back(std::move(edited));
    refill();
    selectSport(now);
}

void TFSports::onEditCopy() {
    TSport* old = selectedOne();
    if (!old)
        return;
    auto copy = std::make_unique<TSport>(*old);
    // The copy gets a prefixed name and opens as an existing activity, so its duration and MET are
    // shown.
    copy->Activity = QStringLiteral("A Copy of ") + old->Activity;
    TAESportForm editor(*copy, false, fRMR, this);
    if (ExecScreen(editor) != QDialog::Accepted)
        return;
    SaveActivity(*copy);
    const TSport* added = copy.get();
    Activities()->push_back(std::move(copy));
    SortActivities();
    refill();
    selectSport(added);
}

void TFSports::onDelete() {
    TSport* s = selectedOne();
    if (!s)
        return;
    if (!Dialogs().Question(QStringLiteral("Do you really want to delete ") + s->Activity +
                            QStringLiteral("?")))
        return;
    DeleteActivity(*s);
    TSportList& list = *Activities();
    // Erasing destroys the activity that the rows still point to, so the list is refilled at once.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [s](const std::unique_ptr<TSport>& p) { return p.get() == s; }),
               list.end());
    refill();
}

bool TFSports::startTyping(QKeyEvent* e) {
    if (!typesText(e))
        return false;
    fSearch->setFocus();
    // insert is a programmatic change that emits no textEdited, so onSearchEdited is called
    // directly.
    fSearch->insert(e->text());
    onSearchEdited();
    return true;
}

void TFSports::keyPressEvent(QKeyEvent* e) {
    // Keys that do not type text keep the dialog's own handling, such as Escape and Enter.
    if (!startTyping(e))
        QDialog::keyPressEvent(e);
}

// Returning true consumes the override before the line edit can claim Ctrl+A, so the window
// shortcut fires.
bool TFSports::eventFilter(QObject* watched, QEvent* e) {
    // Ctrl+A means Show All in the search box too, not select-all of its text.
    if (watched == fSearch && e->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(e)->keyCombination() ==
            QKeyCombination(Qt::ControlModifier, Qt::Key_A))
        return true;
    // Typed characters on the list go to the search box instead of the list's own keyboard search.
    if (watched == fList && e->type() == QEvent::KeyPress &&
        startTyping(static_cast<QKeyEvent*>(e)))
        return true;
    // Every other event keeps its normal handling.
    return QDialog::eventFilter(watched, e);
}
