/*
 * Converts foods, logged foods, meals and days to and from XML nodes, with one To/From pair for
 * each form. Every food form is built from the same two pieces. writeValues puts the nutrient
 * values into attributes, and writeChildren appends the unit elements followed by at most one
 * recipe element, which ReadFoodForm takes apart again by position. A recipe's ingredients are
 * logged foods, so WFoodToXML and writeChildren call each other for nested recipes. Meals hold
 * logged foods and days hold meals, each as a plain list of children.
 */
#include "nutrition/FoodXML.h"

#include "storage/DateTime.h"
#include "storage/Errors.h"

namespace {

const QString kW = QStringLiteral("w");
const QString kR = QStringLiteral("R");

// Energy and the four macros are always written. Fiber, the "O" text of the extra nutrients and
// the recipe flag are written only when they carry something, and ReadFoodForm supplies defaults
// when they are absent.
void writeValues(const TFoodItem& f, XMLNode& x) {
    x.AddAttrF(QStringLiteral("E"), f.Energy);
    x.AddAttrF(QStringLiteral("P"), f.Proteins);
    x.AddAttrF(QStringLiteral("F"), f.Fats);
    x.AddAttrF(QStringLiteral("C"), f.Carbs);
    x.AddAttrF(QStringLiteral("A"), f.Alcohol);
    if (f.Fiber > 0)
        x.AddAttrF(QStringLiteral("FI"), f.Fiber);
    if (!NutrientsAllZero(f.EN))
        x.AddAttr(QStringLiteral("O"), NutrientsToText(f.EN));
    if (f.Recepta)
        x.AddAttr(kR, QStringLiteral("1"));
}

// Units come first and the recipe element comes last. ReadFoodForm relies on that order, taking
// the last child as the recipe and every earlier child as a unit.
void writeChildren(const TFoodItem& f, XMLNode& x) {
    for (const TWeightItem& w : f.Weights)
        x.AddNode(WeightToXML(w));
    if (!f.Recepta)
        return;
    XMLNode* r = x.AddNode(kR);
    r->AddAttr(QStringLiteral("ServStr"), f.Recepta->ServingsStr);
    r->AddAttrF(QStringLiteral("NumServ"), f.Recepta->NumServings);
    r->AddAttr(QStringLiteral("Desc"), f.Recepta->Description);
    for (const auto& ing : f.Recepta->Ingredients)
        r->AddNode(WFoodToXML(*ing));
}

} // namespace

std::unique_ptr<XMLNode> WeightToXML(const TWeightItem& w) {
    auto x = std::make_unique<XMLNode>(kW);
    x->AddAttrF(QStringLiteral("mod"), w.Quant);
    x->AddAttr(QStringLiteral("desc"), w.Name);
    x->AddAttrF(QStringLiteral("gr"), w.Grams);
    return x;
}

TWeightItem WeightFromXML(const XMLNode& n) {
    const double quant = n.GetAttrF(QStringLiteral("mod"));
    const QString name = n.GetAttrSL(QStringLiteral("desc"));
    return TWeightItem(name, n.GetAttrF(QStringLiteral("gr")), quant);
}

void WriteFoodForm(const TFoodItem& f, XMLNode& x) {
    x.AddAttr(QStringLiteral("Name"), f.Name);
    writeValues(f, x);
    writeChildren(f, x);
}

void ReadFoodForm(const XMLNode& n, TFoodItem& f, bool allowRecipe) {
    f.Name = n.GetAttrSL(QStringLiteral("Name"));
    f.Proteins = n.GetAttrF(QStringLiteral("P"));
    f.Fats = n.GetAttrF(QStringLiteral("F"));
    f.Carbs = n.GetAttrF(QStringLiteral("C"));
    f.Alcohol = n.GetAttrF(QStringLiteral("A"));
    // A missing "E" attribute is derived from the four macros rather than read as zero.
    f.Energy = n.FindAttr(QStringLiteral("E"))
                   ? n.GetAttrF(QStringLiteral("E"))
                   : EnergyFromMacros(f.Proteins, f.Fats, f.Carbs, f.Alcohol);
    f.Fiber = n.FindAttr(QStringLiteral("FI")) ? n.GetAttrF(QStringLiteral("FI")) : 0;
    const XMLAttr* o = n.FindAttr(QStringLiteral("O"));
    f.EN = o ? NutrientsFromText(o->Value) : TNutrients{};

    // Units are counted from the children, and a recipe, when present, takes the final slot. For
    // example, three children with the "R" attribute set give two units.
    size_t units = n.Children.size();
    // Any recipe from an earlier read into f is dropped first, so an item read without the flag
    // does not keep a stale one.
    f.Recepta.reset();
    // The "R" attribute, not the children, decides whether a recipe exists. If the flag is set but
    // there are no children, the recipe element cannot be present, so the node is rejected.
    if (allowRecipe && n.FindAttr(kR)) {
        if (n.Children.empty())
            throw EInvalidXMLFile();
        const XMLNode& r = *n.Children.back();
        auto recipe = std::make_unique<TRecepta>();
        recipe->ServingsStr = r.GetAttrSL(QStringLiteral("ServStr"));
        recipe->NumServings = r.GetAttrF(QStringLiteral("NumServ"));
        recipe->Description = r.GetAttrSL(QStringLiteral("Desc"));
        for (const auto& ing : r.Children)
            recipe->Ingredients.push_back(WFoodFromXML(*ing));
        f.Recepta = std::move(recipe);
        --units;
    }
    // The units are cleared rather than appended to, so reading into a reused item replaces its
    // units.
    f.Weights.clear();
    f.Weights.reserve(units);
    for (size_t i = 0; i < units; ++i)
        f.Weights.push_back(WeightFromXML(*n.Children[i]));
}

