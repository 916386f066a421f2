/*
 * A recipe book dialog that mirrors a TRecipeBook: the book holds all state (editing or browsing,
 * lists, selection, tabs, enabled commands), and the widgets only display it and pass user input
 * back. Most commands go through run(), which first writes the directions editor into the book,
 * then runs the command, then calls sync() to repaint every widget from the book. TBookRowsModel
 * supplies the rows of the recipe, ingredient and search-result lists, and the tab widget shows
 * the pages in the order the book's Tabs() gives. While sync() or a list refill runs, fSyncing is
 * set so that selection and tab signals are not sent back to the book. Closing flushes the
 * directions and asks the book to Close, which may refuse.
 */
#include "nutrition/screens/RecipeBookForm.h"

#include "base/Configurator.h"
#include "base/DialogService.h"
#include "nutrition/screens/EnergyPie.h"
#include "nutrition/screens/LogFoodForm.h"
#include "reports/RecipeReport.h"
#include "reports/screens/ShowReportForm.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSyntaxHighlighter>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// The rows of one of the book's lists, as the book gives them.
class TBookRowsModel : public QAbstractTableModel {
public:
    // The list kind is fixed for the model's life and decides both the column count and the
    // wording of the name and quantity headings.
    TBookRowsModel(TBookList list, QObject* parent) : QAbstractTableModel(parent), fList(list) {}

    // A full model reset, so any view selection is dropped and must be restored by the caller
    // (fillList does this). The energy heading becomes the title of the last column.
    void SetRows(std::vector<TBookRow> rows, const QString& energyHeading) {
        beginResetModel();
        fRows = std::move(rows);
        fEnergy = energyHeading;
        endResetModel();
    }
    // Search results have no quantity column, so they show five columns instead of six.
    bool HasQuantity() const { return fList != TBookList::SearchResults; }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(fRows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : (HasQuantity() ? 6 : 5);
    }
    // The column of a section: 0 name, 1 quantity, 2 protein, 3 fats, 4 carbs, 5 energy.
    int Column(int section) const { return !HasQuantity() && section > 0 ? section + 1 : section; }
    // Display columns are first mapped through Column, so a search-result row skips the quantity
    // field. Rows outside the vector give an empty value.
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.row() < 0 || index.row() >= rowCount())
            return {};
        const TBookRow& r = fRows[static_cast<size_t>(index.row())];
        if (role == Qt::DisplayRole) {
            switch (Column(index.column())) {
            case 0:
                return r.Name;
            case 1:
                return r.Quantity;
            case 2:
                return r.Protein;
            case 3:
                return r.Fats;
            case 4:
                return r.Carbs;
            default:
                return r.Energy;
            }
        }
        // Only the numeric columns (protein, fats, carbs, energy) are right-aligned; for example,
        // search-result section 1 maps to column 2 and is therefore right-aligned.
        if (role == Qt::TextAlignmentRole && Column(index.column()) > 1)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    // Only horizontal display headings are given. The name and quantity headings read "Recipe" and
    // "Servings" for the recipe list and "Ingredient" and "Quantity" for the other lists.
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        switch (Column(section)) {
        case 0:
            return fList == TBookList::Recipes ? QStringLiteral("Recipe")
                                               : QStringLiteral("Ingredient");
        case 1:
            return fList == TBookList::Recipes ? QStringLiteral("Servings")
                                               : QStringLiteral("Quantity");
        case 2:
            return QStringLiteral("Protein");
        case 3:
            return QStringLiteral("Fats");
        case 4:
            return QStringLiteral("Carbs");
        default:
            return fEnergy;
        }
    }

private:
    TBookList fList;
    std::vector<TBookRow> fRows;
    QString fEnergy;
};

namespace {
// Draws the web addresses of the directions as links.
class TLinkHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    // Called for each text block of the directions. Every (start, length) pair that
    // DirectionsLinks finds is drawn blue and underlined; these are display formats only and do
    // not change the stored text.
    void highlightBlock(const QString& text) override {
        QTextCharFormat link;
        link.setForeground(QColor(0x00, 0x33, 0xCC));
        link.setFontUnderline(true);
        for (const auto& [start, length] : DirectionsLinks(text))
            setFormat(start, length, link);
    }
};

// Indexed by the mapped column (0 to 5) to get the sort key. Entry 1 repeats Name but is never
// used, because onHeading returns early for column 1.
const TFoodColumn kColumns[] = {TFoodColumn::Name, TFoodColumn::Name, TFoodColumn::Protein,
                                TFoodColumn::Fats, TFoodColumn::Carbs, TFoodColumn::Energy};
} // namespace

