/*
 * Adapts six kinds of local entries (foods, recipes, menus, exercises, activities, workout
 * templates) to package item documents, each through a TIEBase subclass. Export goes through
 * GetItemCount, GetItemName and GetItemXML. Import runs StartImport, which opens the kind's file
 * and snapshots the local names, then PutItem per item, then EndImport to commit or AbandonImport
 * to discard. Each handler remembers what it added in the run, so takeOut can pull those entries
 * back out of memory when the file is not committed. CheckItem validates an item in advance by
 * reading it and scanning its attributes for non-finite numbers.
 */
#include "exchange/PackageItems.h"

#include "activities/Activities.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodXML.h"
#include "nutrition/Menus.h"
#include "nutrition/Recipes.h"
#include "nutrition/UserFoods.h"
#include "storage/Errors.h"
#include "training/ExerciseDictionary.h"
#include "training/WorkoutTemplates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace {

// Attributes that hold free text; every other attribute of an item document is numeric (or a
// list of numbers separated by ":").
const QSet<QString>& textAttributes() {
    // Built once on first use. Any key not listed is scanned as numbers by FindNonFiniteNumber, so
    // free text such as "nan" under an unlisted key would refuse the item.
    static const QSet<QString> keys = {
        QStringLiteral("Name"),      QStringLiteral("Desc"),        QStringLiteral("desc"),
        QStringLiteral("ServStr"),   QStringLiteral("WMStr"),       QStringLiteral("MenuName"),
        QStringLiteral("MenuNotes"), QStringLiteral("ShortName"),   QStringLiteral("Muscles"),
        QStringLiteral("Equipment"), QStringLiteral("TOM"),         QStringLiteral("Instructions"),
        QStringLiteral("UDOne"),     QStringLiteral("UDTwo"),       QStringLiteral("UDThree"),
        QStringLiteral("UDFour"),    QStringLiteral("UImg"),        QStringLiteral("Activity"),
        QStringLiteral("Notes"),     QStringLiteral("Comment"),     QStringLiteral("Description"),
        QStringLiteral("Title"),     QStringLiteral("SectionName"), QStringLiteral("Text")};
    return keys;
}

// Becomes CheckItem's refusal text, with the error's detail in parentheses when it has one.
QString reasonOf(const EHalvoraError& e) {
    const QString detail = e.detail();
    return detail.isEmpty() ? QStringLiteral("it is damaged")
                            : QStringLiteral("it is damaged (%1)").arg(detail);
}

// ---------------------------------------------------------------- foods

class TIEFood : public TIEBase {
public:
    QString RootName() const override { return QStringLiteral("UFood"); }
    QString GetItemType() const override { return QStringLiteral("Food Item"); }
    // Zero when category() finds no list, so collectNames and ItemExists still work without a food
    // tree.
    int GetItemCount() const override {
        const TFoodList* c = category();
        return c ? static_cast<int>(c->FList.size()) : 0;
    }
    QString GetItemName(int i) const override { return category()->FList.at(i)->Name; }
    QString GetItemNameFromXML(const XMLNode& xml) const override {
        return xml.GetAttrS(QStringLiteral("Name"));
    }
    std::unique_ptr<XMLNode> GetItemXML(int i) const override {
        const TFoodItem& f = *category()->FList.at(i);
        // A food that is not a TUserFood is copied into one, so every exported food goes through
        // UserFoodToXML.
        if (const auto* u = dynamic_cast<const TUserFood*>(&f))
            return UserFoodToXML(*u);
        return UserFoodToXML(TUserFood(f));
    }
    void StartImport() override {
        // Fails before any file is opened, so a missing category leaves nothing open.
        requireCategory();
        OpenUserFoodsFile();
        fAdded.clear();
        collectNames();
        fImporting = true;
    }
    void PutItem(const XMLNode& xml) override {
        TFoodList& c = requireCategory();
        auto food = UserFoodFromXML(xml);
        // The exporting installation's number is dropped before saving.
        food->FID = -1;
        // Categories are this installation's: one it does not have files the food nowhere else.
        const int own = UserFoodsCategoryIndex();
        // E.g. with own at 5, a package value of 9 or -1 becomes 5, while 3 stays 3.
        if (food->CategoryID < 0 || food->CategoryID > own)
            food->CategoryID = own;
        SaveUserFood(*food);
        noteName(food->Name);
        // The address is taken before the move; the object itself stays put inside FList, so
        // takeOut can find it by address.
        fAdded.push_back(food.get());
        c.FList.push_back(std::move(food));
    }

protected:
    void closeFile() override {
        CloseUserFoodsFile();
    }
    void discardFile() override {
        DiscardUserFoodsFile();
    }
    void forgetRun() override { fAdded.clear(); }
    // Parses only to see that the item reads; the result is thrown away and nothing is stored.
    void readItem(const XMLNode& xml) const override {
        requireCategory();
        UserFoodFromXML(xml);
    }

private:
    std::vector<const TFoodItem*> fAdded;
    static TFoodList* category() { return FoodTree() ? UserFoodsCategory() : nullptr; }
    static TFoodList& requireCategory() {
        TFoodList* c = category();
        if (!c)
            throw EInternalError(QStringLiteral("this installation has no food database"));
        return *c;
    }
    // Removes, by address, only the entries added in this run; entries that were there before are
    // kept.
    void takeOut() override {
        if (TFoodList* c = category())
            std::erase_if(c->FList, [this](const auto& f) {
                return std::find(fAdded.begin(), fAdded.end(), f.get()) != fAdded.end();
            });
        fAdded.clear();
    }
};

