#include "energy/CalorieStat.h"

#include "storage/Errors.h"

namespace {
constexpr qint32 kDefaultCalsPerKg = 7700;

// Attributes that every record carries are read leniently: a record written by a faulty or
// foreign writer still opens, with the missing intake as 0 and the missing model values as
// "not known yet", which the estimation replay then recomputes.
double attrOr(const XMLNode& x, const QString& key, double fallback) {
    const XMLAttr* a = x.FindAttr(key);
    return a && !a->Value.trimmed().isEmpty() ? ParseXMLFloat(a->Value) : fallback;
}
} // namespace

double TCalStat::Day() const {
    return Parent ? Parent->IDDate : 0;
}

void TCalStat::CopyFromXML(const XMLNode& x) {
    P = attrOr(x, QStringLiteral("P"), 0);
    F = attrOr(x, QStringLiteral("F"), 0);
    C = attrOr(x, QStringLiteral("C"), 0);
    A = attrOr(x, QStringLiteral("A"), 0);
    E = attrOr(x, QStringLiteral("E"), EnergyFromMacros(P, F, C, A));
    Fi = attrOr(x, QStringLiteral("Fi"), 0);
    AC = ToSingle(attrOr(x, QStringLiteral("AC"), 0));
    PW = attrOr(x, QStringLiteral("PW"), -1);
    const XMLAttr* ckg = x.FindAttr(QStringLiteral("CKG"));
    CalsPerKg = ckg ? x.GetAttrI(QStringLiteral("CKG")) : 0;
    if (CalsPerKg <= 0)
        CalsPerKg = kDefaultCalsPerKg;
    const XMLAttr* o = x.FindAttr(QStringLiteral("O"));
    EN = o ? NutrientsFromText(o->Value) : TNutrients{};
    SECE.clear();
    for (const auto& child : x.Children) {
        if (child->Name != QLatin1String("SECE"))
            continue;
        TSECERec r;
        r.secTime = attrOr(*child, QStringLiteral("Time"), 0);
        r.secName = child->GetAttrS(QStringLiteral("Name"));
        r.secMET = qMax(0.0f, ToSingle(attrOr(*child, QStringLiteral("MET"), 0)));
        r.secDUR = child->FindAttr(QStringLiteral("Dur"))
                       ? qMax(0, child->GetAttrI(QStringLiteral("Dur")))
                       : 0;
        r.secType =
            child->FindAttr(QStringLiteral("Type")) ? child->GetAttrI(QStringLiteral("Type")) : 0;
        SECE.push_back(r);
    }
}

std::unique_ptr<XMLNode> TCalStat::CopyToXML() {
    auto x = std::make_unique<XMLNode>(QStringLiteral("SCal"));
    if (E != EnergyFromMacros(P, F, C, A))
        x->AddAttrF(QStringLiteral("E"), E);
    x->AddAttrF(QStringLiteral("P"), P);
    x->AddAttrF(QStringLiteral("F"), F);
    x->AddAttrF(QStringLiteral("C"), C);
    x->AddAttrF(QStringLiteral("A"), A);
    x->AddAttrF(QStringLiteral("Fi"), Fi);
    x->AddAttrF(QStringLiteral("AC"), AC);
    x->AddAttrF(QStringLiteral("PW"), PW);
    x->AddAttrI(QStringLiteral("CKG"), CalsPerKg);
    const QString o = NutrientsToText(EN);
    if (o != QLatin1String("0:0:0:0:0:0"))
        x->AddAttr(QStringLiteral("O"), o);
    for (const TSECERec& r : SECE) {
        XMLNode* s = x->AddNode(QStringLiteral("SECE"));
        s->AddAttrF(QStringLiteral("Time"), r.secTime);
        s->AddAttr(QStringLiteral("Name"), r.secName);
        s->AddAttrF(QStringLiteral("MET"), r.secMET);
        s->AddAttrI(QStringLiteral("Dur"), r.secDUR);
        s->AddAttrI(QStringLiteral("Type"), r.secType);
    }
    return x;
}