// Order matters: the actions must exist before the toolbar, the directions page (which reuses the
// paste action) and the list menus refer to them, and the book is opened last so that sync() finds
// every widget built. If Open gives no book, the dialog stays empty and every handler returns
// early on the null fBook.
TFRecipeBook::TFRecipeBook(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFRecipeBook"));
    setWindowTitle(QStringLiteral("Recipe Book"));
    setProperty("helpTopic", kHelpTopic);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    using C = TBookCommand;
    // Each action is stored in fActions under its command; its enabled state is always taken from
    // the book after a command or a selection change.
    addAction(C::NewRecipe, QStringLiteral("&New Recipe"), "newRecipeAction",
              QStringLiteral("Ctrl+N"), QStringLiteral("New recipe"));
    addAction(C::Edit, QStringLiteral("&Edit"), "editRecipeAction", {},
              QStringLiteral("Edit the selected recipe"));
    addAction(C::EditCopy, QStringLiteral("Edit a &copy"), "editCopyAction", {},
              QStringLiteral("Edit a copy of the selected recipe"));
    addAction(C::Delete, QStringLiteral("&Delete"), "deleteRecipeAction", {},
              QStringLiteral("Delete the selected recipe"));
    addAction(C::Save, QStringLiteral("&Save"), "saveRecipeAction", QStringLiteral("Ctrl+S"),
              QStringLiteral("Save recipe"));
    addAction(C::ShowAll, QStringLiteral("Show &All Recipes"), "showAllRecipesAction");
    addAction(C::AddIngredient, QStringLiteral("&Add ingredient"), "addIngredientAction");
    addAction(C::EditIngredient, QStringLiteral("&Edit ingredient quantity"),
              "editIngredientAction");
    addAction(C::DeleteIngredient, QStringLiteral("&Delete ingredient"), "deleteIngredientAction");
    addAction(C::PasteIngredients, QStringLiteral("Paste &ingredients"), "pasteIngredientsAction");
    // Connects an action to a member of TRecipeBook through run(), so each of these commands
    // flushes the directions first and resyncs the dialog afterwards.
    auto wire = [this](TBookCommand c, void (TRecipeBook::*f)()) {
        connect(Action(c), &QAction::triggered, this, [this, f] { run([f](TRecipeBook& b) { (b.*f)(); }); });
    };
    wire(C::NewRecipe, &TRecipeBook::NewRecipe);
    wire(C::Edit, &TRecipeBook::Edit);
    wire(C::EditCopy, &TRecipeBook::EditCopy);
    wire(C::Delete, &TRecipeBook::Delete);
    wire(C::AddIngredient, &TRecipeBook::AddIngredient);
    wire(C::EditIngredient, &TRecipeBook::EditIngredient);
    wire(C::DeleteIngredient, &TRecipeBook::DeleteIngredient);
    wire(C::ShowAll, &TRecipeBook::ShowAll);
    // Save first commits the servings text; when the book rejects that text, the save is not run
    // at all.
    connect(Action(C::Save), &QAction::triggered, this, [this] {
        if (commitServings())
            run([](TRecipeBook& b) { b.Save(); });
    });
    // Not routed through run(): pasting edits the directions editor directly and the book learns
    // of it at the next flush.
    connect(Action(C::PasteIngredients), &QAction::triggered, this,
            &TFRecipeBook::pasteIngredients);

    fToolBar = new QToolBar(this);
    fToolBar->setObjectName(QStringLiteral("toolBar"));
    fToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (C c : {C::NewRecipe, C::Edit, C::EditCopy, C::Delete, C::Save})
        fToolBar->addAction(Action(c));

    fSearch = new QLineEdit(this);
    fSearch->setObjectName(QStringLiteral("searchEdit"));
    fSearch->setPlaceholderText(QStringLiteral("find recipes / ingredients"));
    // The filter selects the whole search text each time the field gains focus.
    fSearch->installEventFilter(this);
    auto* searchLabel = new QLabel(QStringLiteral("Fin&d:"), this);
    searchLabel->setBuddy(fSearch);
    fCategories = new QComboBox(this);
    fCategories->setObjectName(QStringLiteral("categoryCombo"));
    fCategories->addItem(QStringLiteral("All foods"));
    // Index 0 is "All foods", so the tree's category at position i has combo index i + 1; that
    // index is what Find receives.
    if (const TFoodTree* tree = FoodTree())
        for (const auto& c : tree->Categories)
            fCategories->addItem(c->Category);
    fCategories->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fCategories->setMinimumContentsLength(18);
    fCategoryLabel = new QLabel(QStringLiteral("Categor&y:"), this);
    fCategoryLabel->setBuddy(fCategories);
    QPushButton* find = NamedButton(QStringLiteral("&Find"), "findButton", this);
    fShowAll = NamedButton(QStringLiteral("Show &All"), "showAllButton", this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(fSearch, 1);
    searchRow->addWidget(fCategoryLabel);
    searchRow->addWidget(fCategories);
    searchRow->addWidget(find);
    searchRow->addWidget(fShowAll);

    fTabs = new QTabWidget(this);
    fTabs->setObjectName(QStringLiteral("tabs"));
    fTabs->setDocumentMode(true);
    // fPages is indexed by TBookTab, while makeList stores the views and models by TBookList.
    fPages[static_cast<int>(TBookTab::Recipes)] = makeList(TBookList::Recipes, "recipeList");
    fPages[static_cast<int>(TBookTab::Ingredients)] = buildIngredientsPage();
    fPages[static_cast<int>(TBookTab::Directions)] = buildDirectionsPage();
    fPages[static_cast<int>(TBookTab::SearchResults)] =
        makeList(TBookList::SearchResults, "searchList");
    // Pages stay hidden until syncTabs adds them to the tab widget, so a page not in any tab does
    // not show as a loose child of the dialog.
    for (QWidget* page : fPages)
        page->hide();

    fOK = NamedButton(QStringLiteral("OK"), "okButton", this);
    fCancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    QPushButton* help = HelpButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(fOK);
    buttons->addWidget(fCancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fToolBar);
    layout->addLayout(searchRow);
    layout->addWidget(fTabs, 1);
    layout->addLayout(buttons);
    resize(920, 620);

    setTabOrder(fSearch, fCategories);
    setTabOrder(fCategories, find);
    setTabOrder(find, fShowAll);
    setTabOrder(fShowAll, fTabs);

    connect(find, &QPushButton::clicked, this, &TFRecipeBook::onFind);
    connect(fSearch, &QLineEdit::returnPressed, this, &TFRecipeBook::onFind);
    connect(fShowAll, &QPushButton::clicked, this, [this] {
        fSearch->clear();
        run([](TRecipeBook& b) { b.ShowAll(); });
    });
    connect(fOK, &QPushButton::clicked, this, &TFRecipeBook::onOk);
    connect(fCancel, &QPushButton::clicked, this, [this] {
        run([](TRecipeBook& b) { b.Cancel(); });
    });
    // Tab changes made by syncTabs during sync are ignored. A user's tab index is mapped through
    // the book's tab list, whose order is the same one syncTabs used to build the tabs.
    connect(fTabs, &QTabWidget::currentChanged, this, [this](int i) {
        if (fSyncing || !fBook || i < 0)
            return;
        const auto tabs = fBook->Tabs();
        if (i < static_cast<int>(tabs.size()))
            fBook->ShowTab(tabs[static_cast<size_t>(i)]);
    });

    fBook = TRecipeBook::Open(*this);
    if (!fBook)
        return;
    sync();
    fSearch->setFocus();
}

TFRecipeBook::~TFRecipeBook() = default;

// Creates the model and view for one list and stores them at the same index in fModels and fLists;
// every handler connected here captures the list kind rather than looking it up later.
QTableView* TFRecipeBook::makeList(TBookList list, const char* name) {
    const int i = static_cast<int>(list);
    fModels[i] = new TBookRowsModel(list, this);
    auto* view = new QTableView(this);
    view->setObjectName(QLatin1String(name));
    view->setModel(fModels[i]);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // Row height is the font height plus six pixels.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    // Every column except the name has a fixed width, which fillList sets; the name column takes
    // the remaining width.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    view->horizontalHeader()->setHighlightSections(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->installEventFilter(this);
    fLists[i] = view;
    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, list](int section) { onHeading(list, section); });
    connect(view, &QTableView::doubleClicked, this, [this, list] { onActivated(list); });
    // A right-click first selects the row under the pointer, so the menu's commands act on that
    // row; a click on empty space keeps the current selection.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view, list](const QPoint& p) {
        const QModelIndex at = view->indexAt(p);
        if (at.isValid())
            view->selectRow(at.row());
        ListMenu(list)->popup(view->viewport()->mapToGlobal(p));
    });
    // Passes the selected rows to the book and refreshes only the enabled state of the actions,
    // without a full sync. It is skipped while syncing, so the row selection restored by fillList
    // is not echoed back to the book.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, view, list] {
        if (fSyncing || !fBook)
            return;
        std::vector<int> rows;
        for (const QModelIndex& r : view->selectionModel()->selectedRows())
            rows.push_back(r.row());
        fBook->Select(list, rows);
        for (auto it = fActions.cbegin(); it != fActions.cend(); ++it)
            it.value()->setEnabled(fBook->Enabled(static_cast<TBookCommand>(it.key())));
    });
    return view;
}