// ---------------------------------------------------------------- recipes

class TIERecipe : public TIEBase {
public:
    QString RootName() const override { return QStringLiteral("Food"); }
    QString GetItemType() const override { return QStringLiteral("Recipe"); }
    int GetItemCount() const override {
        const TFoodList* c = category();
        return c ? static_cast<int>(c->FList.size()) : 0;
    }
    QString GetItemName(int i) const override { return category()->FList.at(i)->Name; }
    QString GetItemNameFromXML(const XMLNode& xml) const override {
        return xml.GetAttrS(QStringLiteral("Name"));
    }
    std::unique_ptr<XMLNode> GetItemXML(int i) const override {
        return FoodToXML(*category()->FList.at(i));
    }
    void StartImport() override {
        requireCategory();
        OpenRecipeFile();
        fAdded.clear();
        collectNames();
        fImporting = true;
    }
    void PutItem(const XMLNode& xml) override {
        TFoodList& c = requireCategory();
        auto recipe = FoodFromXML(xml);
        // A Food document without recipe data is refused here, as readItem refuses it during
        // checking.
        if (!recipe->Recepta)
            throw EInvalidXMLFile();
        // Only the recipe part's number is reset before saving.
        recipe->Recepta->RID = -1;
        SaveRecipe(*recipe);
        noteName(recipe->Name);
        fAdded.push_back(recipe.get());
        c.FList.push_back(std::move(recipe));
    }

protected:
    void closeFile() override {
        CloseRecipeFile();
    }
    void discardFile() override {
        DiscardRecipeFile();
    }
    void forgetRun() override { fAdded.clear(); }
    void readItem(const XMLNode& xml) const override {
        requireCategory();
        if (!FoodFromXML(xml)->Recepta)
            throw EInvalidXMLFile();
    }

private:
    std::vector<const TFoodItem*> fAdded;
    static TFoodList* category() { return FoodTree() ? RecipesCategory() : nullptr; }
    static TFoodList& requireCategory() {
        TFoodList* c = category();
        if (!c)
            throw EInternalError(QStringLiteral("this installation has no food database"));
        return *c;
    }
    void takeOut() override {
        if (TFoodList* c = category())
            std::erase_if(c->FList, [this](const auto& f) {
                return std::find(fAdded.begin(), fAdded.end(), f.get()) != fAdded.end();
            });
        fAdded.clear();
    }
};

// ---------------------------------------------------------------- menus

