// A food database of a few foods for the tests of the nutrition units: foods.dat written into
// the test's data folder and loaded, followed by the user-food and recipe categories.
#pragma once

#include "nutrition/FoodDatabase.h"
#include "storage/XMLUtil.h"

#include <QString>

// Writes foods.dat with three foods in two categories under the data password, loads it, and then
// adds empty "User-Added Foods" and "Recipes" categories. The recipe fixture frees this database
// with FreeFoodDatabase in its TearDown.
inline void LoadSmallFoodTree(const QString& dataFolder) {
    struct Food {
        const char* category;
        const char* name;
        const char* e;
        const char* p;
        const char* f;
        const char* c;
        const char* fi;
        const char* o;
    };
    // Foods of one category must be adjacent. A category node is opened whenever the name differs
    // from the previous food's, so a category listed twice with others between would become two
    // nodes.
    static const Food foods[] = {
        {"Fruits", "Apple, raw", "52", "0.3", "0.2", "14", "2.4", "10:6:107:1:0.03:0"},
        {"Fruits", "Banana", "89", "1.1", "0.3", "23", "2.6", "12:5:358:1:0.1:0"},
        {"Baked", "Bread - white", "265", "9", "3.2", "49", "2.7", "5:260:115:491:0.7:0"},
    };
    XMLNode root(QStringLiteral("Foods"));
    XMLNode* category = nullptr;
    for (const Food& d : foods) {
        if (!category || category->GetAttrS(QStringLiteral("name")) != QLatin1String(d.category)) {
            category = root.AddNode(QStringLiteral("c"));
            category->AddAttr(QStringLiteral("name"), QString::fromLatin1(d.category));
        }
        XMLNode* f = category->AddNode(QStringLiteral("f"));
        f->AddAttr(QStringLiteral("name"), QString::fromLatin1(d.name));
        f->AddAttr(QStringLiteral("E"), QString::fromLatin1(d.e));
        f->AddAttr(QStringLiteral("P"), QString::fromLatin1(d.p));
        f->AddAttr(QStringLiteral("F"), QString::fromLatin1(d.f));
        f->AddAttr(QStringLiteral("C"), QString::fromLatin1(d.c));
        f->AddAttr(QStringLiteral("FI"), QString::fromLatin1(d.fi));
        f->AddAttr(QStringLiteral("O"), QString::fromLatin1(d.o));
        // Every food gets the same single unit: 1 "medium" of 120 g.
        XMLNode* w = f->AddNode(QStringLiteral("w"));
        w->AddAttr(QStringLiteral("mod"), QStringLiteral("1"));
        w->AddAttr(QStringLiteral("desc"), QStringLiteral("medium"));
        w->AddAttr(QStringLiteral("gr"), QStringLiteral("120"));
    }
    // Saved under the data password so that LoadFoodFile can read it back.
    SaveXMLFile(root, dataFolder + QStringLiteral("/foods.dat"), GetDataPassword());
    LoadFoodFile();
    AddCategory(QStringLiteral("User-Added Foods"));
    AddCategory(QStringLiteral("Recipes"));
}
