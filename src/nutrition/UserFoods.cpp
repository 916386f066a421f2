/*
 * Keeps user foods as XML records in the record file UA.DAT in the data folder. The shared gFile
 * can be held open by OpenUserFoodsFile so that several saves and deletes use one open file.
 * Otherwise each write opens, writes and closes its own file. LoadUserFoods reads every record
 * into a "User-Added Foods" category, with each record id becoming the food's FID. TUserFood adds
 * FID, CategoryID and ServingSize to TFoodItem, and UserFoodToXML and UserFoodFromXML carry them
 * in the records.
 */
#include "nutrition/UserFoods.h"

#include "base/DataFolder.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodXML.h"
#include "storage/Errors.h"
#include "storage/RecordFile.h"
#include "storage/XMLUtil.h"

namespace {
// The same signature is given to every TRecordFile opened on this file.
constexpr qint32 kSignature = 10293948;

QString userFoodsFile() {
    return GetDataFolder() + QStringLiteral("UA.DAT");
}

TRecordFile gFile(kSignature, "user foods");

// Runs a write in the open file, or opens and commits the file around it.
template <class F> void withFile(F write) {
    if (gFile.IsOpen()) {
        write(gFile);
        return;
    }
    TRecordFile file(kSignature, "user foods");
    file.Open(userFoodsFile());
    write(file);
    file.Close();
}
} // namespace

void OpenUserFoodsFile() {
    gFile.Open(userFoodsFile());
}

void CloseUserFoodsFile() {
    gFile.Close();
}

void DiscardUserFoodsFile() {
    gFile.Discard();
}

bool UserFoodsFileOpen() {
    return gFile.IsOpen();
}

// Building a user food from any food drops its recipe and takes the category of its stored food.
TUserFood::TUserFood(const TFoodItem& food) : TFoodItem(food) {
    Recepta.reset();
    CategoryID = CategoryOfFood(&StoredFood(food));
}

TUserFood::TUserFood(const TUserFood& other)
    : TFoodItem(other), FID(other.FID), CategoryID(other.CategoryID),
      ServingSize(other.ServingSize) {}

TUserFood::TUserFood(const QString& name) : TFoodItem(name) {}

// CopyValuesFrom does not bring the weights or the three user fields, so they are copied here. The
// weights come from StoredFood(other), not from other itself.
void TUserFood::Overwrite(const TUserFood& other) {
    CopyValuesFrom(other);
    ServingSize = other.ServingSize;
    Weights = StoredFood(other).Weights;
    FID = other.FID;
    CategoryID = other.CategoryID;
}

std::unique_ptr<XMLNode> UserFoodToXML(const TUserFood& u) {
    auto x = std::make_unique<XMLNode>(QStringLiteral("UFood"));
    WriteFoodForm(u, *x);
    x->AddAttrI(QStringLiteral("CategoryID"), u.CategoryID);
    // A serving size of exactly 100 is not written, and reading fills in 100 when the attribute is
    // missing, so the value survives a round trip.
    if (u.ServingSize != 100)
        x->AddAttrF(QStringLiteral("ServingSize"), u.ServingSize);
    return x;
}

std::unique_ptr<TUserFood> UserFoodFromXML(const XMLNode& n) {
    auto u = std::make_unique<TUserFood>();
    ReadFoodForm(n, *u, false);
    u->CategoryID = n.GetAttrI(QStringLiteral("CategoryID"));
    u->ServingSize =
        n.FindAttr(QStringLiteral("ServingSize")) ? n.GetAttrF(QStringLiteral("ServingSize")) : 100;
    return u;
}

void LoadUserFoods() {
    const bool wasOpen = gFile.IsOpen();
    TRecordFile own(kSignature, "user foods");
    TRecordFile& file = wasOpen ? gFile : own;
    if (!wasOpen)
        file.Open(userFoodsFile());
    auto list = std::make_unique<TFoodList>();
    list->Category = QStringLiteral("User-Added Foods");
    // The record id becomes the food's FID, which later saves and deletes use.
    file.ForEachRecord([&list](qint32 id, const XMLNode& doc) {
        auto food = UserFoodFromXML(doc);
        food->FID = id;
        list->FList.push_back(std::move(food));
    });
    if (!wasOpen)
        file.Close();
    // The loaded foods are moved into the category that AddCategory returns.
    TFoodList* added = AddCategory(list->Category);
    added->FList = std::move(list->FList);
}

// u.FID is set from id only after the write returns, so a write that throws leaves FID unchanged.
void SaveUserFood(TUserFood& u) {
    int id = u.FID;
    withFile([&](TRecordFile& file) { file.SaveRecord(id, UserFoodToXML(u)); });
    u.FID = id;
}

void DeleteUserFood(TUserFood& u) {
    // -1 means the food has no record. Nothing is deleted, and a second delete after a successful
    // one returns here.
    if (u.FID == -1)
        return;
    int id = u.FID;
    withFile([&](TRecordFile& file) { file.DeleteRecord(id); });
    u.FID = -1;
}