QWidget* TFRecipeBook::buildIngredientsPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("ingredientsPage"));
    fName = new QLineEdit(page);
    fName->setObjectName(QStringLiteral("nameEdit"));
    fName->setMaxLength(200);
    fServings = new QLineEdit(page);
    fServings->setObjectName(QStringLiteral("servingsEdit"));
    // Wide enough for about fourteen digits.
    fServings->setMaximumWidth(fServings->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 14);
    fEnergyLabel = new QLabel(page);
    fEnergy = new QLabel(page);
    fEnergy->setObjectName(QStringLiteral("energyValue"));
    fEnergy->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fPie = new TEnergyPie(page);
    fPie->setObjectName(QStringLiteral("energyPie"));
    // Room for the pie and its legend beside it.
    fPie->setMinimumSize(360, 150);
    fPie->setMaximumHeight(170);

    auto* nameLabel = new QLabel(QStringLiteral("Recipe &name:"), page);
    nameLabel->setBuddy(fName);
    auto* servingsLabel = new QLabel(QStringLiteral("Ser&vings:"), page);
    servingsLabel->setBuddy(fServings);
    auto* fields = new QGridLayout;
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(fName, 0, 1);
    fields->addWidget(servingsLabel, 1, 0);
    fields->addWidget(fServings, 1, 1, Qt::AlignLeft);
    fields->addWidget(fEnergyLabel, 2, 0);
    fields->addWidget(fEnergy, 2, 1);
    fields->setRowStretch(3, 1);
    fields->setColumnStretch(1, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addWidget(fPie);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(makeList(TBookList::Ingredients, "ingredientList"), 1);

    // textEdited fires only on user edits, not on the setText calls in sync(), so the book is
    // never fed its own text back.
    connect(fName, &QLineEdit::textEdited, this, &TFRecipeBook::onNameEdited);
    connect(fName, &QLineEdit::editingFinished, this, &TFRecipeBook::onNameFinished);
    // The servings text reaches the book when the field loses focus or Return is pressed; Save and
    // reject also commit it.
    connect(fServings, &QLineEdit::editingFinished, this, [this] { commitServings(); });
    setTabOrder(fName, fServings);
    return page;
}

