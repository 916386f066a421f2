/*
 * Builds the two-pane import/export dialog and keeps it in step with the TImportExport object
 * fLogic. Every tab change, filter edit, button press or menu action first updates fLogic, then
 * refills the affected list from fLogic's rows, and each refill re-evaluates which buttons are
 * enabled. The left pane lists local items by kind and exports the selected ones. The right pane
 * shows the open package's items, with a menu to open a file or set its password, and imports or
 * deletes items. Selections reach fLogic as row indexes in display order, and the package is
 * closed when the dialog is destroyed.
 */
#include "exchange/screens/IEForm.h"

#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Extended selection allows shift and ctrl multi-selection, which selectedRows and the Select All
// button rely on. The name column takes the spare width, and the type column starts at 130 pixels
// but can still be resized by the user.
QTreeWidget* itemList(const char* name, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Item Name"), QStringLiteral("Type")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(1, QHeaderView::Interactive);
    list->header()->resizeSection(1, 130);
    return list;
}

// Tabs are added in label order, so a tab's index is its position in labels; the handlers pass
// that index to fLogic unchanged.
QTabBar* tabs(const char* name, const QStringList& labels, QWidget* parent) {
    auto* bar = new QTabBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setExpanding(false);
    bar->setUsesScrollButtons(true);
    for (const QString& l : labels)
        bar->addTab(l);
    return bar;
}

// Updates are switched off while the list is cleared and refilled, so it repaints once. Items are
// added in one batch in row order, so item i is row i of rows, which is what selectedRows reports
// back to fLogic. Clearing also drops any selection.
void fill(QTreeWidget* list, const std::vector<TImportExport::TRow>& rows) {
    list->setUpdatesEnabled(false);
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& r : rows)
        items << new QTreeWidgetItem(QStringList{r.name, r.type});
    list->addTopLevelItems(items);
    list->setUpdatesEnabled(true);
}

// The six kinds shared by both tab bars. The right bar puts "All Items" first, so each kind's
// index there is one higher than on the left: Recipes is 1 on the left and 2 on the right.
const QStringList kKindTabs = {QStringLiteral("Foods"),      QStringLiteral("Recipes"),
                               QStringLiteral("Menus"),      QStringLiteral("Exercises"),
                               QStringLiteral("Activities"), QStringLiteral("Workouts")};

} // namespace

