/*
 * Runs the food editor dialog as a view over a TUserFoodEdit, which holds the food being edited
 * and checks every value. Field texts come from FieldText. A field the user leaves goes to
 * LeaveField, and the energy unit goes to SetKiloJoules. OK passes every text with the units grid
 * to Accept, and any problem these return is shown and focused by focusProblem. The food's units
 * live in fUnits, edited through one table, while a second table shows the ServingUnits dictionary
 * to copy rows from. fBusy silences field checks while a message, OK, Cancel or destruction moves
 * the focus.
 */
#include "nutrition/screens/FoodEditorForm.h"

#include "base/DialogService.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/screens/UnitsTable.h"
#include "storage/Errors.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TUserFood* EditUserFood(QWidget* parent, TFoodEditMode mode, const TFoodItem* food) {
    // Both the food tree and the "User-Added Foods" category must exist; otherwise no dialog is
    // built and the caller gets nullptr.
    if (!FoodTree() || !UserFoodsCategory())
        return nullptr;
    TFFoodEditor editor(mode, food, parent);
    // The dialog's exit code is not looked at: the editor's Result alone tells whether a food was
    // stored.
    ExecScreen(editor);
    return editor.Result();
}

namespace {
// A field with its unit text after it.
QWidget* withUnit(QWidget* field, QWidget* unit, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    layout->addWidget(unit);
    // With the field as focus proxy, the row label's mnemonic and any setFocus on the row land in
    // the field itself.
    row->setFocusProxy(field);
    return row;
}

QLabel* unitLabel(const char* text, QWidget* parent) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    // Every unit label is at least as wide as "calories" plus 24 pixels, so "grams", "g" and "mg"
    // rows keep the same width as the energy row with its unit combo.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("calories")) + 24);
    return l;
}
} // namespace

