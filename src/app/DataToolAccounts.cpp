// halvora-data commands on accounts: accounts.
#include "app/DataTool.h"

#include "accounts/UsersData.h"
#include "base/DataFolder.h"
#include "storage/DateTime.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Takes no positional argument and only the --data option. It prints one tab-separated row per
// account that loaded: the account folder's name, the user name, "yes" or "no" for whether a
// password is set, the creation day, the height, the sex and the activity level.
int accounts(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("data")}) || !a.positional.isEmpty())
        throw ToolUsageError{};
    UseDataFolderOption(a);
    QStringList reasons;
    // LoadUsers returns the names it skipped and fills reasons in the same order; reasons.value(i)
    // yields an empty text if the reason list is shorter.
    const QStringList skipped = LoadUsers(&reasons);
    for (qsizetype i = 0; i < skipped.size(); ++i)
        io.err << "halvora-data: skipped " << EscapeControls(skipped[i]) << ": "
               << EscapeControls(reasons.value(i)) << "\n";
    QByteArray out;
    // Any sex value other than sexFemale prints as "male".
    for (const auto& u : Users()) {
        QStringList fields = {QFileInfo(u->UDir).fileName(),
                              u->UName,
                              u->UPass.isEmpty() ? QStringLiteral("no") : QStringLiteral("yes"),
                              DaysToDate(u->UCreationDate).toString(QStringLiteral("yyyy-MM-dd")),
                              ToolNumber(u->UHeight),
                              u->USex == sexFemale ? QStringLiteral("female")
                                                   : QStringLiteral("male"),
                              QString::number(u->UActivityLevel)};
        // Every field is escaped, so a tab or line break inside a stored name cannot split a row
        // or add one.
        for (QString& f : fields)
            f = EscapeControls(f);
        out += fields.join(QLatin1Char('\t')).toUtf8() + '\n';
    }
    // The output already holds every row as bytes, so the account list is released before writing
    // and no account pointer is used after this.
    FreeUsers();
    io.out.write(out);
    io.err.flush();
    return 0;
}
} // namespace

void AddAccountCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back(
        {QStringLiteral("accounts"), QStringLiteral("accounts [--data DIR]"), accounts});
}
