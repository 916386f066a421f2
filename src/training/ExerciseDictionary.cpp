/*
 * Keeps the exercise dictionary both in memory and in its record file. LoadExerciseDictionary
 * reads every readable record once and builds a TDictionary. Record numbers 11 to 20 become
 * classifications and 21 up become exercises. Missing default classifications are then added, and
 * the result is published to gDict for the accessors, look-ups and edit functions below. Exercises
 * are owned by the active or deleted list, and byID points into both, so edits and deletions move
 * ownership between lists without moving any object. All writes go through gFile, which must be
 * open for SaveExercise and SaveClassification.
 */
#include "training/ExerciseDictionary.h"

#include "base/DataFolder.h"
#include "storage/Errors.h"
#include "storage/RecordFile.h"
#include "storage/StorageWarnings.h"

#include <algorithm>
#include <unordered_map>

namespace {

// The one record file behind the dictionary; every open, save, close and discard in this file goes
// through this object.
TRecordFile gFile(kExerciseSignature, "exercise dictionary");

// The loaded state: the two exercise lists own their objects, and which list holds an exercise
// follows its Deleted flag when it was added or moved.
struct TDictionary {
    TDClassList classes;
    TDrillList active;
    TDrillList deleted;
    // Every listed exercise by DID; the objects never move, so the pointers stay valid.
    std::unordered_map<qint32, TDrill*> byID;
};
// Null until LoadExerciseDictionary succeeds and again after FreeExerciseDictionary; the list
// accessors then return the empty constants below, while dict() throws.
std::unique_ptr<TDictionary> gDict;

const TDrillList kNoDrills;
const TDClassList kNoClasses;

const QString kDrill = QStringLiteral("Drill");
const QString kDClass = QStringLiteral("DClass");

void requireElement(const XMLNode& node, const QString& name) {
    if (node.Name != name)
        ThrowWithDetail<EInvalidXMLFile>(
            QStringLiteral("element %1 where %2 was expected").arg(node.Name, name));
}

const XMLAttr& requireAttr(const XMLNode& node, const char* key) {
    const XMLAttr* a = node.FindAttr(QLatin1String(key));
    if (!a)
        ThrowWithDetail<EInvalidXMLFile>(
            QStringLiteral("%1 has no attribute %2").arg(node.Name, QLatin1String(key)));
    return *a;
}

qint32 requireInt(const XMLNode& node, const char* key, qint32 low, qint32 high) {
    // Presence is tested first, so a missing attribute fails as missing instead of being read as
    // whatever GetAttrI gives for an absent key; e.g. a TDM of 6 with the range tdmNone to
    // tdmDistance (0 to 5) throws.
    requireAttr(node, key);
    const qint32 v = node.GetAttrI(QLatin1String(key));
    if (v < low || v > high)
        ThrowWithDetail<EInvalidXMLFile>(QStringLiteral("%1 of %2 is %3, not %4 to %5")
                                             .arg(QLatin1String(key), node.Name)
                                             .arg(v)
                                             .arg(low)
                                             .arg(high));
    return v;
}

// The attributes both forms share, from Name on, in their order.
void addCommonAttrs(XMLNode& n, const TDrill& d) {
    n.AddAttr(QStringLiteral("Name"), d.Name);
    n.AddAttr(QStringLiteral("ShortName"), d.ShorterName);
    n.AddAttr(QStringLiteral("Muscles"), d.Muscles);
    n.AddAttr(QStringLiteral("Equipment"), d.Equipment);
    n.AddAttr(QStringLiteral("TOM"), d.TOM);
    n.AddAttrI(QStringLiteral("TDM"), d.DrillTDM);
    n.AddAttrI(QStringLiteral("LAT"), d.Lat);
    n.AddAttr(QStringLiteral("Instructions"), d.Instructions);
    n.AddAttr(QStringLiteral("UDOne"), d.UD1);
    n.AddAttr(QStringLiteral("UDTwo"), d.UD2);
    n.AddAttr(QStringLiteral("UDThree"), d.UD3);
    n.AddAttr(QStringLiteral("UDFour"), d.UD4);
}

// Only Name, TDM and LAT are required; every other text attribute becomes empty when absent. The
// element name is checked here, so both the stored and the exchange reader reject a node that is
// not Drill.
std::unique_ptr<TDrill> readCommonAttrs(const XMLNode& n) {
    requireElement(n, kDrill);
    auto d = std::make_unique<TDrill>();
    d->Name = requireAttr(n, "Name").Value;
    d->DrillTDM = static_cast<TDM>(requireInt(n, "TDM", tdmNone, tdmDistance));
    d->Lat = static_cast<TLat>(requireInt(n, "LAT", tlBilateral, tlUnilateral));
    d->ShorterName = n.GetAttrS(QStringLiteral("ShortName"));
    d->Muscles = n.GetAttrS(QStringLiteral("Muscles"));
    d->Equipment = n.GetAttrS(QStringLiteral("Equipment"));
    d->TOM = n.GetAttrS(QStringLiteral("TOM"));
    d->Instructions = n.GetAttrS(QStringLiteral("Instructions"));
    d->UD1 = n.GetAttrS(QStringLiteral("UDOne"));
    d->UD2 = n.GetAttrS(QStringLiteral("UDTwo"));
    d->UD3 = n.GetAttrS(QStringLiteral("UDThree"));
    d->UD4 = n.GetAttrS(QStringLiteral("UDFour"));
    return d;
}

// Linear search returning the first classification with the CID, or null.
TDClass* findClass(const TDClassList& list, qint32 cid) {
    for (const auto& c : list)
        if (c->CID == cid)
            return c.get();
    return nullptr;
}

// Folds only A to Z to lower case; e.g. 'B' (66) becomes 'b' (98), while any non-ASCII letter is
// left as it is.
ushort foldASCII(QChar c) {
    const ushort u = c.unicode();
    return u >= 'A' && u <= 'Z' ? ushort(u + ('a' - 'A')) : u;
}

bool nameBefore(const std::unique_ptr<TDrill>& a, const std::unique_ptr<TDrill>& b) {
    return ExerciseNameBefore(*a, *b);
}

// Plain space and no-break space are tested first; any character in a Unicode space, line or
// paragraph separator category also splits filter words.
bool isFilterSeparator(QChar c) {
    if (c == u' ' || c == QChar(0xA0))
        return true;
    const QChar::Category k = c.category();
    return k == QChar::Separator_Space || k == QChar::Separator_Line ||
           k == QChar::Separator_Paragraph;
}

// Takes the string by value, so remove() changes a copy; only U+0020 is removed, not other blanks.
QString withoutSpaces(QString s) {
    return s.remove(u' ');
}

// Used by the functions that change the lists; unlike the read accessors they refuse to run on an
// unloaded dictionary.
TDictionary& dict() {
    if (!gDict)
        throw EInternalError(QStringLiteral("The exercise dictionary is not loaded"));
    return *gDict;
}

} // namespace