TFFoodEditor::TFFoodEditor(TFoodEditMode mode, const TFoodItem* food, QWidget* parent)
    : QDialog(parent), fEdit(std::make_unique<TUserFoodEdit>(mode, food)) {
    setObjectName(QStringLiteral("TFFoodEditor"));
    setWindowTitle(fEdit->Title());
    setProperty("helpTopic", kHelpTopic);

    // Food and its main values.
    auto* main = new QGroupBox(this);
    main->setObjectName(QStringLiteral("foodGroup"));
    auto* form = new QFormLayout(main);
    QLineEdit* name = addField(TFoodField::Name, "nameEdit");
    name->setMinimumWidth(name->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
    form->addRow(QStringLiteral("Food &Name:"), name);
    fCategory = new QComboBox(main);
    fCategory->setObjectName(QStringLiteral("categoryCombo"));
    fCategory->addItems(fEdit->Categories());
    // SelectedCategory is an index into the same Categories list just added, so combo indexes and
    // category indexes match.
    fCategory->setCurrentIndex(fEdit->SelectedCategory());
    fCategory->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fCategory->setMinimumContentsLength(18);
    form->addRow(QStringLiteral("Food &Category:"), fCategory);
    form->addRow(QStringLiteral("&Serving Size:"),
                 withUnit(addField(TFoodField::ServingSize, "servingSizeEdit"),
                          unitLabel("grams", main), main));
    fEnergyUnit = new QComboBox(main);
    fEnergyUnit->setObjectName(QStringLiteral("energyUnitCombo"));
    fEnergyUnit->addItems({QStringLiteral("calories"), QStringLiteral("kj")});
    // Index 0 is calories and 1 is kj; onEnergyUnit relies on index 1 meaning kilojoules.
    fEnergyUnit->setCurrentIndex(fEdit->KiloJoules() ? 1 : 0);
    form->addRow(QStringLiteral("&Energy:"),
                 withUnit(addField(TFoodField::Energy, "energyEdit"), fEnergyUnit, main));
    const struct {
        TFoodField field;
        const char* label;
        const char* name;
    } grams[] = {{TFoodField::Protein, "&Protein:", "proteinEdit"},
                 {TFoodField::Fat, "&Fat:", "fatEdit"},
                 {TFoodField::Carbs, "Ca&rbs:", "carbsEdit"},
                 {TFoodField::Fiber, "F&iber:", "fiberEdit"},
                 {TFoodField::Alcohol, "&Alcohol:", "alcoholEdit"}};
    // Each gram value gets its own "grams" label parented to the group box.
    for (const auto& g : grams)
        form->addRow(QString::fromLatin1(g.label),
                     withUnit(addField(g.field, g.name), unitLabel("grams", main), main));

    auto* extra = new QGroupBox(QStringLiteral("Track Additional Nutritents (Optional)"), this);
    extra->setObjectName(QStringLiteral("additionalGroup"));
    auto* extraForm = new QFormLayout(extra);
    const struct {
        TFoodField field;
        const char* label;
        const char* name;
        const char* unit;
    } nutrients[] = {{TFoodField::SaturatedFats, "Sa&turated Fats:", "saturatedFatsEdit", "g"},
                     {TFoodField::Cholesterol, "C&holesterol:", "cholesterolEdit", "mg"},
                     {TFoodField::Sugars, "Su&gars:", "sugarsEdit", "g"},
                     {TFoodField::Sodium, "Sodiu&m:", "sodiumEdit", "mg"},
                     {TFoodField::Potassium, "P&otassium:", "potassiumEdit", "mg"},
                     {TFoodField::Calcium, "Ca&lcium:", "calciumEdit", "mg"}};
    for (const auto& n : nutrients) {
        QLineEdit* e = addField(n.field, n.name);
        // Only saturated fats gets the hint, because it is the one field shown taking either grams
        // or a percent of daily value.
        if (n.field == TFoodField::SaturatedFats) {
            e->setToolTip(QStringLiteral("Enter 10 for 10g or 10% for 10%DV"));
            e->setPlaceholderText(QStringLiteral("10 or 10%"));
        }
        extraForm->addRow(QString::fromLatin1(n.label),
                          withUnit(e, unitLabel(n.unit, extra), extra));
    }
    auto* left = new QVBoxLayout;
    left->addWidget(main);
    left->addWidget(extra);
    left->addStretch(1);

    // The food's units and the dictionary to copy from.
    fUnits.Load(fEdit->Work().Weights);
    // If ServingUnits throws EInternalError, fDictionaryUnits stays empty, the dictionary table
    // shows no rows and copyUnit's range check turns every copy down.
    try {
        fDictionaryUnits = ServingUnits();
    } catch (const EInternalError&) {
        // No dictionary loaded: nothing to copy from.
    }
    fDictionary.Load(fDictionaryUnits);

    auto* unitsGroup = new QGroupBox(QStringLiteral("Default Serving Sizes"), this);
    unitsGroup->setObjectName(QStringLiteral("unitsGroup"));
    fUnitsTable = new TUnitsTable(&fUnits, true, unitsGroup);
    fUnitsTable->setObjectName(QStringLiteral("unitsTable"));
    QPushButton* newButton = NamedButton(QStringLiteral("Ne&w"), "newButton", unitsGroup);
    QPushButton* deleteButton = NamedButton(QStringLiteral("&Delete"), "deleteButton", unitsGroup);
    QPushButton* upButton = NamedButton(QStringLiteral("&Up"), "upButton", unitsGroup);
    QPushButton* downButton = NamedButton(QStringLiteral("Down"), "downButton", unitsGroup);
    auto* unitButtons = new QHBoxLayout;
    for (QPushButton* b : {newButton, deleteButton, upButton, downButton})
        unitButtons->addWidget(b);
    unitButtons->addStretch(1);
    auto* unitsLayout = new QVBoxLayout(unitsGroup);
    unitsLayout->addWidget(fUnitsTable, 1);
    unitsLayout->addLayout(unitButtons);

    QPushButton* copyButton = NamedButton(QStringLiteral("Cop&y <<"), "copyButton", this);
    auto* dictionaryGroup = new QGroupBox(QStringLiteral("Predefined units of measurement"), this);
    dictionaryGroup->setObjectName(QStringLiteral("dictionaryGroup"));
    fDictionaryTable = new TUnitsTable(&fDictionary, false, dictionaryGroup);
    fDictionaryTable->setObjectName(QStringLiteral("dictionaryTable"));
    auto* dictionaryLayout = new QVBoxLayout(dictionaryGroup);
    dictionaryLayout->addWidget(fDictionaryTable, 1);
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(copyButton);
    copyRow->addStretch(1);
    dictionaryLayout->addLayout(copyRow);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(unitsGroup, 1);
    columns->addWidget(dictionaryGroup, 1);

    QPushButton* ok = NamedButton(QStringLiteral("OK"), "okButton", this);
    ok->setDefault(true);
    QPushButton* cancel = NamedButton(QStringLiteral("Cancel"), "cancelButton", this);
    QPushButton* help = HelpButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    // Tab order: the fields from top to bottom, the units, the dictionary, the buttons.
    QWidget* previous = nullptr;
    // Each call links the widget after the one before it, so the order of the calls below is the
    // tab order.
    const auto chain = [&previous](QWidget* w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    chain(fFields[TFoodField::Name]);
    chain(fCategory);
    chain(fFields[TFoodField::ServingSize]);
    chain(fFields[TFoodField::Energy]);
    chain(fEnergyUnit);
    for (TFoodField f :
         {TFoodField::Protein, TFoodField::Fat, TFoodField::Carbs, TFoodField::Fiber,
          TFoodField::Alcohol, TFoodField::SaturatedFats, TFoodField::Cholesterol,
          TFoodField::Sugars, TFoodField::Sodium, TFoodField::Potassium, TFoodField::Calcium})
        chain(fFields[f]);
    for (QWidget* w :
         std::initializer_list<QWidget*>{fUnitsTable, newButton, deleteButton, upButton, downButton,
                                         fDictionaryTable, copyButton, ok, cancel, help})
        chain(w);

    // The combos got their indexes before these connections are made, so building the dialog calls
    // neither ChooseCategory nor onEnergyUnit.
    showFields();
    connect(fCategory, &QComboBox::currentIndexChanged, this,
            [this](int index) { fEdit->ChooseCategory(index); });
    connect(fEnergyUnit, &QComboBox::currentIndexChanged, this, &TFFoodEditor::onEnergyUnit);
    connect(newButton, &QPushButton::clicked, this, &TFFoodEditor::newUnit);
    connect(copyButton, &QPushButton::clicked, this, &TFFoodEditor::copyUnit);
    // A double-click on a dictionary row copies it just as the Copy button does.
    connect(fDictionaryTable, &QTableWidget::cellDoubleClicked, this, &TFFoodEditor::copyUnit);
    connect(deleteButton, &QPushButton::clicked, this, &TFFoodEditor::deleteUnit);
    connect(upButton, &QPushButton::clicked, this, [this] { moveUnit(true); });
    connect(downButton, &QPushButton::clicked, this, [this] { moveUnit(false); });
    connect(ok, &QPushButton::clicked, this, &TFFoodEditor::onOK);
    connect(cancel, &QPushButton::clicked, this, &TFFoodEditor::reject);
    // The whole name is selected so typing replaces it at once.
    name->setFocus();
    name->selectAll();
}

TFFoodEditor::~TFFoodEditor() {
    // Set first, so editingFinished signals sent while widgets lose focus during teardown are
    // ignored by onFieldLeft.
    fBusy = true;
    // The tables show grids that are members: they go first.
    delete fUnitsTable;
    delete fDictionaryTable;
}

QLineEdit* TFFoodEditor::addField(TFoodField field, const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    // Number fields are right-aligned and capped to the width of "0000000.00"; the name field
    // keeps its full width.
    if (field != TFoodField::Name) {
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000.00")) + 16);
    }
    // Every field is filtered so eventFilter can turn Enter into OK.
    e->installEventFilter(this);
    fFields[field] = e;
    // The field is captured by value so each connection reports its own field. Since the filter
    // eats Return, editingFinished comes here only when the field loses focus.
    connect(e, &QLineEdit::editingFinished, this, [this, field] { onFieldLeft(field); });
    return e;
}

bool TFFoodEditor::eventFilter(QObject* watched, QEvent* event) {
    // Enter in a field is OK, which checks that field with all the others: the field's own
    // check on Enter would ask twice.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QLineEdit*>(watched)) {
            onOK();
            // Returning true keeps the key from the line edit, so it never sends its own
            // editingFinished for this Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFFoodEditor::showFields() {
    // Every field is rewritten from the edit, so a value that one change reworked shows up in all
    // fields.
    for (const auto& [field, edit] : fFields)
        edit->setText(fEdit->FieldText(field));
}

void TFFoodEditor::onFieldLeft(TFoodField field) {
    if (fBusy)
        return;
    // Cancel drops the values and OK checks every field itself.
    const QWidget* to = QApplication::focusWidget();
    if (to && (to->objectName() == QLatin1String("cancelButton") ||
               to->objectName() == QLatin1String("okButton")))
        return;
    // A returned problem is shown and the focus goes back to it; with none, all fields are
    // redrawn.
    if (const auto p = fEdit->LeaveField(field, fFields[field]->text())) {
        focusProblem(*p);
        return;
    }
    showFields();
}

void TFFoodEditor::onEnergyUnit(int index) {
    if (fBusy)
        return;
    // true means kilojoules (index 1). The energy text is passed as it stands in the field, so a
    // value typed but not yet checked goes along with the unit change.
    if (const auto p = fEdit->SetKiloJoules(index == 1, fFields[TFoodField::Energy]->text())) {
        focusProblem(*p);
        return;
    }
    showFields();
}

void TFFoodEditor::focusProblem(const TFoodEditProblem& p) {
    // While the message box is up the focus leaves the field and comes back; fBusy makes
    // onFieldLeft ignore those moves so no second warning appears.
    fBusy = true;
    if (p.Error)
        Dialogs().Error(p.Message);
    else
        Dialogs().Warning(p.Message);
    // A row of 0 or more places the problem in the units table at Row and Column; otherwise it
    // belongs to the line edit of p.Field.
    if (p.Row >= 0) {
        fUnitsTable->setFocus();
        fUnitsTable->Select({p.Row, p.Column, false});
    } else {
        QLineEdit* e = fFields[p.Field];
        e->setFocus();
        e->selectAll();
    }
    fBusy = false;
}

void TFFoodEditor::onOK() {
    if (fBusy)
        return;
    // Busy while Accept runs, then cleared before focusProblem, which sets and clears it itself.
    fBusy = true;
    TFoodFieldTexts texts;
    for (const auto& [field, edit] : fFields)
        texts[field] = edit->text();
    const auto p = fEdit->Accept(texts, fUnits);
    fBusy = false;
    if (p) {
        focusProblem(*p);
        return;
    }
    // Set again before accept so the focus moves of the closing dialog check no field.
    fBusy = true;
    accept();
}

void TFFoodEditor::reject() {
    // Busy first, so fields losing focus while the dialog closes are not checked. Cancel then
    // gives the edit the chance to restore or drop the food before the dialog closes.
    fBusy = true;
    fEdit->Cancel();
    QDialog::reject();
}

void TFFoodEditor::newUnit() {
    // The new row is placed relative to the selected row (-1 when none). The grid returns the cell
    // to select, and the table is reloaded before selecting it.
    const TUnitsCell cell = fUnits.New(fUnitsTable->SelectedRow());
    fUnitsTable->Reload();
    fUnitsTable->setFocus();
    fUnitsTable->Select(cell);
}

void TFFoodEditor::copyUnit() {
    const int from = fDictionaryTable->SelectedRow();
    // Rejects no selection (-1) and any row beyond the dictionary units, which covers an empty
    // dictionary.
    if (from < 0 || from >= static_cast<int>(fDictionaryUnits.size()))
        return;
    const TUnitsCell cell = fUnits.CopyUnit(fDictionaryUnits[from], fUnitsTable->SelectedRow());
    fUnitsTable->Reload();
    fUnitsTable->setFocus();
    fUnitsTable->Select(cell);
}

void TFFoodEditor::deleteUnit() {
    const int row = fUnitsTable->SelectedRow();
    // With no current column (-1), column 0 is used.
    const int column = std::max(fUnitsTable->currentColumn(), 0);
    if (row < 0 || !fUnits.Delete(row))
        return;
    fUnitsTable->Reload();
    // The selection stays at the same row, or moves to the new last row: deleting row 2 of 3
    // leaves 2 rows and selects min(2, 1) = 1. With no rows left it becomes -1.
    fUnitsTable->Select({std::min(row, fUnits.RowCount() - 1), column, false});
}

void TFFoodEditor::moveUnit(bool up) {
    const int row = fUnitsTable->SelectedRow();
    if (row < 0)
        return;
    const int column = std::max(fUnitsTable->currentColumn(), 0);
    // MoveUp and MoveDown return the row the unit ends on, and the selection follows it there.
    const int to = up ? fUnits.MoveUp(row) : fUnits.MoveDown(row);
    fUnitsTable->Reload();
    fUnitsTable->Select({to, column, false});
}
