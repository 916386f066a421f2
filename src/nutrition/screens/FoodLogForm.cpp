/*
 * Shows a food-log session as a dialog. TFoodLogSession holds the documents, tabs, search hits,
 * selection, target and which commands are enabled; the form mirrors that state and forwards user
 * actions. TLogRowsModel serves the shown tab's rows to the table. Each command is a QAction wired
 * through run, which calls the session and then sync; sync rebuilds tabs, combos and list with
 * fSyncing set, so the view's own signals are ignored, and then enables actions from Enabled.
 * Closing asks the session first, and a refused close keeps the dialog open. The methods at the
 * end run the sub-dialogs and return their outcome.
 */
#include "nutrition/screens/FoodLogForm.h"

#include "nutrition/FoodDatabase.h"
#include "nutrition/Menus.h"
#include "base/Configurator.h"
#include "reports/FoodLogReport.h"
#include "reports/screens/ShowReportForm.h"
#include "nutrition/screens/FoodEditorForm.h"
#include "nutrition/screens/FoodLogPanelsView.h"
#include "nutrition/screens/LogFoodForm.h"
#include "nutrition/screens/MenuDialogForms.h"
#include "widgets/HelpHook.h"
#include "widgets/HelpMenus.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

// The rows of the tab shown, straight from the session: the list view reads them on demand, so
// even the longest search fills the list at once.
class TLogRowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A model reset makes the view reread every row at once. document decides whether the Quantity
    // column exists.
    void SetRows(std::vector<TLogRow> rows, bool document, const QString& energyHeading) {
        beginResetModel();
        fRows = std::move(rows);
        fDocument = document;
        fEnergy = energyHeading;
        endResetModel();
    }
    const TLogRow* Row(int i) const {
        // Out-of-range indexes give nullptr, and data then returns an empty QVariant.
        return i >= 0 && i < static_cast<int>(fRows.size()) ? &fRows[static_cast<size_t>(i)]
                                                            : nullptr;
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(fRows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        // Documents have 6 columns (name, quantity, protein, fats, carbs, energy); food tabs have
        // 5, without quantity.
        return parent.isValid() ? 0 : (fDocument ? 6 : 5);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const TLogRow* r = Row(index.row());
        if (!r)
            return {};
        if (role == Qt::DisplayRole) {
            int c = index.column();
            // On a food tab view column 1 reads Protein (case 2) and view column 4 becomes 5, the
            // default case, which reads Energy.
            if (!fDocument && c > 0)
                ++c; // the food tabs have no quantity column
            switch (c) {
            case 0:
                return r->Name;
            case 1:
                return r->Quantity;
            case 2:
                return r->Protein;
            case 3:
                return r->Fats;
            case 4:
                return r->Carbs;
            default:
                return r->Energy;
            }
        }
        // Background and bold come from the row's role. The text colour is fixed to black whatever
        // the palette.
        if (role == Qt::BackgroundRole)
            return QColor(RowBackground(r->Role));
        if (role == Qt::ForegroundRole)
            return QColor(Qt::black);
        if (role == Qt::FontRole && RowBold(r->Role)) {
            QFont f;
            f.setBold(true);
            return f;
        }
        // Every column but the name is a number and is right-aligned.
        if (role == Qt::TextAlignmentRole && index.column() > 0)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // Headings are built in the same order as the data columns above, with the session's
        // energy heading last.
        QStringList h{fDocument ? QStringLiteral("Meals") : QStringLiteral("Foods")};
        if (fDocument)
            h << QStringLiteral("Quantity");
        h << QStringLiteral("Protein") << QStringLiteral("Fats") << QStringLiteral("Carbs")
          << fEnergy;
        // A section past the list gets no heading.
        return section < h.size() ? h[section] : QVariant();
    }

private:
    std::vector<TLogRow> fRows;
    bool fDocument = false;
    QString fEnergy;
};

namespace {
// The pen mark of the target's tab and the favourites' star, drawn rather than shipped.
QIcon glyphIcon(const QString& glyph, const QColor& color) {
    // A 16x16 transparent pixmap with the glyph drawn centred at 14 pixels in the given colour.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f;
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(color);
    p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    return QIcon(pm);
}
} // namespace

