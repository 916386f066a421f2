// What the training log screen decides without widgets: its tabs (working copies of workouts and
// templates, where each is stored, modified flags), the header checks, storing, moving and
// deleting workouts with their energy entries, the row commands and the row clipboard, and the
// texts of the summary, section and energy panels.
#pragma once

#include "base/Configurator.h"
#include "training/Workout.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// One open tab.
struct TTrainTab {
    std::unique_ptr<TWorkout> W; // the working copy
    bool Modified = false;
    // A logged workout: the day it was last stored under and its position in that day's WList
    // (-1, -1 for a new one). A template: its position in the template list (-1 for a new one).
    double StoredDay = -1;
    int StoredPos = -1;
    // The grid row that was current when the tab was left (0-based).
    int CurRow = 0;

    bool IsTemplate() const { return W->WDate == -1; }
    bool IsStored() const { return StoredPos >= 0; }
};

// The header fields of the current tab, as typed.
struct TTrainHeader {
    QString Name;
    QString Date;      // ignored for templates
    double Time = 0;   // time of day (fraction), ignored for templates
    QString Duration;  // minutes
    QString Notes;
    QString MET;
    QString METName;
};

enum class TTrainField { None, Name, Date, Duration, MET };

struct TTrainCheck {
    TTrainField Field = TTrainField::None;
    QString Message;
    bool Passed() const { return Field == TTrainField::None; }
};

struct TWorkoutPanel {
    QString Volume, Lifts, Intensity, Duration, TUT, Density;
};

struct TSectionPanel {
    QString Caption; // "No Section Data" without a section
    QString Duration, Lifts, TUT, Volume, Density, Intensity;
};

struct TEnergyPanel {
    QString Title, TotalTitle, AdditionalTitle;
    QString Total, Additional; // "N/A" when not computable
};

// A row of the clipboard: a section or a set.
using TRowClipboard = std::vector<TWRow>;
// The process-wide row clipboard, kept for the rest of the run once used.
TRowClipboard& RowClipboard();

// A deep copy of a row.
TWRow CopyRow(const TWRow& row);

inline constexpr int kMaxTrainTabs = 15;
inline constexpr int kMaxWorkoutMinutes = 1440;
inline constexpr double kMaxWorkoutMET = 23;

// "Workout Log " + the short date text.
QString WorkoutLogName(double day);
QString NewTemplateName();
QString NotSavedQuestion(const QString& name);
QString DeleteWorkoutQuestion(const QString& name);
QString DiscardChangesQuestion();
QString ReplaceRowsQuestion(const QString& target, const QString& source);
QString UnreadableDayMessage(double day);
QString DurationNotNumericMessage();

// False when a stored record of the day (workouts, records or energy) cannot be read: such a day
// is shown but never written.
bool TrainingDayReadable(double day);

// The section a row belongs to: walking up from it, the first section row; -1 when an
// exercise-less row comes first or the row is past the rows.
int GetCurSection(const TWorkout& w, int row);

// A date typed into the date field: a day of 1900 to 2100, or none.
std::optional<double> ReadWorkoutDate(const QString& text);
// A typed duration: an integer of 0 to 1440 minutes (an empty text counts as 0), or none.
std::optional<int> ReadWorkoutMinutes(const QString& text);
// A typed MET value: a number of 0 to 23, or none.
std::optional<double> ReadWorkoutMET(const QString& text);

class TTrainingLog {
public:
    // calendarDay: the main calendar's day (new workouts take it).
    explicit TTrainingLog(double calendarDay);

    double CalendarDay() const { return fDay; }
    int TabCount() const { return int(fTabs.size()); }
    TTrainTab& Tab(int i) { return *fTabs[size_t(i)]; }
    const TTrainTab& Tab(int i) const { return *fTabs[size_t(i)]; }
    bool CanAddTab() const { return TabCount() < kMaxTrainTabs; }
    int Current() const { return fCurrent; }
    TTrainTab* CurrentTab() { return fCurrent >= 0 ? fTabs[size_t(fCurrent)].get() : nullptr; }
    const TTrainTab* CurrentTab() const {
        return fCurrent >= 0 ? fTabs[size_t(fCurrent)].get() : nullptr;
    }

    // The column state of the current tab (what the grid shows).
    TColMap Columns;
    // Makes tab i current: the column state goes back into the old tab's workout and comes
    // from the new one's.
    void SelectTab(int i);
    // Copies the column state into the current tab's workout.
    void StoreColumns();

    // What opening the screen found on the calendar day.
    enum class TStart { OpenedOne, ChooseFromDay, Nothing, Unreadable };
    TStart Start();

    // New tabs (made current); -1 when 15 tabs are open.
    int NewWorkout(double now);
    int NewTemplate();
    // Opens the workout at pos of day's WList, or template pos. -1 with a message when it is
    // already open (that tab becomes current), the day cannot be read or there is no such one.
    int OpenWorkout(double day, int pos, QString* message);
    int OpenTemplate(int pos, QString* message);

    // The header check of the current tab; on success the fields are stored in its workout.
    TTrainCheck VerifyControls(const TTrainHeader& h);

    // Stores the tab (logged workout or template). False with a message when refused.
    bool Save(int i, QString* message);
    // Deletes the stored tab (nothing to delete for a new one) and closes it.
    bool Delete(int i, QString* message);
    // Closes the tab without asking; the neighbour becomes current.
    void CloseTab(int i);
    bool AnyModified() const;
    // Tab drag: replaces every row of target by copies of source's rows.
    void ReplaceRows(int source, int target);

    // Row commands on the current tab at row; false when nothing changed.
    bool InsertSection(int row);
    bool InsertEmptyRow(int row);
    bool RepeatRow(int row);
    bool DeleteRow(int row);
    bool MoveRowUp(int row);
    bool MoveRowDown(int row);
    bool CopyRowOrSection(int row);
    bool CopyWorkout();
    // Returns the number of rows inserted.
    int Paste(int row);

    // Panels of the current tab for the duration and MET fields as typed.
    TWorkoutPanel SummaryPanel(const QString& duration) const;
    TSectionPanel SectionPanel(int row) const;
    TEnergyPanel EnergyPanel(const QString& met, const QString& duration);
    // The RMR of the workout's day (today for templates), remembered per day.
    double GetCurRMR(double workoutDate);

    // Closing: the template file and the collections are committed; the estimation is replayed
    // once when a stored workout changed on a day of the estimation span.
    void Finish();
    bool NeedsEstimationUpdate() const { return fReplay; }

private:
    int addTab(std::unique_ptr<TWorkout> w, double day, int pos);
    bool saveLogged(TTrainTab& t, QString* message);
    bool saveTemplate(TTrainTab& t);
    // Takes the workout at pos out of day's list and its energy entry out of the day's record.
    void removeStored(double day, int pos);
    void noteDayChanged(double day);
    TTrainTab* curTab() const;

    double fDay;
    std::vector<std::unique_ptr<TTrainTab>> fTabs;
    int fCurrent = -1;
    std::map<int, double> fRMR;
    bool fReplay = false;
};

// Puts every set's load into the dated workout's computed value where that can be computed.
void ResolveLoads(TWorkout& w, int first, int count);