QWidget* TFRecipeBook::buildDirectionsPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("directionsPage"));
    fDirections = new QTextEdit(page);
    fDirections->setObjectName(QStringLiteral("directionsEdit"));
    fDirections->setPlaceholderText(QStringLiteral("Type recipe directions here..."));
    fDirections->setAcceptRichText(true);
    // The viewport filter handles clicks on links, and mouse tracking lets the cursor change shape
    // while hovering without a button held.
    fDirections->viewport()->installEventFilter(this);
    fDirections->viewport()->setMouseTracking(true);
    // The highlighter's parent is the editor's document, which owns and deletes it.
    new TLinkHighlighter(fDirections->document());

    auto* bar = new QToolBar(page);
    bar->setObjectName(QStringLiteral("directionsToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Makes one editor action. A shortcut, when given, is registered on the page with
    // WidgetWithChildrenShortcut, so it fires only while focus is inside the directions page, and
    // the tooltip gains the key in native text, as in "Bold (Ctrl+B)".
    auto tool = [this, bar, page](const QString& text, const char* name, const QString& hint,
                                  const QKeySequence& key, auto slot) {
        auto* a = new QAction(text, page);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(key.isEmpty() ? hint : hint + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            page->addAction(a);
        }
        connect(a, &QAction::triggered, this, slot);
        bar->addAction(a);
        return a;
    };
    tool(QStringLiteral("Cut"), "cutAction", QStringLiteral("Cut"), {}, [this] { fDirections->cut(); });
    tool(QStringLiteral("Copy"), "copyAction", QStringLiteral("Copy"), {}, [this] { fDirections->copy(); });
    tool(QStringLiteral("Paste"), "pasteAction", QStringLiteral("Paste"), {}, [this] { fDirections->paste(); });
    tool(QStringLiteral("Delete"), "deleteTextAction", QStringLiteral("Delete"), {},
         [this] { fDirections->textCursor().removeSelectedText(); });
    tool(QStringLiteral("Undo"), "undoAction", QStringLiteral("Undo"), {}, [this] { fDirections->undo(); });
    bar->addSeparator();
    // Any weight above Normal counts as bold, so the button switches between Normal and Bold.
    QAction* bold = tool(QStringLiteral("B"), "boldAction", QStringLiteral("Bold"), QKeySequence::Bold, [this] {
        fDirections->setFontWeight(fDirections->fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    });
    QAction* italic = tool(QStringLiteral("I"), "italicAction", QStringLiteral("Italic"), QKeySequence::Italic,
                           [this] { fDirections->setFontItalic(!fDirections->fontItalic()); });
    QAction* underline = tool(QStringLiteral("U"), "underlineAction", QStringLiteral("Underline"),
                              QKeySequence::Underline,
                              [this] { fDirections->setFontUnderline(!fDirections->fontUnderline()); });
    QFont f = font();
    f.setBold(true);
    bar->widgetForAction(bold)->setFont(f);
    f = font();
    f.setItalic(true);
    bar->widgetForAction(italic)->setFont(f);
    f = font();
    f.setUnderline(true);
    bar->widgetForAction(underline)->setFont(f);
    bar->addSeparator();
    // Inside a list, every item is taken out of the list, from the last to the first so that the
    // remaining indices stay valid, and the cursor's block has its indent reset to zero; outside a
    // list, a disc-bulleted list is started at the cursor.
    tool(QStringLiteral("Bullets"), "bulletsAction", QStringLiteral("Bullets"), {}, [this] {
        QTextCursor c = fDirections->textCursor();
        if (QTextList* list = c.currentList()) {
            QTextBlockFormat plain;
            plain.setIndent(0);
            for (int i = list->count() - 1; i >= 0; --i)
                list->remove(list->item(i));
            c.mergeBlockFormat(plain);
        } else {
            c.createList(QTextListFormat::ListDisc);
        }
    });
    tool(QStringLiteral("Left"), "alignLeftAction", QStringLiteral("Align left"), {},
         [this] { fDirections->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); });
    tool(QStringLiteral("Centre"), "alignCentreAction", QStringLiteral("Centre"), {},
         [this] { fDirections->setAlignment(Qt::AlignHCenter); });
    tool(QStringLiteral("Right"), "alignRightAction", QStringLiteral("Align right"), {},
         [this] { fDirections->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); });
    bar->addSeparator();
    // The same paste action as the dialog's command, so its enabled state follows the book.
    bar->addAction(Action(TBookCommand::PasteIngredients));
    tool(QStringLiteral("Print"), "printAction", QStringLiteral("Print the directions"), {},
         [this] { PrintDirections(); });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(bar);
    layout->addWidget(fDirections, 1);
    return page;
}