TFFoodLogForm::TFFoodLogForm(double day, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFFoodLogForm"));
    setWindowTitle(QStringLiteral("Log your daily eating..."));
    setProperty("helpTopic", kHelpTopic);
    // The log window can be maximized.
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    fSearch = new QLineEdit(this);
    fSearch->setObjectName(QStringLiteral("searchEdit"));
    fSearch->setPlaceholderText(QStringLiteral("Type here the food I am looking for..."));
    fCategories = new QComboBox(this);
    fCategories->setObjectName(QStringLiteral("categoryCombo"));
    fCategories->addItem(QStringLiteral("All foods"));
    // "All foods" is item 0, so tree category i sits at combo index i + 1; onFind hands the combo
    // index to Find unchanged.
    if (const TFoodTree* tree = FoodTree())
        for (const auto& c : tree->Categories)
            fCategories->addItem(c->Category);
    fCategories->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fCategories->setMinimumContentsLength(18);
    QPushButton* find = NamedButton(QStringLiteral("&Find"), "findButton", this);
    fDefaultMeal = new QComboBox(this);
    fDefaultMeal->setObjectName(QStringLiteral("defaultMealCombo"));
    fDefaultMeal->setMinimumContentsLength(14);
    fLoggingTo = new QComboBox(this);
    fLoggingTo->setObjectName(QStringLiteral("loggingToCombo"));
    fLoggingTo->setMinimumContentsLength(14);

    // The buddy lets each label's & mnemonic move focus to its widget.
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(label(QStringLiteral("&Search foods:"), fSearch));
    searchRow->addWidget(fSearch, 1);
    searchRow->addWidget(label(QStringLiteral("C&ategories:"), fCategories));
    searchRow->addWidget(fCategories);
    searchRow->addWidget(find);
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(label(QStringLiteral("&Default Meal:"), fDefaultMeal));
    targetRow->addWidget(fDefaultMeal);
    targetRow->addSpacing(16);
    targetRow->addWidget(label(QStringLiteral("Logging &to:"), fLoggingTo));
    targetRow->addWidget(fLoggingTo);
    targetRow->addStretch();

    fTabs = new QTabBar(this);
    fTabs->setObjectName(QStringLiteral("tabs"));
    fTabs->setExpanding(false);
    fTabs->setUsesScrollButtons(true);
    fTabs->setDocumentMode(true);
    fTabs->setContextMenuPolicy(Qt::CustomContextMenu);
    // Filtered for typed letters, which start a search, and for press and release, which merge one
    // document into another.
    fTabs->installEventFilter(this);
    fPen = glyphIcon(QStringLiteral("\u270E"), QColor(0x20, 0x40, 0xA0));
    fStar = glyphIcon(QStringLiteral("\u2605"), QColor(0xE0, 0xA0, 0x00));
    fModel = new TLogRowsModel(this);
    fList = new QTableView(this);
    fList->setObjectName(QStringLiteral("foodList"));
    fList->setModel(fModel);
    fList->setSelectionBehavior(QAbstractItemView::SelectRows);
    fList->setSelectionMode(QAbstractItemView::SingleSelection);
    fList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fList->setShowGrid(false);
    fList->setWordWrap(false);
    fList->verticalHeader()->hide();
    fList->verticalHeader()->setDefaultSectionSize(fList->fontMetrics().height() + 6);
    fList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    fList->horizontalHeader()->setSectionsClickable(true);
    fList->horizontalHeader()->setHighlightSections(false);
    fList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Filtered for typed letters and for Enter, which acts on the selected row.
    fList->installEventFilter(this);
    fTabs->setFocusPolicy(Qt::NoFocus);

    // The side panels of a later stage live here.
    fPanelArea = new QWidget(this);
    fPanelArea->setObjectName(QStringLiteral("panelArea"));
    fPanelArea->setMinimumWidth(240);
    auto* panelLayout = new QVBoxLayout(fPanelArea);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    fPanels = new TFoodLogPanelsView(fPanelArea);
    panelLayout->addWidget(fPanels);

    fLogButton = NamedButton(QStringLiteral("&Log"), "logButton", this);
    fEditButton = NamedButton(QStringLiteral("&Edit"), "editButton", this);
    QPushButton* ok = NamedButton(QStringLiteral("OK"), "okButton", this);
    QPushButton* cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    QPushButton* help = HelpButton(this);

    buildActions();
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    buildMenus(bar);
    fToolBar = new QToolBar(this);
    fToolBar->setObjectName(QStringLiteral("toolBar"));
    fToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The tool bar tells the two "Open..." and "Save" apart.
    Action(TLogCommand::OpenLog)->setIconText(QStringLiteral("Open Log"));
    Action(TLogCommand::SaveLog)->setIconText(QStringLiteral("Save Log"));
    Action(TLogCommand::NewMenu)->setIconText(QStringLiteral("New Menu"));
    Action(TLogCommand::OpenMenu)->setIconText(QStringLiteral("Open Menu"));
    for (TLogCommand c : {TLogCommand::OpenLog, TLogCommand::SaveLog, TLogCommand::NewMenu,
                          TLogCommand::OpenMenu, TLogCommand::NewFood, TLogCommand::CopyItem,
                          TLogCommand::PasteItem, TLogCommand::RemoveItem, TLogCommand::Print})
        fToolBar->addAction(Action(c));

    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(0);
    listColumn->addWidget(fTabs);
    listColumn->addWidget(fList, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(listColumn, 1);
    middle->addWidget(fPanelArea);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fLogButton);
    buttons->addWidget(fEditButton);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(fToolBar);
    layout->addLayout(searchRow);
    layout->addLayout(targetRow);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(1000, 620);

    setTabOrder(fSearch, fCategories);
    setTabOrder(fCategories, find);
    setTabOrder(find, fDefaultMeal);
    setTabOrder(fDefaultMeal, fLoggingTo);
    setTabOrder(fLoggingTo, fList);
    setTabOrder(fList, fLogButton);
    setTabOrder(fLogButton, fEditButton);
    setTabOrder(fEditButton, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, help);

    connect(find, &QPushButton::clicked, this, &TFFoodLogForm::onFind);
    connect(fSearch, &QLineEdit::returnPressed, this, &TFFoodLogForm::onFind);
    connect(ok, &QPushButton::clicked, this, &TFFoodLogForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TFFoodLogForm::reject);
    // The two buttons trigger the actions themselves, so they run the same handlers and follow the
    // same enabled state that updateCommands sets.
    connect(fLogButton, &QPushButton::clicked, Action(TLogCommand::LogFood), &QAction::trigger);
    connect(fEditButton, &QPushButton::clicked, Action(TLogCommand::EditItem), &QAction::trigger);
    connect(fTabs, &QTabBar::currentChanged, this, &TFFoodLogForm::onTabChanged);
    connect(fList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFFoodLogForm::onSelection);
    connect(fList, &QTableView::doubleClicked, this, &TFFoodLogForm::onListActivated);
    connect(fList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFFoodLogForm::onHeading);
    // A right click first selects the row under the cursor, so the menu's commands act on that
    // row. The menu is built anew each time and deletes itself when closed.
    connect(fList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex i = fList->indexAt(pos);
        if (i.isValid())
            fList->selectRow(i.row());
        ListMenu()->popup(fList->viewport()->mapToGlobal(pos));
    });
    connect(fTabs, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int tab = fTabs->tabAt(pos);
        // Only document tabs have a menu; a click on favourites, search or no tab (-1) shows
        // nothing.
        if (tab >= kFirstDocumentTab)
            TabMenu(tab)->popup(fTabs->mapToGlobal(pos));
    });
    // activated fires only on the user's choice, not on the clear and refill in fillCombos, so
    // rebuilding the combos never writes back to the session.
    connect(fDefaultMeal, &QComboBox::activated, this, [this](int i) {
        if (fSession)
            fSession->SetDefaultMeal(i);
    });
    // Choosing a new target resyncs at once, because the tab icons and tooltips show the target.
    connect(fLoggingTo, &QComboBox::activated, this, [this](int i) {
        if (fSession)
            fSession->SetTarget(i);
        sync();
    });

    // If Open gives no session, the dialog stays empty and every handler returns early. The
    // callback emits TargetChanged only outside sync, so changes the form makes while rebuilding
    // raise no signal.
    fSession = TFoodLogSession::Open(day, *this, [this] {
        if (!fSyncing)
            Q_EMIT TargetChanged();
    });
    if (!fSession)
        return;
    sync();
    // Connected after the first sync; the panels get their first fill from the direct call below.
    connect(this, &TFFoodLogForm::TargetChanged, this, &TFFoodLogForm::recomputePanels);
    // Any configuration change recomputes the panels.
    Configurator().SubscribeAll(this, [this] { recomputePanels(); });
    // Print is not wired through run; printShown checks the session's Enabled itself.
    connect(Action(TLogCommand::Print), &QAction::triggered, this, &TFFoodLogForm::printShown);
    recomputePanels();
    fSearch->setFocus();
}

