// "Recipe Book": the recipe list, and while a recipe is edited its ingredients with their totals
// and pie, its rich-text directions and the ingredient search, over a TRecipeBook.
#pragma once

#include "nutrition/RecipeBook.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextEdit;
class QToolBar;
class TBookRowsModel;
class TEnergyPie;

class TFRecipeBook : public QDialog, public TRecipeBookDialogs {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 35;

    // Opens RBOX.DAT; when it cannot be opened a warning was shown and Opened() is false.
    explicit TFRecipeBook(QWidget* parent = nullptr);
    ~TFRecipeBook() override;
    bool Opened() const { return fBook != nullptr; }
    TRecipeBook* Book() const { return fBook.get(); }

    QAction* Action(TBookCommand command) const;
    // The context menu a list would show (tests look into it).
    QMenu* ListMenu(TBookList list);
    QTableView* List(TBookList list) const;

    // Opens the web address under a point of the directions' viewport, as a left click does;
    // true when there was one.
    bool OpenLinkAt(const QPoint& viewportPos);
    void PrintDirections();

    // OK: saves the recipe being edited, or closes the screen while browsing.
    void accept() override;
    // Escape and the window's close button: closing with the questions of an edited recipe.
    void reject() override;

    bool EditIngredient(TServingEdit& edit) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addAction(TBookCommand command, const QString& text, const char* name,
                       const QString& shortcut = {}, const QString& hint = {});
    QWidget* buildIngredientsPage();
    QWidget* buildDirectionsPage();
    QTableView* makeList(TBookList list, const char* name);
    void run(const std::function<void(TRecipeBook&)>& command);
    void sync();
    void syncTabs();
    void fillList(TBookList list);
    void loadDirections();
    void flushDirections();
    bool commitServings();
    void onNameEdited(const QString& text);
    void onNameFinished();
    void onHeading(TBookList list, int section);
    void onActivated(TBookList list);
    void onFind();
    void onOk();
    void pasteIngredients();
    bool closeScreen();

    std::unique_ptr<TRecipeBook> fBook;
    QHash<int, QAction*> fActions;
    bool fSyncing = false;
    bool fChecking = false;
    const TFoodItem* fLoadedFor = nullptr;

    QToolBar* fToolBar = nullptr;
    QLineEdit* fSearch = nullptr;
    QLabel* fCategoryLabel = nullptr;
    QComboBox* fCategories = nullptr;
    QPushButton* fShowAll = nullptr;
    QTabWidget* fTabs = nullptr;
    QWidget* fPages[4] = {};
    QTableView* fLists[3] = {};
    TBookRowsModel* fModels[3] = {};
    QLineEdit* fName = nullptr;
    QLineEdit* fServings = nullptr;
    QLabel* fEnergyLabel = nullptr;
    QLabel* fEnergy = nullptr;
    TEnergyPie* fPie = nullptr;
    QTextEdit* fDirections = nullptr;
    QPushButton* fOK = nullptr;
    QPushButton* fCancel = nullptr;
};