// Assigns through the defaulted operator= and then resets DID to -1, so SaveExercise stores the
// copy under a new record number.
TDrill::TDrill(const TDrill& other) {
    *this = other;
    DID = -1;
}

// Names for the seven built-in classification CIDs; any other CID gives an empty string.
QString DefaultClassificationName(qint32 cid) {
    switch (cid) {
    case 11:
        return QStringLiteral("Target Muscles");
    case 12:
        return QStringLiteral("Movement Type");
    case 13:
        return QStringLiteral("Equipment");
    case 14:
        return QStringLiteral("User Defined #1");
    case 15:
        return QStringLiteral("User Defined #2");
    case 16:
        return QStringLiteral("User Defined #3");
    case 17:
        return QStringLiteral("User Defined #4");
    default:
        return QString();
    }
}

// Deleted is written as an attribute with no value, and DrillFromXML tests only whether it is
// present. UImg is left out when empty and reads back as empty.
std::unique_ptr<XMLNode> DrillToXML(const TDrill& d) {
    auto n = std::make_unique<XMLNode>(kDrill);
    addCommonAttrs(*n, d);
    if (!d.URLImage.isEmpty())
        n->AddAttr(QStringLiteral("UImg"), d.URLImage);
    if (d.Deleted)
        n->AddAttr(QStringLiteral("Deleted"), QString());
    return n;
}