// Creates the widgets top to bottom, wires their signals to fLogic, fixes the keyboard tab order
// and fills both lists once.
TIEForm::TIEForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TIEForm"));
    setWindowTitle(QStringLiteral("Import/Export ..."));
    setProperty("helpTopic", kHelpTopic);
    auto* layout = new QVBoxLayout(this);

    auto* header = new QLabel(
        QStringLiteral("Import/Export foods, recipes, menus, exercises, activities, workouts...."),
        this);
    QFont big = header->font();
    big.setPointSizeF(big.pointSizeF() * 1.25);
    big.setBold(true);
    header->setFont(big);
    layout->addWidget(header);

    auto* halves = new QHBoxLayout;
    layout->addLayout(halves, 1);

    // Left: local items to export.
    auto* left = new QGroupBox(QStringLiteral("    Select Items to Export to File    "), this);
    left->setObjectName(QStringLiteral("exportGroup"));
    auto* leftLayout = new QVBoxLayout(left);
    fLeftTabs = tabs("leftTabs", kKindTabs, left);
    leftLayout->addWidget(fLeftTabs);
    auto* leftFilterRow = new QHBoxLayout;
    auto* leftFilterLabel = new QLabel(QStringLiteral("&Filter Items:"), left);
    fLeftFilter = new QLineEdit(left);
    fLeftFilter->setObjectName(QStringLiteral("leftFilter"));
    fLeftFilter->setClearButtonEnabled(true);
    leftFilterLabel->setBuddy(fLeftFilter);
    leftFilterRow->addWidget(leftFilterLabel);
    leftFilterRow->addWidget(fLeftFilter, 1);
    leftLayout->addLayout(leftFilterRow);
    fLeftList = itemList("leftList", left);
    leftLayout->addWidget(fLeftList, 1);
    auto* leftButtons = new QHBoxLayout;
    fSelectAll = NamedButton(QStringLiteral("Select &All"), "selectAllButton", left);
    fUnselectAll = NamedButton(QStringLiteral("U&nselect All"), "unselectAllButton", left);
    fExport = NamedButton(QStringLiteral("E&xport SELECTED Items -->"), "exportButton", left);
    leftButtons->addWidget(fSelectAll);
    leftButtons->addWidget(fUnselectAll);
    leftButtons->addStretch();
    leftButtons->addWidget(fExport);
    leftLayout->addLayout(leftButtons);
    halves->addWidget(left, 1);

    // Right: the package.
    auto* right = new QGroupBox(QStringLiteral("    Import/Export File    "), this);
    right->setObjectName(QStringLiteral("fileGroup"));
    auto* rightLayout = new QVBoxLayout(right);
    auto* menuBar = new QMenuBar(right);
    menuBar->setObjectName(QStringLiteral("fileMenuBar"));
    menuBar->setNativeMenuBar(false);
    QMenu* fileMenu = menuBar->addMenu(QStringLiteral("Fi&le"));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    fOpenAction = fileMenu->addAction(QStringLiteral("&New/Open Import Export File"));
    fOpenAction->setObjectName(QStringLiteral("openFileAction"));
    fPasswordAction = fileMenu->addAction(QStringLiteral("Set File &Password..."));
    fPasswordAction->setObjectName(QStringLiteral("setPasswordAction"));
    rightLayout->setMenuBar(menuBar);
    // Right tab indexes run 0 for "All Items", then 1 to 6 in kKindTabs order.
    fRightTabs = tabs("rightTabs", QStringList{QStringLiteral("All Items")} + kKindTabs, right);
    rightLayout->addWidget(fRightTabs);
    auto* rightFilterRow = new QHBoxLayout;
    auto* rightFilterLabel = new QLabel(QStringLiteral("Filte&r Items:"), right);
    fRightFilter = new QLineEdit(right);
    fRightFilter->setObjectName(QStringLiteral("rightFilter"));
    fRightFilter->setClearButtonEnabled(true);
    rightFilterLabel->setBuddy(fRightFilter);
    rightFilterRow->addWidget(rightFilterLabel);
    rightFilterRow->addWidget(fRightFilter, 1);
    rightLayout->addLayout(rightFilterRow);
    fRightList = itemList("rightList", right);
    rightLayout->addWidget(fRightList, 1);
    auto* rightButtons = new QHBoxLayout;
    fImportAll = NamedButton(QStringLiteral("<-- Import A&LL items"), "importAllButton", right);
    fImportSelected =
        NamedButton(QStringLiteral("<-- Import &SELECTED items"), "importSelectedButton", right);
    fDelete = NamedButton(QStringLiteral("&Delete items from file"), "deleteButton", right);
    rightButtons->addWidget(fImportAll);
    rightButtons->addWidget(fImportSelected);
    rightButtons->addStretch();
    rightButtons->addWidget(fDelete);
    rightLayout->addLayout(rightButtons);
    halves->addWidget(right, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    fOK = NamedButton(QStringLiteral("&OK"), "okButton", this);
    fOK->setDefault(true);
    bottom->addWidget(fOK);
    bottom->addWidget(HelpButton(this));
    layout->addLayout(bottom);

    connect(fLeftTabs, &QTabBar::currentChanged, this, [this](int i) {
        fLogic.SetLeftTab(i);
        fillLeft();
    });
    connect(fLeftFilter, &QLineEdit::textChanged, this, [this](const QString& t) {
        fLogic.SetLeftFilter(t);
        fillLeft();
    });
    connect(fRightTabs, &QTabBar::currentChanged, this, [this](int i) {
        // Nothing is refilled when fLogic already has this tab selected.
        if (fLogic.RightTab() == i)
            return;
        fLogic.SetRightTab(i);
        fillRight();
    });
    connect(fRightFilter, &QLineEdit::textChanged, this, [this](const QString& t) {
        fLogic.SetRightFilter(t);
        fillRight();
    });
    connect(fLeftList, &QTreeWidget::itemSelectionChanged, this, &TIEForm::updateButtons);
    connect(fRightList, &QTreeWidget::itemSelectionChanged, this, &TIEForm::updateButtons);
    // Select All and Unselect All act on the list directly; the resulting itemSelectionChanged
    // then runs updateButtons through the connection above.
    connect(fSelectAll, &QPushButton::clicked, fLeftList, &QTreeWidget::selectAll);
    connect(fUnselectAll, &QPushButton::clicked, fLeftList, &QTreeWidget::clearSelection);
    // Exporting changes only the package, so only the right list is refilled. The left selection
    // is cleared so it does not carry over to the next export.
    connect(fExport, &QPushButton::clicked, this, [this] {
        fLogic.ExportSelected(selectedRows(fLeftList));
        fLeftList->clearSelection();
        fillRight();
    });
    connect(fOpenAction, &QAction::triggered, this, [this] {
        // NewOpen can change fLogic's right tab. The signal blocker keeps setCurrentIndex from
        // firing currentChanged into the right-tab handler, so the right list is filled once,
        // below, and not twice.
        fLogic.NewOpen();
        {
            const QSignalBlocker block(fRightTabs);
            fRightTabs->setCurrentIndex(fLogic.RightTab());
        }
        fillRight();
    });
    connect(fPasswordAction, &QAction::triggered, this, [this] { fLogic.SetFilePassword(); });
    // Importing changes local items and the package view, so both lists are refilled.
    connect(fImportAll, &QPushButton::clicked, this, [this] {
        fLogic.ImportAll();
        fillLeft();
        fillRight();
    });
    connect(fImportSelected, &QPushButton::clicked, this, [this] {
        fLogic.ImportSelected(selectedRows(fRightList));
        fillLeft();
        fillRight();
    });
    connect(fDelete, &QPushButton::clicked, this, [this] {
        if (fLogic.DeleteSelected(selectedRows(fRightList)))
            fillRight(); // after No the selection stays
    });
    connect(fOK, &QPushButton::clicked, this, &QDialog::accept);

    // Focus moves through the left pane, then the right pane, then OK, matching the visual order.
    setTabOrder(fLeftTabs, fLeftFilter);
    setTabOrder(fLeftFilter, fLeftList);
    setTabOrder(fLeftList, fSelectAll);
    setTabOrder(fSelectAll, fUnselectAll);
    setTabOrder(fUnselectAll, fExport);
    setTabOrder(fExport, fRightTabs);
    setTabOrder(fRightTabs, fRightFilter);
    setTabOrder(fRightFilter, fRightList);
    setTabOrder(fRightList, fImportAll);
    setTabOrder(fImportAll, fImportSelected);
    setTabOrder(fImportSelected, fDelete);
    setTabOrder(fDelete, fOK);
    resize(1100, 620);
    // The first fill runs after all connections exist, so the buttons start in the state
    // updateButtons computes.
    fillLeft();
    fillRight();
    fLeftFilter->setFocus();
}