// A shortcut puts the action on the dialog with WindowShortcut, so it works anywhere in the
// window. The tooltip adds the shortcut in brackets, for example "Save recipe (Ctrl+S)", and the
// status tip is the plain hint. A second call for the same command replaces the stored action.
QAction* TFRecipeBook::addAction(TBookCommand command, const QString& text, const char* name,
                                 const QString& shortcut, const QString& hint) {
    auto* a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(QKeySequence(shortcut));
        a->setShortcutContext(Qt::WindowShortcut);
        QDialog::addAction(a);
    }
    if (!hint.isEmpty()) {
        a->setToolTip(shortcut.isEmpty() ? hint : hint + QStringLiteral(" (") + shortcut + QLatin1Char(')'));
        a->setStatusTip(hint);
    }
    fActions.insert(static_cast<int>(command), a);
    return a;
}

// Returns null for a command that was never registered.
QAction* TFRecipeBook::Action(TBookCommand command) const {
    return fActions.value(static_cast<int>(command));
}

QTableView* TFRecipeBook::List(TBookList list) const {
    return fLists[static_cast<int>(list)];
}

// A new menu is built for each popup and deletes itself when closed, so the shared actions are not
// owned by it.
QMenu* TFRecipeBook::ListMenu(TBookList list) {
    using C = TBookCommand;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("listMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    switch (list) {
    case TBookList::Recipes:
        for (C c : {C::NewRecipe, C::Edit, C::EditCopy, C::Delete})
            menu->addAction(Action(c));
        menu->addSeparator();
        menu->addAction(Action(C::ShowAll));
        break;
    case TBookList::Ingredients:
        menu->addAction(Action(C::EditIngredient));
        menu->addAction(Action(C::DeleteIngredient));
        break;
    case TBookList::SearchResults:
        menu->addAction(Action(C::AddIngredient));
        break;
    }
    return menu;
}

// ---------------------------------------------------------------------------------------------
// Showing the book