void TFFoodLogForm::recomputePanels() {
    if (fSession)
        fPanels->Recompute(fSession->TargetDocument());
}

void TFFoodLogForm::printShown() {
    if (!fSession || !fSession->Enabled(TLogCommand::Print))
        return;
    // The report covers the document shown, not the logging target.
    TFShowReport::ShowReport(FoodLogReport(fSession->Document(fSession->ShownDocument())), this);
}

TFFoodLogForm::~TFFoodLogForm() = default;

// ---------------------------------------------------------------------------------------------
// Commands

QAction* TFFoodLogForm::addAction(TLogCommand command, const QString& text, const char* name,
                                  const QString& shortcut, const QString& hint) {
    // Actions belong to the form; fActions maps each command to its action for Action and
    // updateCommands.
    auto* a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(QKeySequence(shortcut));
        a->setShortcutContext(Qt::WindowShortcut);
        // Added to the dialog as well, so its window-wide shortcut fires without any menu or tool
        // bar being open.
        QDialog::addAction(a); // the shortcut works without the menu open
    }
    if (!hint.isEmpty()) {
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
    fActions.insert(static_cast<int>(command), a);
    return a;
}

QAction* TFFoodLogForm::Action(TLogCommand command) const {
    // A command never registered gives nullptr.
    return fActions.value(static_cast<int>(command));
}

