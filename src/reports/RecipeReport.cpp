/*
 * Builds the recipe instructions printout: a title, two headings, then the directions. When the
 * text has a body element, its inner HTML is copied as it is. Otherwise each line is XML-escaped
 * and the lines are joined with breaks inside one paragraph. Finish closes the report.
 */
#include "reports/RecipeReport.h"

#include "storage/XMLData.h"

#include <QRegularExpression>

TMyReport RecipeInstructionsReport(const QString& recipeName, const QString& directionsHtml) {
    TMyReport report;
    report.ReportTitle = QStringLiteral("Recipe Instructions");
    report.AddH1(QStringLiteral("Recipe Instructions"));
    report.AddH2(recipeName);
    // Greedy and dot-matches-all, so the capture runs from the first body tag to the last closing
    // tag across any number of lines; the match is case-insensitive, so BODY also matches.
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = body.match(directionsHtml);
    if (m.hasMatch()) {
        report.ReportHTML << m.captured(1);
    } else {
        QStringList lines = directionsHtml.split(QLatin1Char('\n'));
        for (QString& l : lines)
            l = EscapeXMLText(l);
        report.ReportHTML << QStringLiteral("<p>") + lines.join(QStringLiteral("<br>")) +
                                 QStringLiteral("</p>");
    }
    report.Finish();
    return report;
}