void TFRecipeBook::run(const std::function<void(TRecipeBook&)>& command) {
    // The directions are flushed before the command so that it sees the latest text, and sync()
    // runs afterwards so the widgets show the command's outcome.
    if (!fBook)
        return;
    flushDirections();
    command(*fBook);
    sync();
}

void TFRecipeBook::sync() {
    if (!fBook)
        return;
    fSyncing = true;
    const bool editing = fBook->Editing();
    // Every command passes through here, so browsing always comes between two edited recipes.
    const bool newWorking = editing && fBook->Working() != fLoadedFor;
    // Clearing this while browsing makes a recipe opened again for editing count as new, so its
    // directions are reloaded.
    if (!editing)
        fLoadedFor = nullptr;
    fCategoryLabel->setVisible(editing);
    fCategories->setVisible(editing);
    fShowAll->setVisible(!editing);
    fCancel->setVisible(editing);
    // While editing, OK appears only when the book can save; while browsing it is always shown.
    fOK->setVisible(!editing || fBook->CanSave());
    if (editing) {
        // The name is replaced only when it differs from the book's name after trimming, so spaces
        // the user is typing are not wiped out and the cursor stays put.
        if (fName->text().trimmed() != fBook->NameText())
            fName->setText(fBook->NameText());
        fServings->setText(fBook->ServingsText());
        fEnergyLabel->setText(fBook->EnergyLabel());
        fEnergy->setText(fBook->EnergyText());
        fPie->setVisible(fBook->PieShown());
        fPie->SetComposition(fBook->Totals());
    }
    for (TBookList l : {TBookList::Recipes, TBookList::Ingredients, TBookList::SearchResults})
        fillList(l);
    syncTabs();
    // Directions are loaded only when a different working recipe starts, so edits in progress are
    // not overwritten by a repaint.
    if (newWorking)
        loadDirections();
    // Cleared before the action states are set, which do not depend on it, and before focus moves.
    fSyncing = false;
    for (auto it = fActions.cbegin(); it != fActions.cend(); ++it)
        it.value()->setEnabled(fBook->Enabled(static_cast<TBookCommand>(it.key())));
    // A newly started recipe puts focus on its name with the whole text selected, ready to be
    // typed over.
    if (newWorking) {
        fName->setFocus();
        fName->selectAll();
    }
}

// Tabs are rebuilt only when the sequence of pages differs from the book's list; removeTab does
// not delete the pages, so they can be added again later. The current tab is then set to the
// book's shown tab, which fSyncing keeps from echoing back.
void TFRecipeBook::syncTabs() {
    const auto tabs = fBook->Tabs();
    bool same = fTabs->count() == static_cast<int>(tabs.size());
    for (int i = 0; same && i < fTabs->count(); ++i)
        same = fTabs->widget(i) == fPages[static_cast<int>(tabs[static_cast<size_t>(i)])];
    if (!same) {
        while (fTabs->count() > 0)
            fTabs->removeTab(0);
        for (TBookTab t : tabs)
            fTabs->addTab(fPages[static_cast<int>(t)], TRecipeBook::TabTitle(t));
    }
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] == fBook->ShownTab())
            fTabs->setCurrentIndex(static_cast<int>(i));
}

// Column widths are based on the width of ten zeros, with the quantity column twice as wide. Only
// a single selected row is restored, since the views allow one row at most; with none or several,
// the view is left unselected after the reset.
void TFRecipeBook::fillList(TBookList list) {
    const int i = static_cast<int>(list);
    fModels[i]->SetRows(fBook->Rows(list), fBook->EnergyHeading());
    QTableView* view = fLists[i];
    QHeaderView* h = view->horizontalHeader();
    const int numberWidth = view->fontMetrics().horizontalAdvance(QStringLiteral("0000000000"));
    for (int c = 1; c < fModels[i]->columnCount(); ++c)
        h->resizeSection(c, fModels[i]->HasQuantity() && c == 1 ? numberWidth * 2 : numberWidth);
    const std::vector<int> selected = fBook->SelectedRows(list);
    if (selected.size() == 1)
        view->selectRow(selected[0]);
}

// Records which working recipe the editor holds, then clears the undo history and the modified
// flag so that loading does not count as a user edit and cannot be undone.
void TFRecipeBook::loadDirections() {
    fLoadedFor = fBook->Working();
    const QString text = fBook->Directions();
    // Stored directions are rich text; anything else (an older or imported plain text) shows as
    // it is written.
    if (Qt::mightBeRichText(text))
        fDirections->setHtml(text);
    else
        fDirections->setPlainText(text);
    fDirections->document()->clearUndoRedoStacks();
    fDirections->document()->setModified(false);
}