void TFFoodLogForm::run(const std::function<void(TFoodLogSession&)>& command) {
    // Without a session nothing runs. After every command sync redraws the form, whatever the
    // command changed.
    if (!fSession)
        return;
    command(*fSession);
    sync();
}

void TFFoodLogForm::buildActions() {
    using C = TLogCommand;
    using S = TFoodLogSession;
    // command is a TFoodLogSession member function pointer; &S::OpenLog, for example, becomes
    // s.OpenLog() on the form's session inside run.
    auto wire = [this](QAction* a, auto command) {
        connect(a, &QAction::triggered, this,
                [this, command] { run([command](S& s) { (s.*command)(); }); });
    };
    wire(addAction(C::OpenLog, QStringLiteral("&Open..."), "openLogAction",
                   QStringLiteral("Ctrl+O"), QStringLiteral("Open another food log")),
         &S::OpenLog);
    // Save Log and Save Menu both call SaveShown, just as both Edit a Copy items call
    // EditCopyOfShown and both Close items call CloseShown; the shown document decides what is
    // saved, copied or closed.
    wire(addAction(C::SaveLog, QStringLiteral("&Save"), "saveLogAction", QStringLiteral("Ctrl+S")),
         &S::SaveShown);
    wire(addAction(C::EditLogCopy, QStringLiteral("&Edit a Copy"), "editLogCopyAction"),
         &S::EditCopyOfShown);
    wire(addAction(C::LogNotes, QStringLiteral("Log &Notes..."), "logNotesAction"), &S::LogNotes);
    wire(addAction(C::CloseLog, QStringLiteral("&Close..."), "closeLogAction"), &S::CloseShown);
    wire(addAction(C::NewMenu, QStringLiteral("&New..."), "newMenuAction", QStringLiteral("Ctrl+M"),
                   QStringLiteral("New Menu")),
         &S::NewMenu);
    wire(addAction(C::OpenMenu, QStringLiteral("&Open..."), "openMenuAction", {},
                   QStringLiteral("Open a saved menu")),
         &S::OpenMenu);
    wire(addAction(C::SaveMenu, QStringLiteral("&Save"), "saveMenuAction", {},
                   QStringLiteral("Save Menu")),
         &S::SaveShown);
    wire(addAction(C::EditMenuCopy, QStringLiteral("&Edit a Copy"), "editMenuCopyAction"),
         &S::EditCopyOfShown);
    wire(addAction(C::MenuOptions, QStringLiteral("&Menu options"), "menuOptionsAction"),
         &S::MenuOptions);
    wire(addAction(C::CloseMenu, QStringLiteral("&Close..."), "closeMenuAction"), &S::CloseShown);
    wire(addAction(C::DeleteMenu, QStringLiteral("&Delete..."), "deleteMenuAction"),
         &S::DeleteShownMenu);
    wire(addAction(C::NewFood, QStringLiteral("&New Food"), "newFoodAction",
                   QStringLiteral("Ctrl+N"), QStringLiteral("New Food Item")),
         &S::NewFood);
    wire(addAction(C::EditFood, QStringLiteral("Edit &Food"), "editFoodAction"), &S::EditFood);
    wire(addAction(C::EditFoodCopy, QStringLiteral("Edit a &Copy"), "editFoodCopyAction"),
         &S::EditFoodCopy);
    wire(addAction(C::DeleteFood, QStringLiteral("&Delete Food"), "deleteFoodAction"),
         &S::DeleteFood);
    wire(addAction(C::CopyItem, QStringLiteral("C&opy Food/Meal"), "copyItemAction",
                   QStringLiteral("Ctrl+C"), QStringLiteral("Copy Food/Meal")),
         &S::CopyItem);
    wire(addAction(C::PasteItem, QStringLiteral("&Paste Food/Meal"), "pasteItemAction",
                   QStringLiteral("Ctrl+V"), QStringLiteral("Paste Food/Meal")),
         &S::PasteItem);
    wire(addAction(C::RemoveItem, QStringLiteral("&Remove(Unlog) Food/Meal"), "removeItemAction",
                   QStringLiteral("Delete")),
         &S::RemoveItem);
    wire(addAction(C::EditItem, QStringLiteral("Edit Food &Quantity and Meal Options"),
                   "editItemAction"),
         &S::EditItem);
    wire(addAction(C::AddFavorite, QStringLiteral("&Add to favorite foods"), "addFavoriteAction"),
         &S::AddFavorite);
    wire(addAction(C::DeleteFavorite, QStringLiteral("De&lete from favorite foods"),
                   "deleteFavoriteAction"),
         &S::DeleteFavorite);
    wire(addAction(C::LogFood, QStringLiteral("&Log this food"), "logFoodAction"), &S::LogFood);
    // Print gets no wire; the constructor connects it to printShown once a session is open.
    addAction(C::Print, QStringLiteral("&Print..."), "printAction", QStringLiteral("Ctrl+P"),
              QStringLiteral("Print"));

    // The two checkable logging-to actions are not in fActions, so updateCommands never touches
    // them; TabMenu sets their checked and enabled state each time it opens.
    fLoggingToLog = new QAction(QStringLiteral("Logging to this &log?"), this);
    fLoggingToLog->setObjectName(QStringLiteral("loggingToLogAction"));
    fLoggingToMenu = new QAction(QStringLiteral("Logging to this men&u?"), this);
    fLoggingToMenu->setObjectName(QStringLiteral("loggingToMenuAction"));
    for (QAction* a : {fLoggingToLog, fLoggingToMenu}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this] {
            // fMenuTab is the tab the last tab menu was opened on; its document index becomes the
            // target.
            if (fSession && fMenuTab >= kFirstDocumentTab)
                fSession->SetTarget(fMenuTab - kFirstDocumentTab);
            sync();
        });
    }
}

