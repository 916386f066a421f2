// Fuzzes the help topics: Help.dat opened from the input, every topic read, turned into a page
// and into plain text; and the input itself read as a topic body and as a page template.
#include "base/DataFolder.h"
#include "base/HelpSystem.h"
#include "storage/Errors.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString folder = [] {
        const QString f = QStringLiteral("/tmp/halvora-fuzz-help-%1/").arg(::getpid());
        QDir().mkpath(f);
        SetDataFolder(f);
        return f;
    }();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString text = QString::fromUtf8(bytes);
    THelpScreen raw;
    raw.HelpTopic = text.left(40);
    raw.HelpContent = text;
    const THelpText plain = HelpToPlainText(raw);
    if (plain.body.size() > 8 * text.size() + 64)
        __builtin_trap(); // the text grows only by bounded list markers and link numbers
    (void)MakeHelpPage(text, raw.HelpTopic, text);
    (void)ClassifyHelpLink(text);

    {
        QFile f(folder + QStringLiteral("Help.dat"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    try {
        OpenHelpDatabase();
    } catch (const EHalvoraError&) {
        return 0;
    }
    THelpState state;
    for (int n : HelpTopicNumbers()) {
        try {
            if (const auto s = LoadHelpScreen(n))
                (void)HelpToPlainText(*s);
        } catch (const EHalvoraError&) {
        }
        state.ShowTopic(n);
        state.Render(); // never throws: a damaged topic becomes a page that says so
    }
    CloseHelpDatabase();
    return 0;
}