class TIEMenu : public TIEBase {
public:
    QString RootName() const override { return QStringLiteral("FoodLog"); }
    QString GetItemType() const override { return QStringLiteral("Daily Menu"); }
    int GetItemCount() const override {
        return SavedMenus() ? static_cast<int>(SavedMenus()->size()) : 0;
    }
    QString GetItemName(int i) const override { return SavedMenus()->at(i)->MenuName; }
    QString GetItemNameFromXML(const XMLNode& xml) const override {
        return xml.GetAttrS(QStringLiteral("MenuName"));
    }
    std::unique_ptr<XMLNode> GetItemXML(int i) const override {
        return DayToXML(*SavedMenus()->at(i));
    }
    void StartImport() override {
        OpenMenusFile();
        // No precondition here: the saved-menu list is loaded on demand, so PutItem can append to
        // it.
        if (!SavedMenus())
            LoadSavedMenus();
        fAdded.clear();
        collectNames();
        fImporting = true;
    }
    void PutItem(const XMLNode& xml) override {
        auto menu = DayFromXML(xml);
        menu->MID = -1;
        SaveMenu(*menu);
        noteName(menu->MenuName);
        fAdded.push_back(menu.get());
        SavedMenus()->push_back(std::move(menu));
    }

protected:
    void closeFile() override {
        CloseMenusFile();
    }
    void discardFile() override {
        DiscardMenusFile();
    }
    void forgetRun() override { fAdded.clear(); }
    void readItem(const XMLNode& xml) const override { DayFromXML(xml); }

private:
    std::vector<const TDaysMeals*> fAdded;
    void takeOut() override {
        if (TMenuList* list = SavedMenus())
            std::erase_if(*list, [this](const auto& m) {
                return std::find(fAdded.begin(), fAdded.end(), m.get()) != fAdded.end();
            });
        fAdded.clear();
    }
};

// ---------------------------------------------------------------- exercises

class TIEDrill : public TIEBase {
public:
    QString RootName() const override { return QStringLiteral("Drill"); }
    QString GetItemType() const override { return QStringLiteral("Exercise"); }
    int GetItemCount() const override { return static_cast<int>(Exercises().size()); }
    QString GetItemName(int i) const override { return Exercises().at(i)->Name; }
    QString GetItemNameFromXML(const XMLNode& xml) const override {
        return xml.GetAttrS(QStringLiteral("Name"));
    }
    std::unique_ptr<XMLNode> GetItemXML(int i) const override {
        return DrillToExchangeXML(*Exercises().at(i));
    }
    void StartImport() override {
        requireDictionary();
        OpenExerciseFile();
        fAdded.clear();
        collectNames();
        fImporting = true;
    }
    void PutItem(const XMLNode& xml) override {
        requireDictionary();
        auto d = DrillFromExchangeXML(xml);
        // The exercise is stored as a new, active one; its number, user fields and image link are
        // not taken from the package.
        d->DID = -1;
        d->UD1.clear();
        d->UD2.clear();
        d->UD3.clear();
        d->UD4.clear();
        d->URLImage.clear();
        d->Deleted = false;
        SaveExercise(*d);
        noteName(d->Name);
        // The number is read after SaveExercise, since the code relies on the save to set it;
        // takeOut removes by this number.
        fAdded.push_back(d->DID);
        AddExercise(std::move(d));
    }

protected:
    void closeFile() override {
        // Resorts only when this run added something.
        if (!fAdded.empty())
            SortExercises();
        CloseExerciseFile();
    }
    void discardFile() override {
        DiscardExerciseFile();
    }
    void forgetRun() override { fAdded.clear(); }
    void readItem(const XMLNode& xml) const override {
        requireDictionary();
        DrillFromExchangeXML(xml);
    }

private:
    // Numbers rather than pointers, because ownership passes to AddExercise and RemoveExercise
    // goes by number.
    std::vector<qint32> fAdded;
    static void requireDictionary() {
        if (!ExerciseDictionaryLoaded())
            throw EInternalError(QStringLiteral("the exercise dictionary is not loaded"));
    }
    void takeOut() override {
        for (qint32 did : fAdded)
            RemoveExercise(did);
        fAdded.clear();
    }
};

