// The exercise dictionary (GDDB.DAT in the data folder): exercises, the pick lists of their
// classifications, and the process-wide lists every training screen reads.
#pragma once

#include "storage/XMLData.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// How an exercise is measured; the ordinal is what the file stores.
enum TDM : quint8 {
    tdmNone = 0,
    tdmWeight = 1,
    tdmReps = 2,
    tdmTime = 3,
    tdmDistanceTime = 4,
    tdmDistance = 5,
};

enum TLat : quint8 {
    tlBilateral = 0,
    tlUnilateral = 1,
};

class TDrill {
public:
    qint32 DID = -1;
    QString Name;
    QString ShorterName;
    QString Muscles;
    QString Equipment;
    QString TOM;
    TDM DrillTDM = tdmNone;
    TLat Lat = tlBilateral;
    QString Instructions;
    QString UD1, UD2, UD3, UD4;
    QString URLImage;
    bool Deleted = false;

    TDrill() = default;
    // Copies every field except DID: the copy is a new exercise until it is stored.
    TDrill(const TDrill& other);
    // Assignment copies every field, DID included (an edited copy replacing its original).
    TDrill& operator=(const TDrill& other) = default;
    TDrill(TDrill&&) = default;
    TDrill& operator=(TDrill&&) = default;
};

class TDClass {
public:
    qint32 CID = -1;
    QString Name;
    QStringList SubS;
};

using TDrillList = std::vector<std::unique_ptr<TDrill>>;
using TDClassList = std::vector<std::unique_ptr<TDClass>>;

inline constexpr qint32 kExerciseSignature = 94387390;
inline constexpr qint32 kFirstClassificationID = 11;
inline constexpr qint32 kLastClassificationID = 20;
inline constexpr qint32 kFirstExerciseID = 21;

// The display name a classification gets when the file has none (CIDs 11 to 17), else empty.
QString DefaultClassificationName(qint32 cid);

// Stored form: the DID is the record number and not part of the element. Readers raise
// EInvalidXMLFile for a wrong element, a missing required attribute or a measure or side
// outside its values.
std::unique_ptr<XMLNode> DrillToXML(const TDrill& d);
std::unique_ptr<TDrill> DrillFromXML(const XMLNode& node);
// Exchange form (inside packages): the DID is the attribute ID; no image, no deletion flag.
std::unique_ptr<XMLNode> DrillToExchangeXML(const TDrill& d);
std::unique_ptr<TDrill> DrillFromExchangeXML(const XMLNode& node);
// A classification's element; the CID is the record number.
std::unique_ptr<XMLNode> DClassToXML(const TDClass& c);
std::unique_ptr<TDClass> DClassFromXML(const XMLNode& node);

// Reads GDDB.DAT into the three lists (nothing when they exist): opens the file, creates and
// stores the missing classifications, sorts the active list and closes the file. A record that
// cannot be read is left out of the lists and left in the file as it is; one storage warning
// names the records skipped.
void LoadExerciseDictionary();
void FreeExerciseDictionary();
bool ExerciseDictionaryLoaded();

void OpenExerciseFile();
// Commits the pending writes and releases the file.
void CloseExerciseFile();
// Releases the file without writing what is pending.
void DiscardExerciseFile();
bool ExerciseFileOpen();

// The lists (empty before loading). The objects keep their addresses until the dictionary is
// freed: an edit assigns into the object, a deletion moves it to the deleted list.
const TDrillList& Exercises();
const TDrillList& DeletedExercises();
const TDClassList& Classifications();

// The exercise of a DID among the active, then the deleted exercises; none when unknown.
TDrill* FindExercise(qint32 did);
TDClass* FindClassification(qint32 cid);

// Stores the exercise's stored form (the file must be open); a DID of -1 first gets a free
// record number from 21 up.
void SaveExercise(TDrill& d);
// EInternalError "Bad DClass ID" for a CID of -1.
void SaveClassification(const TDClass& c);

// Appends a stored exercise to the active list; returns the list's object.
TDrill* AddExercise(std::unique_ptr<TDrill> d);
// Assigns an edited copy into the listed exercise of the same DID, keeping its place and
// address; returns it (none when the DID is not listed).
TDrill* ReplaceExercise(const TDrill& edited);
// Takes an exercise out of the lists again (an import whose commit failed); nothing is written.
void RemoveExercise(qint32 did);
// Sets the deletion flag, stores the exercise and moves it from the active to the deleted list.
void DeleteExercise(TDrill& d);
// Clears the deletion flag, stores the exercise and moves it back to the active list (keeping its
// address). With store false only the lists and the flag change (an import taken back).
void UndeleteExercise(TDrill& d, bool store = true);
// Sets the deletion flag and moves the exercise to the deleted list without storing anything.
void MarkExerciseDeleted(TDrill& d);

// True when an active exercise other than did has the name, ignoring case, surrounding blanks
// and every space.
bool ExerciseNameTaken(const QString& name, qint32 did);
// Orders the active list by name, ASCII letters folded.
void SortExercises();
// The order SortExercises keeps.
bool ExerciseNameBefore(const TDrill& a, const TDrill& b);

struct TExerciseFilter {
    QString Name, Muscles, Equipment, Movement;
    QString UD1, UD2, UD3, UD4;
};
// Positions in the active list of the exercises that pass every filter, in list order.
std::vector<int> FilterExercises(const TExerciseFilter& filter);
// An empty (after trimming) filter matches everything; otherwise every word of it must occur in
// the text, ignoring case.
bool FilterMatch(const QString& text, const QString& filter);
