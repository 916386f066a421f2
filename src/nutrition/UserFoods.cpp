#include "nutrition/UserFoods.h"

#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodXML.h"
#include "startup/DataFolder.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

namespace {
constexpr qint32 kSignature = 10293948;
constexpr qint32 kFirstRecord = 10;
constexpr qint32 kLastRecord = 2147483642;

QString userFoodsFile() {
    return GetDataFolder() + QStringLiteral("UA.DAT");
}
} // namespace

TUserFood::TUserFood(const TFoodItem& food) : TFoodItem(food) {
    Recepta.reset();
    CategoryID = CategoryOfFood(&food);
}

TUserFood::TUserFood(const TUserFood& other)
    : TFoodItem(other), FID(other.FID), CategoryID(other.CategoryID),
      ServingSize(other.ServingSize) {}

TUserFood::TUserFood(const QString& name) : TFoodItem(name) {}

void TUserFood::Overwrite(const TUserFood& other) {
    CopyValuesFrom(other);
    ServingSize = other.ServingSize;
    Weights = other.Weights;
    FID = other.FID;
    CategoryID = other.CategoryID;
}

std::unique_ptr<XMLNode> UserFoodToXML(const TUserFood& u) {
    auto x = std::make_unique<XMLNode>(QStringLiteral("UFood"));
    WriteFoodForm(u, *x);
    x->AddAttrI(QStringLiteral("CategoryID"), u.CategoryID);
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
    XMLDB db(userFoodsFile(), kSignature);
    auto list = std::make_unique<TFoodList>();
    list->Category = QStringLiteral("User-Added Foods");
    for (int i = 0; i < db.Count(); ++i) {
        const XMLHandle& h = db.Handle(i);
        if (h.hXMLID < kFirstRecord)
            continue;
        const XMLNode* doc = db.Load(h.hXMLID, h.hXMLDate, GetDataPassword());
        if (!doc)
            throw EInvalidXMLFile();
        auto food = UserFoodFromXML(*doc);
        food->FID = h.hXMLID;
        list->FList.push_back(std::move(food));
    }
    db.Close();
    TFoodList* added = AddCategory(list->Category);
    added->FList = std::move(list->FList);
}

void SaveUserFood(TUserFood& u) {
    XMLDB db(userFoodsFile(), kSignature);
    if (u.FID == -1)
        u.FID = db.GetFreeID(kFirstRecord, kLastRecord);
    db.Save(UserFoodToXML(u), u.FID, 0, GetDataPassword());
    db.Close();
}

void DeleteUserFood(TUserFood& u) {
    if (u.FID == -1)
        return;
    XMLDB db(userFoodsFile(), kSignature);
    db.Delete(u.FID, 0);
    db.Close();
    u.FID = -1;
}