// ---------------------------------------------------------------- activities

class TIESport : public TIEBase {
public:
    QString RootName() const override { return QStringLiteral("Sport"); }
    QString GetItemType() const override { return QStringLiteral("Sport, Activity"); }
    int GetItemCount() const override {
        return Activities() ? static_cast<int>(Activities()->size()) : 0;
    }
    QString GetItemName(int i) const override { return Activities()->at(i)->Activity; }
    QString GetItemNameFromXML(const XMLNode& xml) const override {
        return xml.GetAttrS(QStringLiteral("Activity"));
    }
    std::unique_ptr<XMLNode> GetItemXML(int i) const override {
        return Activities()->at(i)->CopyToXML();
    }
    void StartImport() override {
        requireList();
        OpenActivityFile();
        fAdded.clear();
        collectNames();
        fImporting = true;
    }
    void PutItem(const XMLNode& xml) override {
        TSportList& list = requireList();
        auto s = std::make_unique<TSport>();
        // No number is reset for activities; a fresh TSport is filled from the document.
        s->CopyFromXML(xml);
        SaveActivity(*s);
        noteName(s->Activity);
        fAdded.push_back(s.get());
        list.push_back(std::move(s));
    }

protected:
    void closeFile() override {
        if (!fAdded.empty())
            SortActivities();
        CloseActivityFile();
    }
    void discardFile() override {
        DiscardActivityFile();
    }
    void forgetRun() override { fAdded.clear(); }
    void readItem(const XMLNode& xml) const override {
        requireList();
        // A throwaway TSport, filled only to see that the document reads.
        TSport s;
        s.CopyFromXML(xml);
    }

private:
    std::vector<const TSport*> fAdded;
    static TSportList& requireList() {
        if (!Activities())
            throw EInternalError(QStringLiteral("the activities are not loaded"));
        return *Activities();
    }
    void takeOut() override {
        if (TSportList* list = Activities())
            std::erase_if(*list, [this](const auto& s) {
                return std::find(fAdded.begin(), fAdded.end(), s.get()) != fAdded.end();
            });
        fAdded.clear();
    }
};

// ---------------------------------------------------------------- workout templates

