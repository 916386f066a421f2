// "Training Logs, Workouts and Workout Templates": up to 15 workouts and templates in tabs, each
// an editable grid of sections and sets with its header fields, its figures and the energy it
// burns.
#pragma once

#include "training/RoundWeights.h"
#include "training/TrainingLog.h"

#include <QDialog>
#include <QHash>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class TTimeOfDay;
class TTrainGridView;

class TFTrain : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 90;

    // Opens on the main calendar's day: its only workout, the open dialog for a day with more,
    // or a new workout.
    explicit TFTrain(double day, QWidget* parent = nullptr);
    ~TFTrain() override;

    TTrainingLog& Log() { return fLog; }
    QAction* Action(const QString& objectName) const { return fActions.value(objectName); }
    TTrainGridView* Grid() const { return fGrid; }
    QTabBar* Tabs() const { return fTabs; }

    // The tab drag: the rows of source replace those of target after the user agrees.
    void DropTab(int source, int target);

    void reject() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* makeAction(QMenu* menu, const QString& text, const char* name,
                        const QKeySequence& key, void (TFTrain::*slot)());
    void buildMenus(QMenuBar* bar);
    QWidget* buildHeader();
    QWidget* buildPanels();

    // Header fields <-> the current tab.
    void showTab();
    TTrainHeader headerInput() const;
    // VerifyControls on the current tab; a failure is shown and the field gets the focus.
    bool verify();
    void markModified();
    void refreshGrid();
    void recompute();
    void updateCommands();
    void updateTabCaption(int i);
    int addedTab(int index);

    void onTabChanged(int index);
    void onNameEdited();
    void onDateEdited();
    void onDurationEdited();
    void onHeaderChanged();
    void onPreset(int index);
    void onSelectMET();

    // Commands.
    void onNewWorkout();
    void onNewTemplate();
    void onOpen();
    // The open dialog on day; the choice opens in a new tab.
    void openFrom(double day);
    void onSave();
    void onClose();
    void onDelete();
    void onPrint();
    void onInsertSection();
    void onInsertEmptyRow();
    void onRepeatRow();
    void onDeleteRow();
    void onMoveRowUp();
    void onMoveRowDown();
    void onCopyRow();
    void onCopyWorkout();
    void onPaste();
    void onHideShowColumns();
    void onMakeDefaultColumns();
    void onUserColumns();
    void onRoundWeights();
    void onRMCalc();
    void onMuscleGainCalc();
    void onPrilepin();
    void onOptions();
    void onExerciseDictionary();
    void onMyRecords();
    void onOK();

    bool saveTab(int i);
    bool closeTab(int i);
    // A row command runs only while no cell is being edited; the current row follows it.
    bool rowCommandAllowed() const;
    int currentRow() const;
    void afterRowCommand(int newRow);

    TTrainingLog fLog;
    bool fShowing = false;
    int fShownTab = -1;
    int fDragFrom = -1;
    // The round weights dialog shows what was used last.
    std::optional<TRoundParams> fRound;

    QHash<QString, QAction*> fActions;
    QTabBar* fTabs = nullptr;
    TTrainGridView* fGrid = nullptr;
    QLineEdit* fName = nullptr;
    QLabel* fDateLabel = nullptr;
    QLineEdit* fDate = nullptr;
    QLabel* fTimeLabel = nullptr;
    TTimeOfDay* fTime = nullptr;
    QLineEdit* fDuration = nullptr;
    QPlainTextEdit* fNotes = nullptr;
    QLineEdit* fMET = nullptr;
    QComboBox* fActivity = nullptr;
    QPushButton* fSelectMET = nullptr;

    QLabel* fVolume = nullptr;
    QLabel* fLifts = nullptr;
    QLabel* fIntensity = nullptr;
    QLabel* fWorkoutDuration = nullptr;
    QLabel* fTUT = nullptr;
    QLabel* fDensity = nullptr;
    QGroupBox* fSectionGroup = nullptr;
    QLabel* fSecDuration = nullptr;
    QLabel* fSecLifts = nullptr;
    QLabel* fSecTUT = nullptr;
    QLabel* fSecVolume = nullptr;
    QLabel* fSecDensity = nullptr;
    QLabel* fSecIntensity = nullptr;
    QGroupBox* fEnergyGroup = nullptr;
    QLabel* fTotalTitle = nullptr;
    QLabel* fTotal = nullptr;
    QLabel* fAdditionalTitle = nullptr;
    QLabel* fAdditional = nullptr;
};