void TFFoodLogForm::buildMenus(QMenuBar* bar) {
    using C = TLogCommand;
    QMenu* logs = bar->addMenu(QStringLiteral("&Logs"));
    logs->setObjectName(QStringLiteral("logsMenu"));
    for (C c : {C::OpenLog, C::SaveLog, C::EditLogCopy, C::LogNotes, C::CloseLog})
        logs->addAction(Action(c));
    QMenu* menus = bar->addMenu(QStringLiteral("&Menus"));
    menus->setObjectName(QStringLiteral("menusMenu"));
    for (C c : {C::NewMenu, C::OpenMenu, C::SaveMenu, C::EditMenuCopy, C::MenuOptions, C::CloseMenu,
                C::DeleteMenu})
        menus->addAction(Action(c));
    QMenu* foods = bar->addMenu(QStringLiteral("&Foods"));
    foods->setObjectName(QStringLiteral("foodsMenu"));
    for (C c : {C::NewFood, C::EditFood, C::EditFoodCopy, C::DeleteFood})
        foods->addAction(Action(c));
    foods->addSeparator();
    for (C c : {C::CopyItem, C::PasteItem, C::RemoveItem, C::EditItem})
        foods->addAction(Action(c));
    foods->addSeparator();
    for (C c : {C::AddFavorite, C::DeleteFavorite})
        foods->addAction(Action(c));
    QMenu* tips = bar->addMenu(QStringLiteral("&Tips"));
    tips->setObjectName(QStringLiteral("tipsMenu"));
    AddHelpTopicItems(tips, FoodLogTipItems());
}