// A template travels with the exercises its set lines use ("IED", each under the negative of its
// number in the exporting installation). On import every such exercise is matched by name with a
// local one (an active one, else a deleted one brought back, else a new one) and the set lines
// are mapped through that table; a set line whose exercise the package does not carry, or carries
// twice, refers to no exercise rather than to an unrelated local one.
class TIEWorkout : public TIEBase {
public:
    QString RootName() const override { return QStringLiteral("IEW"); }
    QString GetItemType() const override { return QStringLiteral("Workout Template"); }
    int GetItemCount() const override { return static_cast<int>(WorkoutTemplates().size()); }
    QString GetItemName(int i) const override { return WorkoutTemplates().at(i)->Name; }
    QString GetItemNameFromXML(const XMLNode& xml) const override {
        // Empty when the document has no Workout child.
        const XMLNode* w = xml.FindNode(QStringLiteral("Workout"));
        return w ? w->GetAttrS(QStringLiteral("Name")) : QString();
    }
    std::unique_ptr<XMLNode> GetItemXML(int i) const override {
        // Works on a copy. Each exercise number is listed once, in first-use order, and set lines
        // with -1 are skipped.
        TWorkout copy(*WorkoutTemplates().at(i));
        std::vector<qint32> used;
        for (int r = 0; r < copy.RowCount(); ++r)
            if (const TDrillSet* s = copy.SetAt(r); s && s->WDrillID != -1 &&
                                                  std::find(used.begin(), used.end(),
                                                            s->WDrillID) == used.end())
                used.push_back(s->WDrillID);
        auto root = std::make_unique<XMLNode>(RootName());
        root->AddNode(copy.ToXML());
        XMLNode* ied = root->AddNode(QStringLiteral("IED"));
        for (qint32 id : used) {
            const TDrill* d = FindExercise(id);
            if (!d)
                continue; // an exercise this installation no longer knows travels as none
            auto x = DrillToExchangeXML(*d);
            // E.g. exercise 17 goes out with ID "-17". PutItem negates it back to match the set
            // lines, which still hold 17.
            if (XMLAttr* a = x->FindAttr(QStringLiteral("ID")))
                a->Value = QString::number(-static_cast<qint64>(id));
            ied->AddNode(std::move(x));
        }
        return root;
    }
    void StartImport() override {
        requireLists();
        OpenTemplateFile();
        // When the exercise file is already open, this handler neither opens nor closes it, and
        // added exercises go into that file's commit.
        fOwnExerciseFile = !ExerciseFileOpen();
        if (fOwnExerciseFile) {
            try {
                OpenExerciseFile();
            } catch (...) {
                // ImportPackageItems abandons only handlers whose StartImport returned, so the
                // template file is closed here before the error goes on.
                CloseTemplateFile();
                throw;
            }
        }
        fAdded.clear();
        fNewExercises.clear();
        fUndeleted.clear();
        collectNames();
        fImporting = true;
    }
    void PutItem(const XMLNode& xml) override {
        requireLists();
        auto w = std::make_unique<TWorkout>();
        w->FromXML(*xml.FindNode(QStringLiteral("Workout")));
        // Exporting number -> local number; numbers given twice map to no exercise.
        std::map<qint64, qint32> table;
        std::set<qint64> twice;
        if (const XMLNode* ied = xml.FindNode(QStringLiteral("IED")))
            for (const auto& child : ied->Children) {
                auto d = DrillFromExchangeXML(*child);
                const qint64 number = -static_cast<qint64>(d->DID);
                // E.g. if number 17 is listed twice, the second sighting moves it from table to
                // twice, and a third keeps it there. Set lines with 17 end as -1, though
                // localExercise already ran for the first sighting.
                if (table.count(number) || twice.count(number)) {
                    twice.insert(number);
                    table.erase(number);
                    continue;
                }
                table[number] = localExercise(std::move(d));
            }
        for (int r = 0; r < w->RowCount(); ++r) {
            TDrillSet* s = w->SetAt(r);
            if (!s || s->WDrillID == -1)
                continue;
            const auto it = table.find(s->WDrillID);
            // Set lines whose number is not in the table, because it was not carried or was
            // carried twice, get -1.
            s->WDrillID = it != table.end() ? it->second : -1;
        }
        w->WID = -1;
        SaveWorkoutTemplate(*w);
        noteName(w->Name);
        fAdded.push_back(w.get());
        WorkoutTemplates().push_back(std::move(w));
    }

protected:
    void closeFile() override {
        CloseTemplateFile();
        if (fOwnExerciseFile) {
            // Reset before closing, so a later closeFile or discardFile does not touch the
            // exercise file again.
            fOwnExerciseFile = false;
            if (!fNewExercises.empty() || !fUndeleted.empty())
                SortExercises();
            CloseExerciseFile();
        }
    }
    void discardFile() override {
        if (TemplateFileOpen())
            DiscardTemplateFile();
        if (fOwnExerciseFile) {
            // Reset first for the same reason as in closeFile.
            fOwnExerciseFile = false;
            DiscardExerciseFile();
        }
    }
    void forgetRun() override { clearRun(); }
    void readItem(const XMLNode& xml) const override {
        requireLists();
        const XMLNode* w = xml.FindNode(QStringLiteral("Workout"));
        // Refused here already, so PutItem only runs on documents that have a Workout child.
        if (!w)
            throw EInvalidXMLFile();
        TWorkout workout;
        workout.FromXML(*w);
        if (const XMLNode* ied = xml.FindNode(QStringLiteral("IED")))
            for (const auto& child : ied->Children)
                DrillFromExchangeXML(*child);
    }

private:
    std::vector<const TWorkout*> fAdded;
    std::vector<qint32> fNewExercises;
    std::vector<TDrill*> fUndeleted;
    bool fOwnExerciseFile = false;