std::unique_ptr<TDrill> DrillFromXML(const XMLNode& node) {
    auto d = readCommonAttrs(node);
    d->URLImage = node.GetAttrS(QStringLiteral("UImg"));
    d->Deleted = node.FindAttr(QStringLiteral("Deleted")) != nullptr;
    return d;
}

std::unique_ptr<XMLNode> DrillToExchangeXML(const TDrill& d) {
    auto n = std::make_unique<XMLNode>(kDrill);
    n->AddAttrI(QStringLiteral("ID"), d.DID);
    addCommonAttrs(*n, d);
    return n;
}

std::unique_ptr<TDrill> DrillFromExchangeXML(const XMLNode& node) {
    requireElement(node, kDrill);
    requireAttr(node, "ID");
    const qint32 id = node.GetAttrI(QStringLiteral("ID"));
    // The ID is read before the common attributes and assigned after them, replacing the -1 that a
    // new TDrill carries.
    auto d = readCommonAttrs(node);
    d->DID = id;
    return d;
}

std::unique_ptr<XMLNode> DClassToXML(const TDClass& c) {
    auto n = std::make_unique<XMLNode>(kDClass);
    n->AddAttr(QStringLiteral("Name"), c.Name);
    for (const QString& item : c.SubS)
        n->AddNode(std::make_unique<XMLNode>(QStringLiteral("SubC"), item));
    return n;
}

// Children other than SubC are ignored; the CID is not in the element and is set by the caller
// from the record number.
std::unique_ptr<TDClass> DClassFromXML(const XMLNode& node) {
    requireElement(node, kDClass);
    auto c = std::make_unique<TDClass>();
    c->Name = requireAttr(node, "Name").Value;
    for (const auto& child : node.Children)
        if (child->Name == QStringLiteral("SubC"))
            c->SubS << child->Value;
    return c;
}

void OpenExerciseFile() {
    gFile.Open(GetDataFolder() + QStringLiteral("GDDB.DAT"));
}

void CloseExerciseFile() {
    gFile.Close();
}

void DiscardExerciseFile() {
    gFile.Discard();
}

bool ExerciseFileOpen() {
    return gFile.IsOpen();
}

void LoadExerciseDictionary() {
    // The new dictionary is built in a local and moved into gDict only at the end. A throw
    // anywhere therefore leaves gDict null, and the next call starts again from scratch.
    if (gDict)
        return;
    OpenExerciseFile();
    auto loaded = std::make_unique<TDictionary>();
    try {
        QStringList damaged;
        gFile.ForEachReadableRecord(
            [&loaded](qint32 id, const XMLNode& doc) {
                // Record numbers 11 to 20 are classifications and 21 up are exercises; anything
                // below 11 is skipped.
                if (id >= kFirstClassificationID && id <= kLastClassificationID) {
                    auto c = DClassFromXML(doc);
                    c->CID = id;
                    loaded->classes.push_back(std::move(c));
                } else if (id >= kFirstExerciseID) {
                    auto d = DrillFromXML(doc);
                    d->DID = id;
                    // The map takes the raw pointer before the unique_ptr moves into a list; the
                    // object itself does not move, so the pointer stays valid.
                    loaded->byID[id] = d.get();
                    (d->Deleted ? loaded->deleted : loaded->active).push_back(std::move(d));
                }
            },
            [&damaged](const EHalvoraError& e) {
                // Keeps the error's detail, or its general reason when the detail is empty, for
                // the single warning below.
                damaged << (e.detail().isEmpty() ? ErrorReason(e) : e.detail());
            });
        // Each default CID missing from what was read is appended in this order, after the
        // classifications read from the file.
        for (qint32 cid : {11, 13, 12, 14, 15, 16, 17}) {
            if (findClass(loaded->classes, cid))
                continue;
            auto c = std::make_unique<TDClass>();
            c->CID = cid;
            c->Name = DefaultClassificationName(cid);
            // A damaged record stays as it is in the file; the default lives in memory only.
            if (gFile.Get().FindXMLHandle(cid, 0) < 0)
                SaveClassification(*c);
            loaded->classes.push_back(std::move(c));
        }
        // Only the active list is sorted; deleted exercises keep file order.
        std::stable_sort(loaded->active.begin(), loaded->active.end(), nameBefore);
        // Closing commits the default classifications saved above before the dictionary is
        // published.
        CloseExerciseFile();
        if (!damaged.isEmpty())
            StorageWarning(
                QStringLiteral("%1: %2 record(s) could not be read and are left out of the "
                               "exercise dictionary; the file keeps them as they are (%3)")
                    .arg(GetDataFolder() + QStringLiteral("GDDB.DAT"))
                    .arg(damaged.size())
                    .arg(damaged.join(QStringLiteral("; "))));
    } catch (...) {
        // Any failure drops the pending writes, including default classifications, and rethrows.
        gFile.Discard();
        throw;
    }
    gDict = std::move(loaded);
}