// Called from run() and closeScreen(). The second argument is false when the directions hold only
// whitespace.
void TFRecipeBook::flushDirections() {
    // The document's modified flag tells the user's edits from the loading and from the marks
    // the link highlighter sets.
    if (!fBook || !fBook->Editing() || !fDirections->document()->isModified())
        return;
    // The editor's own rendering of the page: only what its rich text can hold is kept.
    fBook->SetDirections(fDirections->document()->toHtml(),
                         !fDirections->document()->toPlainText().trimmed().isEmpty());
}

// Returns true when there is nothing to commit. fChecking blocks re-entry while SetServings runs.
// On a rejected value the book's servings text is restored and the field is shown and focused, and
// false is returned so that Save is not carried out.
bool TFRecipeBook::commitServings() {
    if (!fBook || !fBook->Editing() || fChecking || fServings->text() == fBook->ServingsText())
        return true;
    fChecking = true;
    const bool ok = fBook->SetServings(fServings->text());
    fChecking = false;
    if (!ok) {
        fServings->setText(fBook->ServingsText());
        fTabs->setCurrentWidget(fPages[static_cast<int>(TBookTab::Ingredients)]);
        fServings->setFocus();
        fServings->selectAll();
        return false;
    }
    sync();
    return true;
}

// A blank name is not passed on while typing; onNameFinished deals with it once editing ends.
void TFRecipeBook::onNameEdited(const QString& text) {
    if (!fBook || !fBook->Editing() || text.trimmed().isEmpty())
        return;
    fBook->SetName(text);
}

// Acts only when the name is left blank: the book is given the blank name, the book's name is put
// back and the field keeps focus with its text selected. fChecking stops this from running again
// while SetName is still in progress.
void TFRecipeBook::onNameFinished() {
    if (!fBook || !fBook->Editing() || fChecking || !fName->text().trimmed().isEmpty())
        return;
    fChecking = true;
    fBook->SetName(fName->text()); // tells that the name is required
    fChecking = false;
    fName->setText(fBook->NameText());
    fName->setFocus();
    fName->selectAll();
}

// The header section is mapped to a model column first; for example, section 1 of the search
// results is column 2, which sorts by Protein. Only this list is refilled, with fSyncing set so
// that restoring the selection does not call Select.
void TFRecipeBook::onHeading(TBookList list, int section) {
    if (!fBook)
        return;
    const int column = fModels[static_cast<int>(list)]->Column(section);
    if (column == 1)
        return; // "Servings" and "Quantity" do not sort
    fBook->Sort(list, kColumns[column]);
    fSyncing = true;
    fillList(list);
    fSyncing = false;
}

// Triggering the actions, rather than calling the book, means a disabled command does nothing.
void TFRecipeBook::onActivated(TBookList list) {
    switch (list) {
    case TBookList::Recipes:
        Action(TBookCommand::Edit)->trigger();
        break;
    case TBookList::Ingredients:
        Action(TBookCommand::EditIngredient)->trigger();
        break;
    case TBookList::SearchResults:
        Action(TBookCommand::AddIngredient)->trigger();
        break;
    }
}

// After the search, the first row gets focus and selection in the list that holds the results: the
// search results while editing, the recipe list while browsing. Nothing is selected when the list
// is empty.
void TFRecipeBook::onFind() {
    if (!fBook)
        return;
    run([this](TRecipeBook& b) { b.Find(fSearch->text(), fCategories->currentIndex()); });
    const TBookList list = fBook->Editing() ? TBookList::SearchResults : TBookList::Recipes;
    QTableView* view = List(list);
    if (fModels[static_cast<int>(list)]->rowCount() > 0) {
        view->setFocus();
        view->selectRow(0);
    }
}

// Each pasted line becomes its own block at the end of the directions, with no empty block in
// front when the document was empty. The single edit block lets one undo remove the whole paste,
// and the change sets the document's modified flag, so the next flush sends it to the book.
void TFRecipeBook::pasteIngredients() {
    if (!fBook || !fBook->Enabled(TBookCommand::PasteIngredients))
        return;
    QTextCursor c(fDirections->document());
    c.movePosition(QTextCursor::End);
    c.beginEditBlock();
    const bool empty = fDirections->document()->toPlainText().isEmpty();
    const QStringList lines = fBook->PastedIngredients();
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0 || !empty)
            c.insertBlock();
        c.insertText(lines[i]);
    }
    c.endEditBlock();
    fDirections->setTextCursor(c);
    fTabs->setCurrentWidget(fPages[static_cast<int>(TBookTab::Directions)]);
}