    static void requireLists() {
        if (!ExerciseDictionaryLoaded())
            throw EInternalError(QStringLiteral("the exercise dictionary is not loaded"));
    }
    // The local number of an exercise of the package: the active exercise of that name, else a
    // deleted one brought back, else the exercise stored as a new one.
    qint32 localExercise(std::unique_ptr<TDrill> d) {
        // Names are compared through NameKey; an active exercise wins over a deleted one.
        const QString key = NameKey(d->Name);
        for (const auto& e : Exercises())
            if (NameKey(e->Name) == key)
                return e->DID;
        for (const auto& e : DeletedExercises())
            if (NameKey(e->Name) == key) {
                TDrill* back = e.get();
                // Brought back in place and remembered, so takeOut can mark it deleted again.
                UndeleteExercise(*back);
                fUndeleted.push_back(back);
                return back->DID;
            }
        // Stored as a new, active exercise, as TIEDrill does; the number is read back after
        // saving.
        d->DID = -1;
        d->UD1.clear();
        d->UD2.clear();
        d->UD3.clear();
        d->UD4.clear();
        d->URLImage.clear();
        d->Deleted = false;
        SaveExercise(*d);
        const qint32 did = d->DID;
        fNewExercises.push_back(did);
        AddExercise(std::move(d));
        return did;
    }
    // Undoes the run in memory: added templates go, created exercises are removed, and
    // brought-back ones are marked deleted again.
    void takeOut() override {
        std::erase_if(WorkoutTemplates(), [this](const auto& w) {
            return std::find(fAdded.begin(), fAdded.end(), w.get()) != fAdded.end();
        });
        for (qint32 did : fNewExercises)
            RemoveExercise(did);
        for (TDrill* d : fUndeleted)
            MarkExerciseDeleted(*d);
        clearRun();
    }
    void clearRun() {
        fAdded.clear();
        fNewExercises.clear();
        fUndeleted.clear();
    }
};

// The power of ten of a decimal number's leading digit, far beyond the double range (> 0) or
// not (<= 0), for text that from_chars found out of range.
int decimalExponent(const char* first, const char* last) {
    long long lead = 0; // position of the first non-zero digit relative to the decimal point
    bool seenPoint = false, seenDigit = false;
    long long intDigits = 0, zerosAfterPoint = 0;
    const char* p = first;
    // Scans the mantissa up to the exponent mark. E.g. "120.5" gives intDigits 3 and lead 2;
    // "0.00123" counts 2 zeros after the point, so lead is -3.
    for (; p < last && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            seenPoint = true;
        } else if (!seenDigit && *p == '0') {
            if (seenPoint)
                ++zerosAfterPoint;
        } else {
            if (!seenDigit && seenPoint)
                lead = -zerosAfterPoint - 1;
            if (!seenPoint)
                ++intDigits;
            seenDigit = true;
        }
    }
    // All zeros: the value is zero and cannot overflow.
    if (!seenDigit)
        return -1;
    if (intDigits > 0)
        lead = intDigits - 1;
    long long exponent = 0;
    if (p < last) {
        ++p;
        bool negative = false;
        if (p < last && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        // Accumulation stops at 100000000, so a very long exponent cannot overflow long long. The
        // characters are digits because from_chars matched the whole text.
        for (; p < last && exponent < 100000000; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (negative)
            exponent = -exponent;
    }
    // E.g. "1.5e400" gives 0 + 400 > 308, so 1; "0.00123e-300" gives -3 - 300, so 0.
    return lead + exponent > 308 ? 1 : 0;
}

} // namespace

void TIEBase::EndImport() {
    // Leaving import mode first makes ItemExists scan the dictionary again instead of the
    // snapshot.
    fImporting = false;
    fNames.clear();
    try {
        // closeFile commits. If it throws, this run's entries are taken out of memory so memory
        // matches the file, and the error goes on to the caller.
        closeFile();
    } catch (...) {
        takeOut();
        throw;
    }
    // After a commit the tracking lists are emptied, so a later takeOut cannot remove entries that
    // were committed.
    forgetRun();
}

