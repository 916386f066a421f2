// Help.dat, the help topics: the page template (record 10) from help/template.html and one
// topic per help/NNN.txt, whose first line is the title and whose other lines are the HTML body.
#include "DataGen.h"

#include "storage/XMLUtil.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringDecoder>
#include <cstdio>

namespace {

// The signature passed with every Help.dat written, including an empty one.
constexpr qint32 kHelpSignature = 1394257;
// The template's record number. Topic numbers must be above it.
constexpr qint32 kTemplateRecord = 10;

// Decodes the whole file as UTF-8 and throws on any invalid byte. CRLF is turned into LF so the
// title split on '\n' works and no stray CR stays at the end of the title.
QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DataGenError(path + QStringLiteral(": cannot be read"));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(f.readAll());
    if (utf8.hasError())
        throw DataGenError(path + QStringLiteral(": not UTF-8 text"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// The Topic attribute is left out when the title is empty, which is the case only for the template
// record.
std::unique_ptr<XMLNode> helpNode(const QString& topic, const QString& content) {
    auto node = std::make_unique<XMLNode>(QStringLiteral("Help"));
    if (!topic.isEmpty())
        node->AddAttr(QStringLiteral("Topic"), topic);
    node->AddAttr(QStringLiteral("Content"), content);
    return node;
}

} // namespace

void WriteHelpTopics(const GenContext& ctx) {
    std::vector<GenRecord> records;
    const QDir folder(ctx.source(QStringLiteral("help")));
    // A missing help folder is only a warning: Help.dat is still written, with no records.
    if (!folder.exists()) {
        std::fprintf(stderr, "halvora-datagen: warning: %s does not exist; Help.dat is empty\n",
                     qPrintable(folder.path()));
        WriteRecordFile(ctx, QStringLiteral("Help.dat"), kHelpSignature, records);
        return;
    }

    const QString templatePath = folder.filePath(QStringLiteral("template.html"));
    if (!QFile::exists(templatePath))
        throw DataGenError(templatePath + QStringLiteral(": the page template is missing"));
    const QString page = readText(templatePath);
    if (!page.contains(QStringLiteral("___topic")) || !page.contains(QStringLiteral("___content")))
        throw DataGenError(templatePath +
                           QStringLiteral(": the template needs both ___topic and ___content"));
    // The template must contain both placeholders, and it is stored first with date 0.
    records.push_back({kTemplateRecord, 0, GetDataPassword(), helpNode(QString(), page)});

    // A QMap keeps the numbers sorted, so the records go out in ascending number order whatever
    // order entryList returns.
    QMap<int, QString> topics; // number -> file, in number order
    for (const QString& file : folder.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        const QString path = folder.filePath(file);
        // chopped(4) drops ".txt". The digit check below refuses names that toInt alone would
        // accept, such as a sign before the number.
        const QString base = file.chopped(4);
        bool ok = false;
        const int number = base.toInt(&ok);
        if (!ok || base.isEmpty() || !std::all_of(base.begin(), base.end(), [](QChar c) {
                return c >= QLatin1Char('0') && c <= QLatin1Char('9');
            }))
            throw DataGenError(path + QStringLiteral(": a topic file is named by its number"));
        // The help window shows "No Help Found" for numbers up to the template's.
        if (number <= kTemplateRecord)
            throw DataGenError(path + QStringLiteral(": topic numbers start at 11"));
        // "012.txt" and "12.txt" both give 12, and the second one seen is refused.
        if (topics.contains(number))
            throw DataGenError(path + QStringLiteral(": a second file for topic ") +
                               QString::number(number));
        topics.insert(number, path);
    }
    for (auto it = topics.cbegin(); it != topics.cend(); ++it) {
        const QString text = readText(it.value());
        // The title is everything before the first newline, and the body is everything after it,
        // trimmed.
        const qsizetype end = text.indexOf(QLatin1Char('\n'));
        const QString title = text.left(end < 0 ? text.size() : end).trimmed();
        const QString body = end < 0 ? QString() : text.mid(end + 1).trimmed();
        // A file with only a title line has an empty body and is refused.
        if (title.isEmpty() || body.isEmpty())
            throw DataGenError(it.value() + QStringLiteral(": a topic needs a title and a body"));
        records.push_back({it.key(), 0, GetDataPassword(), helpNode(title, body)});
    }
    WriteRecordFile(ctx, QStringLiteral("Help.dat"), kHelpSignature, records);
}