// Only while editing. An exception from building or showing the report is turned into a warning
// message.
void TFRecipeBook::PrintDirections() {
    if (!fBook || !fBook->Editing())
        return;
    try {
        TFShowReport::ShowReport(
            RecipeInstructionsReport(fBook->NameText(), fDirections->document()->toHtml()), this);
    } catch (const std::exception&) {
        Dialogs().Warning(
            QStringLiteral("There was an error trying to print the recipe instructions!"));
    }
}

// A rich-text anchor under the pointer takes precedence; otherwise a web address in the block's
// plain text is searched for at the clicked character. For example, a click on the right half of
// the character at index 4 gives the boundary at 5, whose cursor lies right of the click, so the
// position becomes 4. Returns whether a link was opened.
bool TFRecipeBook::OpenLinkAt(const QPoint& viewportPos) {
    QString address;
    const QString anchor = fDirections->anchorAt(viewportPos);
    if (!anchor.isEmpty()) {
        address = OpenableLink(anchor);
    } else {
        const QTextCursor c = fDirections->cursorForPosition(viewportPos);
        int pos = c.positionInBlock();
        // The nearest boundary lies after the character when its right half was clicked.
        if (pos > 0 && viewportPos.x() < fDirections->cursorRect(c).x())
            --pos;
        address = DirectionsLinkAt(c.block().text(), pos);
    }
    if (address.isEmpty())
        return false;
    QDesktopServices::openUrl(QUrl(address));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Keys and mouse

bool TFRecipeBook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fSearch && event->type() == QEvent::FocusIn) {
        // The select-all is deferred until the line edit has finished its own focus handling,
        // which would otherwise undo the selection.
        QTimer::singleShot(0, fSearch, &QLineEdit::selectAll);
    } else if (fDirections && watched == fDirections->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(event);
            // Only a left-button release with no text selected opens a link, so dragging a
            // selection across a link does not open it; an opened link consumes the event.
            if (m->button() == Qt::LeftButton && !fDirections->textCursor().hasSelection() &&
                OpenLinkAt(m->position().toPoint()))
                return true;
        } else if (event->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(event);
            const QTextCursor c = fDirections->cursorForPosition(m->position().toPoint());
            // The hover cursor reflects only the addresses found in the plain text, not rich-text
            // anchors.
            const bool link = !DirectionsLinkAt(c.block().text(), c.positionInBlock()).isEmpty();
            fDirections->viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::IBeamCursor);
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Return or Enter on a list does the same as a double-click; Delete removes a recipe or an
        // ingredient, and does nothing special in the search results. Any other key passes on to
        // the base filter.
        for (TBookList list : {TBookList::Recipes, TBookList::Ingredients, TBookList::SearchResults}) {
            if (watched != List(list))
                continue;
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                onActivated(list);
                return true;
            }
            if (k->key() == Qt::Key_Delete && list != TBookList::SearchResults) {
                Action(list == TBookList::Recipes ? TBookCommand::Delete
                                                  : TBookCommand::DeleteIngredient)
                    ->trigger();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Closing

bool TFRecipeBook::closeScreen() {
    // With no book there is nothing to close. When Close refuses, the dialog stays open and sync()
    // shows whatever the book changed; once it succeeds the book is released, so later handlers
    // return early.
    if (!fBook)
        return true;
    flushDirections();
    if (!fBook->Close()) {
        sync();
        return false;
    }
    fBook.reset();
    return true;
}

// While editing, OK means Save, which also commits the servings; while browsing it closes the
// dialog.
void TFRecipeBook::onOk() {
    if (fBook && fBook->Editing()) {
        Action(TBookCommand::Save)->trigger();
        return;
    }
    accept();
}

// Any accept, such as one from the default button, is also turned into a save while editing, so
// the dialog cannot close with a recipe still open.
void TFRecipeBook::accept() {
    if (fBook && fBook->Editing()) {
        onOk();
        return;
    }
    if (closeScreen())
        QDialog::accept();
}

void TFRecipeBook::reject() {
    // The servings typed so far are committed before closing; a rejected value does not stop the
    // close attempt.
    commitServings();
    if (closeScreen())
        QDialog::reject();
}

// Edits one ingredient's serving in a modal food dialog; the edit counts only when the dialog is
// accepted and also reports a result.
bool TFRecipeBook::EditIngredient(TServingEdit& edit) {
    TFLogFood dialog(edit, this);
    return ExecScreen(dialog) == QDialog::Accepted && dialog.Result();
}