void TIEBase::AbandonImport() {
    fImporting = false;
    fNames.clear();
    // The file is discarded first, then memory is undone.
    discardFile();
    takeOut();
}

void TIEBase::collectNames() {
    // Snapshot of the local names at the start of a run; PutItem passes each new name to noteName
    // as well.
    fNames.clear();
    const int n = GetItemCount();
    fNames.reserve(n);
    for (int i = 0; i < n; ++i)
        noteName(GetItemName(i));
}

bool TIEBase::ItemExists(const XMLNode& xml) const {
    const QString key = NameKey(GetItemNameFromXML(xml));
    // During a run the name set answers. Otherwise every local name is compared through NameKey.
    if (fImporting)
        return fNames.contains(key);
    const int n = GetItemCount();
    for (int i = 0; i < n; ++i)
        if (NameKey(GetItemName(i)) == key)
            return true;
    return false;
}

QString TIEBase::CheckItem(const XMLNode& xml) const {
    // Tests run as type, parse, name, then numbers; the first failure gives the reason.
    if (!IsXMLThisType(xml))
        return QStringLiteral("it is not a %1").arg(GetItemType());
    try {
        readItem(xml);
    } catch (const EInternalError& e) {
        return e.message();
    } catch (const EHalvoraError& e) {
        return reasonOf(e);
    }
    if (GetItemNameFromXML(xml).trimmed().isEmpty())
        return QStringLiteral("it has no name");
    const QString bad = FindNonFiniteNumber(xml);
    if (!bad.isEmpty())
        return QStringLiteral("it holds a number that is not finite (%1)").arg(bad);
    return {};
}

bool IsNonFiniteNumberText(const QString& text) {
    const QString t = text.trimmed();
    // Blank text and text over 400 characters are never taken as numbers.
    if (t.isEmpty() || t.size() > 400)
        return false;
    QByteArray b = t.toLatin1();
    // Text with characters outside Latin-1 does not survive the round trip and counts as free
    // text.
    if (QString::fromLatin1(b) != t)
        return false;
    const char* first = b.constData();
    const char* last = first + b.size();
    // from_chars does not accept a leading '+', so one sign is stepped over; a sign does not
    // change finiteness.
    if (*first == '+' || *first == '-')
        ++first;
    double v = 0;
    // The general format also reads inf, infinity and nan in any case, which give non-finite
    // values.
    const auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ptr != last)
        return false; // not a number as a whole: free text
    // from_chars reports both overflow and underflow as out of range; decimalExponent tells them
    // apart, so "1e999" is true and "1e-999" false.
    if (res.ec == std::errc::result_out_of_range)
        return decimalExponent(first, last) > 0; // overflow; an underflow reads as zero
    // E.g. "-inf" gives true and "12.5" false.
    return res.ec == std::errc() && !std::isfinite(v);
}

QString FindNonFiniteNumber(const XMLNode& xml) {
    // Depth first: the first hit is returned as the node name, a dot and the key, or empty when
    // there is none.
    for (const XMLAttr& a : xml.Attrs) {
        if (textAttributes().contains(a.Key))
            continue;
        // Each part of a ":" list is tested, so "1:nan:3" is flagged.
        const QStringList pieces = a.Value.split(QLatin1Char(':'));
        for (const QString& piece : pieces)
            if (IsNonFiniteNumberText(piece))
                return xml.Name + QLatin1Char('.') + a.Key;
    }
    for (const auto& child : xml.Children) {
        const QString bad = FindNonFiniteNumber(*child);
        if (!bad.isEmpty())
            return bad;
    }
    return {};
}

// One handler of each kind, in this order, owned by the caller.
std::vector<std::unique_ptr<TIEBase>> MakeItemHandlers() {
    std::vector<std::unique_ptr<TIEBase>> h;
    h.push_back(std::make_unique<TIEFood>());
    h.push_back(std::make_unique<TIERecipe>());
    h.push_back(std::make_unique<TIEMenu>());
    h.push_back(std::make_unique<TIEDrill>());
    h.push_back(std::make_unique<TIESport>());
    h.push_back(std::make_unique<TIEWorkout>());
    return h;
}