std::unique_ptr<XMLNode> FoodToXML(const TFoodItem& f) {
    auto x = std::make_unique<XMLNode>(QStringLiteral("Food"));
    WriteFoodForm(f, *x);
    return x;
}

std::unique_ptr<TFoodItem> FoodFromXML(const XMLNode& n) {
    auto f = std::make_unique<TFoodItem>();
    ReadFoodForm(n, *f);
    return f;
}

// The logged-food attributes come before the shared food values here. WFoodFromXML reads them by
// name after ReadFoodForm.
std::unique_ptr<XMLNode> WFoodToXML(const TWFoodItem& w) {
    auto x = std::make_unique<XMLNode>(QStringLiteral("WFood"));
    x->AddAttr(QStringLiteral("Name"), w.Name);
    x->AddAttrI(QStringLiteral("WI"), w.WIndex);
    x->AddAttrF(QStringLiteral("WM"), w.WModifier);
    x->AddAttr(QStringLiteral("WMStr"), w.WModifierString);
    writeValues(w, *x);
    writeChildren(w, *x);
    return x;
}

std::unique_ptr<TWFoodItem> WFoodFromXML(const XMLNode& n) {
    auto w = std::make_unique<TWFoodItem>();
    ReadFoodForm(n, *w);
    w->WIndex = n.GetAttrI(QStringLiteral("WI"));
    w->WModifier = n.GetAttrF(QStringLiteral("WM"));
    w->WModifierString = n.GetAttrSL(QStringLiteral("WMStr"));
    return w;
}

std::unique_ptr<XMLNode> MealToXML(const TMeal& m) {
    auto x = std::make_unique<XMLNode>(QStringLiteral("MealInfo"));
    x->AddAttr(QStringLiteral("Name"), m.MealName);
    x->AddAttrF(QStringLiteral("TOD"), m.TOD);
    for (const auto& f : m.WFL)
        x->AddNode(WFoodToXML(*f));
    return x;
}

// Every child of a meal element is read as a logged food.
std::unique_ptr<TMeal> MealFromXML(const XMLNode& n) {
    auto m = std::make_unique<TMeal>(n.GetAttrSL(QStringLiteral("Name")),
                                     n.GetAttrF(QStringLiteral("TOD")));
    for (const auto& c : n.Children)
        m->WFL.push_back(WFoodFromXML(*c));
    return m;
}

// The menu name and notes are left out when empty, so a day without a menu writes only its date
// and its meals.
std::unique_ptr<XMLNode> DayToXML(const TDaysMeals& d) {
    auto x = std::make_unique<XMLNode>(QStringLiteral("FoodLog"));
    x->AddAttrF(QStringLiteral("ForDate"), d.ForDate);
    if (!d.MenuName.isEmpty())
        x->AddAttr(QStringLiteral("MenuName"), d.MenuName);
    if (!d.MenuNotes.isEmpty())
        x->AddAttr(QStringLiteral("MenuNotes"), d.MenuNotes);
    for (const auto& m : d.Meals)
        x->AddNode(MealToXML(*m));
    return x;
}

std::unique_ptr<TDaysMeals> DayFromXML(const XMLNode& n) {
    auto d = std::make_unique<TDaysMeals>();
    d->ForDate = n.GetAttrF(QStringLiteral("ForDate"));
    d->MenuName = n.GetAttrS(QStringLiteral("MenuName"));
    d->MenuNotes = n.GetAttrS(QStringLiteral("MenuNotes"));
    for (const auto& c : n.Children)
        d->Meals.push_back(MealFromXML(*c));
    return d;
}