void FreeExerciseDictionary() {
    gDict.reset();
}

bool ExerciseDictionaryLoaded() {
    return gDict != nullptr;
}

// Returns a reference into the dictionary, which no longer holds after FreeExerciseDictionary.
const TDrillList& Exercises() {
    return gDict ? gDict->active : kNoDrills;
}

const TDrillList& DeletedExercises() {
    return gDict ? gDict->deleted : kNoDrills;
}

const TDClassList& Classifications() {
    return gDict ? gDict->classes : kNoClasses;
}

// byID covers both lists, so a deleted exercise is found as well.
TDrill* FindExercise(qint32 did) {
    if (!gDict)
        return nullptr;
    const auto it = gDict->byID.find(did);
    return it == gDict->byID.end() ? nullptr : it->second;
}

TDClass* FindClassification(qint32 cid) {
    return gDict ? findClass(gDict->classes, cid) : nullptr;
}

// A new exercise (DID -1) takes a free record number from 21 up. DID is set only after SaveRecord
// returns, so a failed save leaves it at -1.
void SaveExercise(TDrill& d) {
    XMLDB& db = gFile.Get();
    int id = d.DID == -1 ? db.GetFreeID(kFirstExerciseID, TRecordFile::kLastRecord) : d.DID;
    gFile.SaveRecord(id, DrillToXML(d));
    d.DID = id;
}

// Writes under the CID itself; unlike exercises, no free number is looked for.
void SaveClassification(const TDClass& c) {
    if (c.CID == -1)
        throw EInternalError(QStringLiteral("Bad DClass ID"));
    int id = c.CID;
    gFile.SaveRecord(id, DClassToXML(c));
}

TDrill* AddExercise(std::unique_ptr<TDrill> d) {
    TDictionary& dc = dict();
    // The exercise must already carry a DID, normally from SaveExercise, that is not in byID yet;
    // null, -1 and a duplicate all throw. It is appended, not sorted into place.
    if (!d || d->DID == -1 || dc.byID.count(d->DID))
        throw EInternalError(QStringLiteral("An exercise is added without a free DID"));
    TDrill* p = d.get();
    dc.byID[p->DID] = p;
    (p->Deleted ? dc.deleted : dc.active).push_back(std::move(d));
    return p;
}

// Assigning into the existing object keeps its address and list position, so pointers and list
// indices stay valid; a changed name may need SortExercises afterwards. Self-assignment and a DID
// of -1 return without change.
TDrill* ReplaceExercise(const TDrill& edited) {
    TDrill* target = FindExercise(edited.DID);
    if (!target || target == &edited || edited.DID == -1)
        return target;
    *target = edited;
    return target;
}

void RemoveExercise(qint32 did) {
    if (!gDict)
        return;
    TDictionary& dc = *gDict;
    // Both lists are searched because the map does not say which one holds the exercise. Erasing
    // the unique_ptr destroys the object, so earlier pointers to it must not be used.
    if (dc.byID.erase(did) == 0)
        return;
    for (TDrillList* list : {&dc.active, &dc.deleted})
        std::erase_if(*list, [did](const auto& p) { return p->DID == did; });
}

void DeleteExercise(TDrill& d) {
    TDictionary& dc = dict();
    // The position is found before anything changes. If the save fails, the flag is restored and
    // the lists stay as they were. Only after a successful save does the object move, keeping its
    // address. An exercise not in the active list is still flagged and saved but moved nowhere.
    const auto it = std::find_if(dc.active.begin(), dc.active.end(),
                                 [&d](const auto& p) { return p.get() == &d; });
    d.Deleted = true;
    try {
        SaveExercise(d);
    } catch (...) {
        d.Deleted = false;
        throw;
    }
    if (it != dc.active.end()) {
        dc.deleted.push_back(std::move(*it));
        dc.active.erase(it);
    }
}

