/*
 * Parses UTF-8 CSV text in one pass into a header and records, keeping the source line of each
 * record for messages. Read decodes the file and hands the text to Parse. Parse treats the first
 * record as the header and requires every later record to have the same width, so
 * row(r)[column(name)] is always in range. Every fault throws DataGenError naming the file and,
 * where known, the line.
 */
#include "CsvReader.h"

#include "DataGen.h"

#include <QFile>
#include <QStringDecoder>

CsvTable CsvTable::Read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DataGenError(QStringLiteral("%1: cannot be read").arg(path));
    const QByteArray bytes = f.readAll();
    // The whole buffer is decoded at once, and hasError is checked only afterwards, so any invalid
    // byte sequence anywhere refuses the file.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        throw DataGenError(QStringLiteral("%1: not UTF-8 text").arg(path));
    return Parse(text, path);
}

CsvTable CsvTable::Parse(const QString& input, const QString& where) {
    CsvTable t;
    t.fWhere = where;
    QString text = input;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    auto fail = [&](int atLine, const QString& what) {
        throw DataGenError(QStringLiteral("%1:%2: %3").arg(where).arg(atLine).arg(what));
    };
    auto atLineEnd = [&](qsizetype p) {
        return p < n && (text[p] == QLatin1Char('\n') || text[p] == QLatin1Char('\r'));
    };
    // Consumes one line break (CR LF, LF or CR) at p.
    auto skipLineEnd = [&](qsizetype p) {
        // CR LF counts as one break, and line is advanced here so later messages name the right
        // line.
        if (text[p] == QLatin1Char('\r') && p + 1 < n && text[p + 1] == QLatin1Char('\n'))
            ++p;
        ++line;
        return p + 1;
    };

    while (i < n) {
        QStringList record;
        // Taken before a quoted field can span lines, so a width fault names the line where the
        // record starts.
        const int recordLine = line;
        for (;;) {
            QString field;
            if (i < n && text[i] == QLatin1Char('"')) {
                const int fieldLine = line;
                ++i;
                for (;;) {
                    if (i >= n)
                        fail(fieldLine, QStringLiteral("a quoted field is not closed"));
                    const QChar c = text[i];
                    if (c == QLatin1Char('"')) {
                        // A doubled quote inside a quoted field yields one quote: a""b between
                        // quotes reads as a"b.
                        if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                            field += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Line breaks inside quotes are kept as written, so CR LF stays two
                    // characters, and they are still counted as lines.
                    if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                        const qsizetype next = skipLineEnd(i);
                        field += text.mid(i, next - i);
                        i = next;
                        continue;
                    }
                    field += c;
                    ++i;
                }
                // After the closing quote only a comma, a line end or the end of the text may
                // follow, so "ab"c fails.
                if (i < n && text[i] != QLatin1Char(',') && !atLineEnd(i))
                    fail(line, QStringLiteral("text follows the closing quote of a field"));
            } else {
                const qsizetype start = i;
                while (i < n && text[i] != QLatin1Char(',') && !atLineEnd(i)) {
                    if (text[i] == QLatin1Char('"'))
                        fail(line, QStringLiteral("a quote inside a field that is not quoted"));
                    ++i;
                }
                field = text.mid(start, i - start);
            }
            record.append(field);
            if (i < n && text[i] == QLatin1Char(',')) {
                ++i;
                continue;
            }
            // At the end of the text there is no break to skip, so a last record without one is
            // accepted. A trailing comma adds an empty last field.
            if (i < n)
                i = skipLineEnd(i);
            break;
        }
        if (t.fHeader.isEmpty()) {
            t.fHeader = record;
            continue;
        }
        // A blank line reads as one empty field, so it fails here unless the header has one
        // column.
        if (record.size() != t.fHeader.size()) {
            fail(recordLine, QStringLiteral("%1 fields where the header has %2")
                                 .arg(record.size())
                                 .arg(t.fHeader.size()));
        }
        t.fRows.push_back(record);
        t.fLines.push_back(recordLine);
    }
    if (t.fHeader.isEmpty())
        throw DataGenError(QStringLiteral("%1: the table is empty").arg(where));
    return t;
}

int CsvTable::column(const QString& name) const {
    // The match is exact and case-sensitive. With a repeated header name, the first column wins.
    const qsizetype c = fHeader.indexOf(name);
    if (c < 0)
        throw DataGenError(QStringLiteral("%1: no column \"%2\"").arg(fWhere, name));
    return static_cast<int>(c);
}

QString CsvTable::where(int index) const {
    return QStringLiteral("%1:%2").arg(fWhere).arg(fLines[index]);
}
