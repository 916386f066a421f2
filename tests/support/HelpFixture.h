// A small Help.dat for tests: the page template and a few topics that link to each other.
#pragma once

#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QString>
#include <utility>
#include <vector>

// Writes each record under its number with sub-index 0 and the data password, so the readers of
// Help.dat decrypt them with the same password. Records 20, 72 and 85 link by "#id" to records 72,
// 85 and 90, which all exist here.
inline void WriteTestHelpFile(const QString& path) {
    const std::vector<std::pair<int, std::pair<const char*, const char*>>> records = {
        {10, {"", "<html><h1>___topic</h1>___content</html>"}},
        {20, {"The main screen", "<p><a href=\"#72\">Weigh in</a></p>"}},
        {72, {"Log Bodyweight and Body Fat %", "<p>See <a href=\"#85\">records</a>.</p>"}},
        {75, {"Localization options", "<p>Units</p>"}},
        {76, {"Dietary Composition Goal Setting", "<p>Protein</p>"}},
        {77, {"Setting Weight Goals", "<p>Target</p>"}},
        {85, {"Personal Records History", "<p><a href=\"#90\">Training log</a></p>"}},
        {90, {"Training Logs", "<p>Sets</p>"}},
        {200, {"Login", "<p>Pick your name.</p>"}},
    };
    XMLDB db(path, 1394257);
    for (const auto& [id, text] : records) {
        auto n = std::make_unique<XMLNode>(QStringLiteral("Help"));
        // Record 10 has an empty topic, so it gets no Topic attribute and carries only Content.
        if (*text.first)
            n->AddAttr(QStringLiteral("Topic"), QString::fromUtf8(text.first));
        n->AddAttr(QStringLiteral("Content"), QString::fromUtf8(text.second));
        db.Save(std::move(n), id, 0, GetDataPassword());
    }
    // All the saves are committed at once before db goes out of scope.
    db.Commit();
}