// Mirrors DeleteExercise. The exercise is appended at the end of the active list and stays out of
// name order until SortExercises runs.
void UndeleteExercise(TDrill& d, bool store) {
    TDictionary& dc = dict();
    const auto it = std::find_if(dc.deleted.begin(), dc.deleted.end(),
                                 [&d](const auto& p) { return p.get() == &d; });
    d.Deleted = false;
    if (store) {
        try {
            SaveExercise(d);
        } catch (...) {
            d.Deleted = true;
            throw;
        }
    }
    if (it != dc.deleted.end()) {
        dc.active.push_back(std::move(*it));
        dc.deleted.erase(it);
    }
}

// The in-memory half of DeleteExercise: the flag and the lists change, but the file is left
// untouched.
void MarkExerciseDeleted(TDrill& d) {
    TDictionary& dc = dict();
    const auto it = std::find_if(dc.active.begin(), dc.active.end(),
                                 [&d](const auto& p) { return p.get() == &d; });
    d.Deleted = true;
    if (it != dc.active.end()) {
        dc.deleted.push_back(std::move(*it));
        dc.active.erase(it);
    }
}

// Both names lose their spaces and case is ignored, so 'Bench Press' and 'benchpress' clash. did
// excludes the exercise being renamed, and deleted exercises are not checked.
bool ExerciseNameTaken(const QString& name, qint32 did) {
    const QString wanted = withoutSpaces(name.trimmed());
    for (const auto& d : Exercises())
        if (d->DID != did && withoutSpaces(d->Name).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void SortExercises() {
    if (gDict)
        std::stable_sort(gDict->active.begin(), gDict->active.end(), nameBefore);
}

// Compares folded code units pairwise; on a shared prefix the shorter name comes first, e.g. 'Row'
// before 'Rowing'. 'Row' and 'row' compare equal, so stable_sort keeps their existing order.
bool ExerciseNameBefore(const TDrill& a, const TDrill& b) {
    const QString& x = a.Name;
    const QString& y = b.Name;
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const ushort cx = foldASCII(x[i]);
        const ushort cy = foldASCII(y[i]);
        if (cx != cy)
            return cx < cy;
    }
    return x.size() < y.size();
}

bool FilterMatch(const QString& text, const QString& filter) {
    if (filter.trimmed().isEmpty())
        return true;
    qsizetype start = 0;
    // Running i one past the end closes the last word. A run of separators gives empty words,
    // which the i > start test skips. E.g. filter 'bench  press' tests 'bench' and then 'press',
    // and both are found in 'Incline Bench Press'.
    for (qsizetype i = 0; i <= filter.size(); ++i) {
        if (i < filter.size() && !isFilterSeparator(filter[i]))
            continue;
        if (i > start &&
            !text.contains(QStringView(filter).mid(start, i - start), Qt::CaseInsensitive))
            return false;
        start = i + 1;
    }
    return true;
}

std::vector<int> FilterExercises(const TExerciseFilter& f) {
    std::vector<int> out;
    const TDrillList& list = Exercises();
    for (size_t i = 0; i < list.size(); ++i) {
        const TDrill& d = *list[i];
        // The name filter passes on the full name or on a non-empty short name. The returned
        // indices point into the active list and go stale once it is sorted or an exercise leaves
        // it.
        const bool nameOK = FilterMatch(d.Name, f.Name) ||
                            (!d.ShorterName.isEmpty() && FilterMatch(d.ShorterName, f.Name));
        if (nameOK && FilterMatch(d.Muscles, f.Muscles) && FilterMatch(d.Equipment, f.Equipment) &&
            FilterMatch(d.TOM, f.Movement) && FilterMatch(d.UD1, f.UD1) &&
            FilterMatch(d.UD2, f.UD2) && FilterMatch(d.UD3, f.UD3) && FilterMatch(d.UD4, f.UD4))
            out.push_back(static_cast<int>(i));
    }
    return out;
}
