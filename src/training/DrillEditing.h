// What the exercise dictionary's screens decide without widgets: the exercise editor's checks and
// how its fields reach the exercise, the classification selector's Result text, the texts of the
// questions, and the exercise preview page.
#pragma once

#include "training/ExerciseDictionary.h"

#include <QString>
#include <QStringList>

// The editor's fields as typed. Measure is the chosen item of the measure list (0 for
// tdmWeight ... 4 for tdmDistance), -1 when none is chosen.
struct TDrillEditorFields {
    QString Name, ShorterName, Muscles, Equipment, Movement;
    QString UD1, UD2, UD3, UD4;
    QString Image;
    QString Instructions;
    int Measure = -1;
    bool Unilateral = false;
};

enum class TDrillEditorFocus { None, Name, Measure };

struct TDrillEditorCheck {
    QString Message; // empty when OK may close the editor
    TDrillEditorFocus Focus = TDrillEditorFocus::None;
    bool Passed() const { return Message.isEmpty(); }
};

inline constexpr int kDrillsHelpTopic = 83;
inline constexpr int kDrillEditorHelpTopic = 84;
inline constexpr int kSelectDrillHelpTopic = 104;

// The five labels of the measure choice, in ordinal order from tdmWeight.
QStringList DrillMeasureLabels();
// The name a new exercise starts with.
QString NewDrillName();
// The name "Edit a Copy..." proposes.
QString DrillCopyName(const QString& name);
QString DeleteDrillQuestion(const QString& name);
// Shown when "Exercise Name" is left empty, and by OK for an empty name.
QString DrillNameMissingText();
// The label of a classification's field: its stored name, or its default name.
QString ClassificationLabel(qint32 cid);

TDrillEditorFields DrillEditorFieldsOf(const TDrill& d);
// The checks of OK, in order: a name (empty after trimming is refused), a measure, a name no
// other active exercise has.
TDrillEditorCheck CheckDrillEditor(const TDrillEditorFields& f, qint32 did);
// Copies the fields into the exercise: name, shorter name, muscles and equipment trimmed, the
// other texts as typed. The DID and the deletion flag are left alone.
void ApplyDrillEditor(const TDrillEditorFields& f, TDrill& d);

// The information part of the preview (classifications and instructions), escaped; empty when the
// exercise has none.
QString DrillInformationHtml(const TDrill& d);

// The classification selector's Result after an item is selected: the item appended, joined
// with ", " when Result is not empty.
QString SelectorResultAdd(const QString& result, const QString& item);
// After an item is deselected: every ", " + item, then item + ", ", then item removed.
QString SelectorResultRemove(const QString& result, const QString& item);
QString SelectorDeleteQuestion(const QString& item);
QString ClassificationNameMissingText();
// Only the user-defined classifications (14 to 17) may be renamed.
bool ClassificationNameEditable(qint32 cid);
// The selector's OK: the name must not be empty after trimming (empty: the message to show).
QString CheckSelector(const QString& name);
// OK of the selector: the name and pick list replace the classification's, which is stored.
void ApplySelector(TDClass& c, const QString& name, const QStringList& items);

// Runs f with the exercise file open: opened for the call (and committed and closed after it)
// when no screen holds it open already.
template <class F> void WithExerciseFile(F&& f) {
    const bool open = !ExerciseFileOpen();
    if (open)
        OpenExerciseFile();
    try {
        f();
    } catch (...) {
        if (open)
            CloseExerciseFile();
        throw;
    }
    if (open)
        CloseExerciseFile();
}

// The file dialog of the editor's image field.
QString DrillImageDialogTitle();
QString DrillImageFilter();
