// halvora-data help: the help topics of Help.dat as plain text.
#include "app/DataTool.h"

#include "base/DataFolder.h"
#include "base/HelpSystem.h"
#include "storage/Errors.h"

#include <QFileInfo>
#include <QIODevice>

namespace {

// Holds the help database open for one command: the constructor opens Help.dat from the data
// folder and the destructor closes it. If the constructor throws, the destructor does not run, so
// CloseHelpDatabase is only reached after a successful open.
struct HelpDatabaseUse {
    HelpDatabaseUse() {
        const QString path = GetDataFolder() + QStringLiteral("Help.dat");
        // Opening would create an empty file; the tool only reads.
        if (!QFileInfo(path).isFile())
            throw ToolDataError{QStringLiteral("no such file: %1").arg(path)};
        // A file that exists but cannot be opened as a help database raises EXMLIOError, which is
        // turned into a data error that names the path.
        try {
            OpenHelpDatabase();
        } catch (const EXMLIOError&) {
            throw ToolDataError{
                QStringLiteral("%1: cannot be read or is not a help file").arg(path)};
        }
    }
    ~HelpDatabaseUse() { CloseHelpDatabase(); }
};

// Builds the message for a topic whose record fails to load; it names the topic number and the
// full Help.dat path.
QString damaged(int topic) {
    return QStringLiteral("help topic %1 is damaged in %2")
        .arg(topic)
        .arg(GetDataFolder() + QStringLiteral("Help.dat"));
}

// The topic, or none; a damaged record is a data error.
std::optional<THelpScreen> topicOrError(int topic) {
    // Any number at or below kHelpTemplateRecord gives nullopt. showTopic then reports "no help
    // topic N", and linkLine writes "(no such topic)".
    if (topic <= kHelpTemplateRecord)
        return std::nullopt; // the template and the numbers below it are no topics
    try {
        return LoadHelpScreen(topic);
    } catch (const EHalvoraError&) {
        throw ToolDataError{damaged(topic)};
    }
}

void write(DataToolIO& io, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // A short write, with fewer bytes taken than the UTF-8 text holds, is treated as a data error.
    if (io.out.write(bytes) != bytes.size())
        throw ToolDataError{QStringLiteral("cannot write to standard output")};
}

// Builds one numbered link line, such as "  [2] topic 15: Title". An address that is not a topic
// link is printed as it is. A damaged target only marks its own line "(damaged)" and does not stop
// the display of the topic.
QString linkLine(int n, const QString& address) {
    QString line = QStringLiteral("  [%1] ").arg(n);
    const THelpLink link = ClassifyHelpLink(address);
    if (link.kind != THelpLinkKind::Topic)
        return line + address;
    line += QStringLiteral("topic %1").arg(link.topic);
    try {
        const auto target = topicOrError(link.topic);
        line += target ? QStringLiteral(": ") + target->HelpTopic.trimmed()
                       : QStringLiteral(" (no such topic)");
    } catch (const ToolDataError&) {
        line += QStringLiteral(" (damaged)");
    }
    return line;
}

int listTopics(DataToolIO& io) {
    int status = 0;
    QString text;
    // A damaged topic is reported on the error stream and sets the status to 1, but the listing
    // goes on. The list is written only after stderr is flushed, so the warnings come before it.
    for (int n : HelpTopicNumbers()) {
        try {
            const auto s = topicOrError(n);
            if (s)
                text += QStringLiteral("%1\t%2\n").arg(n).arg(s->HelpTopic.trimmed());
        } catch (const ToolDataError& e) {
            io.err << "halvora-data: " << e.text << "\n";
            status = 1;
        }
    }
    io.err.flush();
    write(io, text);
    return status;
}

int showTopic(int topic, DataToolIO& io) {
    const auto s = topicOrError(topic);
    if (!s)
        throw ToolDataError{QStringLiteral("no help topic %1").arg(topic)};
    // The output is the title, then a blank line and the body if there is one, then "Links:" with
    // lines numbered from 1.
    const THelpText t = HelpToPlainText(*s);
    QString text = t.title + QLatin1Char('\n');
    if (!t.body.isEmpty())
        text += QLatin1Char('\n') + t.body + QLatin1Char('\n');
    if (!t.links.isEmpty()) {
        text += QStringLiteral("\nLinks:\n");
        for (int i = 0; i < t.links.size(); ++i)
            text += linkLine(i + 1, t.links[i]) + QLatin1Char('\n');
    }
    write(io, text);
    return 0;
}

int help(const QStringList& args, DataToolIO& io) {
    QStringList rest = args;
    // --list is removed before parsing. With it, no positional argument is allowed; without it,
    // exactly one TOPIC is required.
    const bool list = rest.removeAll(QStringLiteral("--list")) > 0;
    ToolArgs a;
    if (!a.parse(rest, {QStringLiteral("data")}) || a.positional.size() != (list ? 0 : 1))
        throw ToolUsageError{};
    int topic = 0;
    if (!list) {
        bool ok = false;
        topic = a.positional[0].toInt(&ok);
        if (!ok)
            throw ToolUsageError{QStringLiteral("TOPIC is a topic number")};
    }
    // This must come before HelpDatabaseUse, whose constructor reads GetDataFolder().
    UseDataFolderOption(a);
    const HelpDatabaseUse use;
    return list ? listTopics(io) : showTopic(topic, io);
}

} // namespace

void AddHelpCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back(
        {QStringLiteral("help"), QStringLiteral("help (TOPIC | --list) [--data DIR]"), help});
}
