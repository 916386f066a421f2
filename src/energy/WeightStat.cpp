#include "energy/WeightStat.h"

void TWeightStat::CopyFromXML(const XMLNode& x) {
    Weight = x.GetAttrF(QStringLiteral("W"));
    const QString bfp = x.GetAttrS(QStringLiteral("BFP")).trimmed();
    BodyFatPerc = bfp.isEmpty() ? -1.0f : ToSingle(ParseXMLFloat(bfp));
    const QString rce = x.GetAttrS(QStringLiteral("RCE")).trimmed();
    RestartCalorieEstimations = !rce.isEmpty() && TextToBool(rce);
}

std::unique_ptr<XMLNode> TWeightStat::CopyToXML() {
    auto x = std::make_unique<XMLNode>(QStringLiteral("SWeight"));
    x->AddAttrF(QStringLiteral("W"), Weight);
    if (BodyFatPerc != -1.0f)
        x->AddAttrF(QStringLiteral("BFP"), BodyFatPerc);
    if (RestartCalorieEstimations)
        x->AddAttr(QStringLiteral("RCE"), BoolToText(true));
    return x;
}