// Closing the package here ties its lifetime to the dialog's.
TIEForm::~TIEForm() {
    fLogic.ClosePackage();
}

// Returns the indexes of selected rows in ascending order, or an empty vector when nothing is
// selected.
std::vector<int> TIEForm::selectedRows(const QTreeWidget* list) const {
    std::vector<int> rows;
    const int n = list->topLevelItemCount();
    for (int i = 0; i < n; ++i)
        if (list->topLevelItem(i)->isSelected())
            rows.push_back(i);
    return rows;
}

void TIEForm::fillLeft() {
    fill(fLeftList, fLogic.LeftRows());
    updateButtons();
}

void TIEForm::fillRight() {
    fill(fRightList, fLogic.RightRows());
    updateButtons();
}

// Selection counts are taken from each list's selection model. The export, import-selected and
// delete rules depend only on those counts, through TImportExport's static functions. Import All
// and Set Password depend on fLogic's current state.
void TIEForm::updateButtons() {
    fExport->setEnabled(TImportExport::ExportEnabled(
        static_cast<int>(fLeftList->selectionModel()->selectedRows().size())));
    const int right = static_cast<int>(fRightList->selectionModel()->selectedRows().size());
    fImportAll->setEnabled(fLogic.ImportAllEnabled());
    fImportSelected->setEnabled(TImportExport::ImportSelectedEnabled(right));
    fDelete->setEnabled(TImportExport::DeleteEnabled(right));
    fPasswordAction->setEnabled(fLogic.SetPasswordEnabled());
}
