// Saving a record with the content its file already holds changes nothing: no pending change,
// no rewrite of the file, the record stays where it is.
#include "TestSupport.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
constexpr qint32 kSign = 643332;

std::unique_ptr<XMLNode> doc(const QString& text, const QString& attr = QStringLiteral("1")) {
    auto n = std::make_unique<XMLNode>(QStringLiteral("R"), text);
    n->AddAttr(QStringLiteral("A"), attr);
    return n;
}
} // namespace

TEST(XMLDatabaseSave, SameContentLeavesTheFileUnchanged) {
    TempDataFolder dir;
    const QString path = dir.file(QStringLiteral("FF.DAT"));
    {
        XMLDB db(path, kSign);
        db.Save(doc(QStringLiteral("one")), 10, 0, GetDataPassword());
        db.Save(doc(QStringLiteral("two")), 11, 0, GetDataPassword());
        db.Close();
    }
    const QByteArray bytes = ReadFileBytes(path);

    const struct {
        const char* what;
        bool loadFirst; // the stored document is in memory, or only in the file
        const char* text;
        const char* attr;
        bool rewritten;
    } cases[] = {
        {"same content, loaded", true, "one", "1", false},
        {"same content, not loaded", false, "one", "1", false},
        {"another value", false, "one!", "1", true},
        {"another attribute value", true, "one", "2", true},
    };
    for (const auto& c : cases) {
        const qint64 modified = QFileInfo(path).lastModified().toMSecsSinceEpoch();
        XMLDB db(path, kSign);
        if (c.loadFirst)
            db.Load(10, 0, GetDataPassword());
        db.Save(doc(QString::fromLatin1(c.text), QString::fromLatin1(c.attr)), 10, 0,
                GetDataPassword());
        EXPECT_EQ(db.HasPendingChanges(), c.rewritten) << c.what;
        EXPECT_EQ(db.Load(10, 0, GetDataPassword())->Value, QString::fromLatin1(c.text)) << c.what;
        db.Close();
        EXPECT_EQ(ReadFileBytes(path) != bytes, c.rewritten) << c.what;
        if (!c.rewritten) {
            EXPECT_EQ(QFileInfo(path).lastModified().toMSecsSinceEpoch(), modified) << c.what;
        }
        WriteFileBytes(path, bytes);
    }

    // A record saved with another password is a change, even with the same text.
    XMLDB db(path, kSign);
    db.Save(doc(QStringLiteral("one")), 10, 0, "another");
    EXPECT_TRUE(db.HasPendingChanges());
}