QMenu* TFFoodLogForm::ListMenu() {
    using C = TLogCommand;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("listMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!fSession)
        return menu;
    const int tab = fSession->ShownTab();
    // Favourites and search tabs list foods to log; document tabs list logged items, which get
    // copy, paste, remove and edit.
    if (tab == kFavoritesTab || tab == kSearchTab) {
        menu->addAction(Action(C::LogFood));
        const QStringList quick = fSession->QuickLogEntries();
        for (int i = 0; i < quick.size(); ++i) {
            QAction* a = menu->addAction(quick[i]);
            a->setObjectName(QStringLiteral("quickLog%1Action").arg(i));
            // Each quick-log action captures its index, and QuickLog then sync runs when it is
            // chosen.
            connect(a, &QAction::triggered, this, [this, i] {
                fSession->QuickLog(i);
                sync();
            });
        }
        menu->addSeparator();
        if (tab == kFavoritesTab) {
            menu->addAction(Action(C::DeleteFavorite));
        } else {
            menu->addAction(Action(C::AddFavorite));
            menu->addSeparator();
            for (C c : {C::EditFood, C::EditFoodCopy, C::DeleteFood})
                menu->addAction(Action(c));
        }
    } else {
        for (C c : {C::CopyItem, C::PasteItem, C::RemoveItem, C::EditItem})
            menu->addAction(Action(c));
        menu->addSeparator();
        menu->addAction(Action(C::AddFavorite));
    }
    return menu;
}

QMenu* TFFoodLogForm::TabMenu(int tab) {
    using C = TLogCommand;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("tabMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A missing session or a tab outside the document tabs gives an empty menu.
    if (!fSession || tab < kFirstDocumentTab || tab >= fTabs->count())
        return menu;
    // This emits currentChanged, so onTabChanged makes the session show this tab before any
    // command of the menu runs.
    fTabs->setCurrentIndex(tab); // the menu's commands work on the shown document
    fMenuTab = tab;
    const int doc = tab - kFirstDocumentTab;
    const bool isMenu = fSession->Document(doc).IsMenu();
    // The target document's toggle is checked and disabled, so it cannot be unchecked; another
    // document's toggle makes that document the target.
    const bool target = fSession->Target() == doc;
    if (isMenu) {
        for (C c : {C::MenuOptions, C::SaveMenu, C::CloseMenu, C::EditMenuCopy, C::DeleteMenu})
            menu->addAction(Action(c));
        menu->addAction(fLoggingToMenu);
    } else {
        for (C c : {C::LogNotes, C::SaveLog, C::CloseLog, C::EditLogCopy})
            menu->addAction(Action(c));
        menu->addAction(fLoggingToLog);
    }
    QAction* loggingTo = isMenu ? fLoggingToMenu : fLoggingToLog;
    loggingTo->setChecked(target);
    loggingTo->setEnabled(!target);
    menu->addAction(Action(C::Print));
    return menu;
}

// ---------------------------------------------------------------------------------------------
// Showing the session

void TFFoodLogForm::sync() {
    if (!fSession)
        return;
    // While fSyncing is set, onTabChanged and onSelection ignore the signals the rebuild sends,
    // and the session callback emits no TargetChanged. Commands are enabled only after the
    // rebuild.
    fSyncing = true;
    syncTabs();
    fillCombos();
    fillList();
    fSyncing = false;
    updateCommands();
}

void TFFoodLogForm::syncTabs() {
    const QStringList titles = fSession->TabTitles();
    // Signals are blocked so removing, adding and selecting tabs send no currentChanged; the
    // previous blocking state is restored afterwards.
    const bool wasBlocked = fTabs->blockSignals(true);
    // Extra tabs are removed from the end and missing ones added empty, then every tab gets its
    // title.
    while (fTabs->count() > titles.size())
        fTabs->removeTab(fTabs->count() - 1);
    while (fTabs->count() < titles.size())
        fTabs->addTab(QString());
    for (int i = 0; i < titles.size(); ++i) {
        fTabs->setTabText(i, titles[i]);
        const bool target = i == kFirstDocumentTab + fSession->Target();
        // Favourites always shows the star; the target's tab shows the pen. With target 0, tab
        // kFirstDocumentTab gets the pen and the tooltip.
        fTabs->setTabIcon(i, i == kFavoritesTab ? fStar : target ? fPen : QIcon());
        fTabs->setTabToolTip(i, target ? QStringLiteral("Logging to this document") : QString());
    }
    fTabs->setCurrentIndex(fSession->ShownTab());
    fTabs->blockSignals(wasBlocked);
}

void TFFoodLogForm::fillCombos() {
    fLoggingTo->clear();
    fLoggingTo->addItems(fSession->LoggingToEntries());
    // Target and DefaultMeal are indexes into the entries just added.
    fLoggingTo->setCurrentIndex(fSession->Target());
    fDefaultMeal->clear();
    fDefaultMeal->addItems(fSession->DefaultMealNames());
    fDefaultMeal->setCurrentIndex(fSession->DefaultMeal());
}

void TFFoodLogForm::fillList() {
    const bool document = fSession->ShownDocument() >= 0;
    // The session's selection is saved before the model reset, which clears the view's selection,
    // and is given back afterwards. The view reselects a row only when exactly one was kept.
    const std::vector<int> keep = fSession->Selected();
    fModel->SetRows(fSession->Rows(), document, fSession->EnergyHeading());
    QHeaderView* h = fList->horizontalHeader();
    // Each number column is eight digits wide; a document's Quantity column is twice that.
    const int numberWidth = fList->fontMetrics().horizontalAdvance(QStringLiteral("00000000"));
    for (int c = 1; c < fModel->columnCount(); ++c)
        h->resizeSection(c, document && c == 1 ? numberWidth * 2 : numberWidth);
    fSession->Select(keep);
    if (keep.size() == 1)
        fList->selectRow(keep[0]);
}

void TFFoodLogForm::updateCommands() {
    if (!fSession)
        return;
    // Every registered action takes its enabled state from the session.
    for (auto it = fActions.cbegin(); it != fActions.cend(); ++it) {
        const auto command = static_cast<TLogCommand>(it.key());
        it.value()->setEnabled(fSession->Enabled(command));
    }
    // The buttons are not actions, so they are enabled here separately.
    fLogButton->setEnabled(fSession->Enabled(TLogCommand::LogFood));
    fEditButton->setEnabled(fSession->Enabled(TLogCommand::EditItem));
}

void TFFoodLogForm::onTabChanged(int tab) {
    // Tab changes sent during sync are ignored. Otherwise the session shows the tab and only the
    // list is refilled, since the tab bar already shows the change.
    if (!fSession || fSyncing)
        return;
    fSession->ShowTab(tab);
    fSyncing = true;
    fillList();
    fSyncing = false;
    updateCommands();
}

void TFFoodLogForm::onSelection() {
    if (!fSession || fSyncing)
        return;
    std::vector<int> rows;
    // The view's selected rows, at most one in single selection mode, become the session's
    // selection.
    for (const QModelIndex& i : fList->selectionModel()->selectedRows())
        rows.push_back(i.row());
    fSession->Select(rows);
    updateCommands();
}

void TFFoodLogForm::onHeading(int section) {
    if (!fSession)
        return;
    const int tab = fSession->ShownTab();
    // Only the favourites and search tabs sort by a clicked heading.
    if (tab != kFavoritesTab && tab != kSearchTab)
        return;
    const auto column = static_cast<TFoodColumn>(section);
    if (tab == kFavoritesTab)
        fSession->SortFavorites(column);
    else
        fSession->SortHits(column);
    // Rows change order, so the selection is cleared before the list is refilled.
    fSession->Select({});
    fSyncing = true;
    fillList();
    fSyncing = false;
    updateCommands();
}

void TFFoodLogForm::onFind() {
    if (!fSession)
        return;
    // The category index counts "All foods" as 0.
    fSession->Find(fSearch->text(), fCategories->currentIndex());
    sync();
    fList->setFocus();
    // Making row 0 current also selects it, which reaches the session through onSelection since
    // fSyncing is off again.
    if (fModel->rowCount() > 0)
        fList->setCurrentIndex(fModel->index(0, 0));
}

void TFFoodLogForm::onListActivated() {
    if (!fSession)
        return;
    // On a document, double-click or Enter edits the item; on a food tab it logs the food. Each
    // runs only when its command is enabled.
    if (fSession->ShownDocument() >= 0) {
        if (fSession->Enabled(TLogCommand::EditItem))
            run([](TFoodLogSession& s) { s.EditItem(); });
    } else if (fSession->Enabled(TLogCommand::LogFood)) {
        run([](TFoodLogSession& s) { s.LogFood(); });
    }
}

void TFFoodLogForm::typeIntoSearch(const QString& letter) {
    // The letter replaces the search text and the cursor sits after it, so the next letters
    // continue the word.
    fSearch->setText(letter);
    fSearch->setFocus();
    fSearch->setCursorPosition(1);
}

bool TFFoodLogForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == fList || watched == fTabs)) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString text = k->text();
        const bool plain =
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // Only single ASCII letters without Ctrl, Alt or Meta go to the search; Shift is allowed.
        // Digits, spaces and other keys keep their usual meaning.
        if (plain && text.size() == 1 && text[0].unicode() < 128 && text[0].isLetter()) {
            typeIntoSearch(text);
            return true;
        }
        if (watched == fList && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            onListActivated();
            return true;
        }
    }
    if (watched == fTabs && event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        // A drag starts only with the left button; a press off any tab stores -1, which no merge
        // accepts.
        fDragFrom = m->button() == Qt::LeftButton ? fTabs->tabAt(m->position().toPoint()) : -1;
    } else if (watched == fTabs && event->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        const int to = fTabs->tabAt(m->position().toPoint());
        const int from = fDragFrom;
        // Cleared on every release, so a later release without a fresh press merges nothing.
        fDragFrom = -1;
        // A document tab dropped on another document tab merges it into that one.
        if (fSession && from >= kFirstDocumentTab && to >= kFirstDocumentTab && from != to) {
            // Tab indexes become document indexes: with k the first document tab, dropping tab k +
            // 2 on tab k merges document 2 into document 0.
            fSession->Merge(from - kFirstDocumentTab, to - kFirstDocumentTab);
            sync();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Closing

bool TFFoodLogForm::closeScreen(bool ok) {
    // With no session there is nothing to ask, so the dialog may close.
    if (!fSession)
        return true;
    // Close(ok) refusing keeps the dialog open.
    if (!fSession->Close(ok)) {
        sync(); // the unsaved document stays, still modified
        return false;
    }
    // The session is dropped only after a successful close, so any later closeScreen returns true
    // at once.
    fSession.reset();
    return true;
}

void TFFoodLogForm::accept() {
    if (closeScreen(true))
        QDialog::accept();
}

void TFFoodLogForm::reject() {
    if (closeScreen(false))
        QDialog::reject();
}

// ---------------------------------------------------------------------------------------------
// Dialogs of the commands

TWFoodItem* TFFoodLogForm::LogFood(TServingEdit& edit) {
    TFLogFood dialog(edit, this);
    // The logged item is returned only when the dialog was accepted.
    return ExecScreen(dialog) == QDialog::Accepted ? dialog.Result() : nullptr;
}

bool TFFoodLogForm::MenuOptions(TDaysMeals& menu) {
    TFMenuOptions dialog(menu, this);
    return ExecScreen(dialog) == QDialog::Accepted;
}

std::optional<double> TFFoodLogForm::OpenLogDay() {
    TFOpenLog dialog(this);
    if (ExecScreen(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.SelectedDay();
}

TDaysMeals* TFFoodLogForm::OpenMenu() {
    TFOpenMenu dialog(this);
    if (ExecScreen(dialog) != QDialog::Accepted)
        return nullptr;
    TMenuList* list = SavedMenus();
    const int i = dialog.SelectedMenu();
    // The chosen index is checked against the saved menu list; the menu returned stays owned by
    // that list.
    if (!list || i < 0 || i >= static_cast<int>(list->size()))
        return nullptr;
    return (*list)[static_cast<size_t>(i)].get();
}

bool TFFoodLogForm::EditFood(TUserFood& food) {
    // True only when the editor stored the food.
    return EditUserFood(this, TFoodEditMode::Existing, &food) != nullptr;
}

bool TFFoodLogForm::NewFood() {
    return EditUserFood(this, TFoodEditMode::New) != nullptr;
}
