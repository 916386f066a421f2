/*
 * Converts between numbers, quantities, dates, times and their texts, and rewrites imperial unit
 * texts as metric. Number reading goes through numberFailure, which finds where text stops being a
 * decimal number, and convertChecked, which converts accepted text with from_chars. The decimal
 * comma gets one retry at the first failing character. Number output, time output and unit
 * rewriting read the live settings through Configurator, which must be started first. Unit
 * rewriting finds unit words, gives each the numbers since the previous unit word, and splices the
 * new texts in by position.
 */
#include "base/Formatting.h"
#include "base/Configurator.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool isAsciiDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool isAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Long input is cut to 40 characters plus "..." in the message; every reading failure in this file
// ends here with EConvertError.
[[noreturn]] void convertError(QStringView s) {
    constexpr qsizetype kShown = 40;
    const QString shown =
        s.size() > kShown ? s.left(kShown).toString() + QStringLiteral("...") : s.toString();
    throw EConvertError(QStringLiteral("'%1' is not a valid value").arg(shown));
}

// The index where s stops being a decimal number ([sign] digits [. digits] [e [sign] digits],
// at least one mantissa digit), or -1 when all of s is one.
qsizetype numberFailure(QStringView s) {
    // Examples: "-.5" passes, since one mantissa digit is enough; "1,5" fails at 1, the comma;
    // "abc" fails at 0.
    const qsizetype n = s.size();
    qsizetype i = 0;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (i < n && isAsciiDigit(s[i]))
        ++i, ++digits;
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isAsciiDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return i;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            ++i;
        int expDigits = 0;
        while (i < n && isAsciiDigit(s[i]))
            ++i, ++expDigits;
        // An exponent mark without digits fails at the end of what was read: "2e+" fails at 3, the
        // text's size, which still counts as failure because only -1 means success.
        if (expDigits == 0)
            return i;
    }
    return i == n ? -1 : i;
}

// Converts text already checked by numberFailure (ASCII only); nullopt when out of range.
std::optional<double> convertChecked(QStringView s) {
    std::string ascii;
    ascii.reserve(static_cast<size_t>(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        // The narrowing cast is exact because numberFailure accepted only ASCII digits, signs, the
        // point and e/E.
        const char c = static_cast<char>(s[i].unicode());
        if (!(i == 0 && c == '+')) // from_chars takes no plus sign
            ascii.push_back(c);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Out-of-range text such as "1e999" makes from_chars report an error, so the result is nullopt
    // rather than an infinity.
    if (ec != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> tryParseNumber(QStringView text) {
    // Surrounding blanks are ignored, and blank text is unreadable.
    const QStringView s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    qsizetype fail = numberFailure(s);
    if (fail < 0)
        return convertChecked(s);
    // Only the first unreadable character gets its second chance, so "1,234.5" stays unreadable
    // with the comma setting instead of turning into 1.2345.
    const QChar decimal = Configurator().FloatingChar();
    // With the comma setting, "1,5" fails at 1, is retried as "1.5" and gives 1.5. With the point
    // setting no retry happens, so "1,5" is unreadable.
    if (fail < s.size() && s[fail] == decimal && decimal != QLatin1Char('.')) {
        QString retry = s.toString();
        retry[fail] = QLatin1Char('.');
        if (numberFailure(retry) < 0)
            return convertChecked(retry);
    }
    return std::nullopt;
}

// Month names are always these English ones, whatever the locale; TextToDate matches against the
// same table.
const char* const kLongMonths[12] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};

// The day number, the month name (its first three letters when short) and the year; a day number
// that gives no valid date gives an empty text.
QString dateText(double d, bool shortMonth) {
    const QDate date = DaysToDate(d);
    if (!date.isValid())
        return QString();
    QString month = QLatin1String(kLongMonths[date.month() - 1]);
    if (shortMonth)
        month.truncate(3);
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(month).arg(date.year());
}

QString twoDigits(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// ---- unit texts ----

struct Span {
    qsizetype pos;
    qsizetype len;
    qsizetype end() const { return pos + len; }
};

struct Replacement {
    Span span;
    QString text;
};

// An index outside the text counts as no letter, so a word at either end of the text passes the
// test.
bool letterAt(QStringView s, qsizetype i) {
    return i >= 0 && i < s.size() && s[i].isLetter();
}

// Occurrences of a unit word that are not part of a longer word ("triumph" holds no mph): no
// letter before it, and after it no letter, or (plural) an 's' and then no letter.
std::vector<Span> unitWords(QStringView s, QStringView word, bool plural,
                            bool blankBefore = false) {
    std::vector<Span> out;
    // "triumph" is skipped because a letter precedes "mph"; "3 pounds" passes through the plural
    // rule; "lb" needs a blank before it, so "12lb" and a leading "lb" are not found.
    for (qsizetype i = s.indexOf(word); i >= 0; i = s.indexOf(word, i + 1)) {
        if (blankBefore ? (i == 0 || s[i - 1] != QLatin1Char(' ')) : letterAt(s, i - 1))
            continue;
        const qsizetype end = i + word.size();
        if (letterAt(s, end) && !(plural && s[end] == QLatin1Char('s') && !letterAt(s, end + 1)))
            continue;
        out.push_back({i, word.size()});
    }
    return out;
}

// Every unit word of the activity texts; a number belongs to the unit word that follows it, so a
// unit word owns only the numbers since the previous unit word of any kind.
std::vector<Span> allUnitWords(QStringView s) {
    std::vector<Span> all;
    for (const auto& words : {unitWords(s, u"mph", false), unitWords(s, u"km/h", false),
                              unitWords(s, u"min/mile", true), unitWords(s, u"min/km", true),
                              unitWords(s, u"pound", true), unitWords(s, u"lb", true, true)})
        all.insert(all.end(), words.begin(), words.end());
    // Sorted by position, these serve as fences: segmentStart finds the last one ending at or
    // before a position.
    std::sort(all.begin(), all.end(), [](const Span& a, const Span& b) { return a.pos < b.pos; });
    return all;
}

// The end of the nearest unit word ending at or before pos, or 0 when there is none. In "5 mph or
// 8 min/mile", the pace's segment starts right after "mph".
qsizetype segmentStart(const std::vector<Span>& fences, qsizetype pos) {
    qsizetype start = 0;
    for (const Span& f : fences)
        if (f.end() <= pos)
            start = std::max(start, f.end());
    return start;
}

// Runs of digits and points holding at least one digit, within [from, to).
std::vector<Span> numberRuns(QStringView s, qsizetype from, qsizetype to) {
    std::vector<Span> runs;
    qsizetype i = from;
    // "1.2.3" is one run and is later unreadable; a lone "." holds no digit and is not a run.
    while (i < to) {
        if (!isAsciiDigit(s[i]) && s[i] != QLatin1Char('.')) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool digit = false;
        for (; i < to && (isAsciiDigit(s[i]) || s[i] == QLatin1Char('.')); ++i)
            digit = digit || isAsciiDigit(s[i]);
        if (digit)
            runs.push_back({start, i - start});
    }
    return runs;
}

// A run that is not one decimal number, such as "1.2.3", makes the caller give up and return the
// text unchanged.
std::optional<double> readRun(QStringView run) {
    if (numberFailure(run) >= 0)
        return std::nullopt;
    return convertChecked(run);
}

// Texts are spliced in by ascending position; the spans are taken to be disjoint, since the copy
// position only moves forward.
QString applyReplacements(const QString& s, std::vector<Replacement> reps) {
    std::sort(reps.begin(), reps.end(),
              [](const Replacement& a, const Replacement& b) { return a.span.pos < b.span.pos; });
    QString out;
    out.reserve(s.size() + 16 * static_cast<qsizetype>(reps.size()));
    qsizetype at = 0;
    for (const Replacement& r : reps) {
        out += QStringView(s).mid(at, r.span.pos - at);
        out += r.text;
        at = r.span.end();
    }
    out += QStringView(s).mid(at);
    return out;
}

// Converts the numbers owned by each unit word (see allUnitWords) and renames the unit words.
bool convertUnits(const QString& s, const std::vector<Span>& units, double (*convert)(double),
                  const QString& newUnit, std::vector<Replacement>& reps) {
    // "3 to 4 mph" owns the runs "3" and "4", which become "4.8" and "6.4" (times 1.609344, one
    // decimal), and "mph" becomes "km/h".
    const std::vector<Span> fences = allUnitWords(s);
    bool any = false;
    for (const Span& unit : units) {
        for (const Span& run : numberRuns(s, segmentStart(fences, unit.pos), unit.pos)) {
            const std::optional<double> v = readRun(QStringView(s).mid(run.pos, run.len));
            // One unreadable run abandons the whole conversion; the caller then returns the
            // original text.
            if (!v)
                return false;
            reps.push_back({run, FormatNumber(convert(*v), 1)});
            any = true;
        }
    }
    // Unit words are renamed only when some number was converted, so a bare "mph" stays as it is.
    if (any)
        for (const Span& unit : units)
            reps.push_back({unit, newUnit});
    return any;
}

constexpr double kKmPerMile = 1.609344;
// Pounds are divided by this, so 150 lb gives 68.18, written "68.2".
constexpr double kLbsPerKg = 2.2;

} // namespace

// ---- numbers ----

QString FormatNumber(double x, int decimals) {
    // Up to 30 decimals are allowed. Trailing zeros and a bare point are trimmed: 2.50 with 2
    // decimals gives "2.5", and 3.00 gives "3". The live decimal character replaces the point
    // afterwards.
    decimals = std::clamp(decimals, 0, 30);
    QString text = QString::number(x, 'f', decimals);
    if (decimals > 0 && text.contains(QLatin1Char('.'))) {
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == QLatin1Char('0'))
            --end;
        if (end > 0 && text[end - 1] == QLatin1Char('.'))
            --end;
        text.truncate(end);
        const QChar decimal = Configurator().FloatingChar();
        if (decimal != QLatin1Char('.'))
            text.replace(QLatin1Char('.'), decimal);
    }
    // A negative value that rounds to zero is shown as zero, not "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    // No grouping separators are added, so large values are one run of digits.
    return text;
}

// Raises EConvertError for unreadable or out-of-range text.
double ParseNumber(QStringView s) {
    const std::optional<double> v = tryParseNumber(s);
    if (!v)
        convertError(s);
    return *v;
}

QString NormalizeQuantityText(QStringView s) {
    // Runs of blanks are collapsed first. Then only the first slash loses its neighbouring blanks,
    // turning "1 / 2" into "1/2".
    QString text = s.toString().simplified();
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        qsizetype before = slash, after = slash + 1;
        if (after < text.size() && text[after] == QLatin1Char(' '))
            text.remove(after, 1);
        if (before > 0 && text[before - 1] == QLatin1Char(' '))
            text.remove(before - 1, 1);
    }
    return text;
}

// "3" gives 3, "3/4" gives 0.75, and "1 1/2" gives 1.5. Any other arrangement of at most three
// numbers separated by one blank or slash is refused.
double ParseQuantity(QStringView s) {
    const QString text = NormalizeQuantityText(s);
    // Split into at most three numbers, remembering the separator before each.
    QStringView parts[3];
    QChar seps[3];
    int count = 0;
    qsizetype start = 0;
    QChar sep = QChar();
    // The loop runs one past the end so that the last part is closed too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char(' ') && text[i] != QLatin1Char('/'))
            continue;
        // A fourth part raises, so "1 2 3/4" is refused before any number is read.
        if (count == 3)
            convertError(s);
        parts[count] = QStringView(text).mid(start, i - start);
        seps[count++] = sep;
        if (i < text.size())
            sep = text[i];
        start = i + 1;
    }
    // Empty parts, as in "/2" or "1//2", are refused.
    for (int i = 0; i < count; ++i)
        if (parts[i].isEmpty())
            convertError(s);
    double value = 0;
    if (count == 1) {
        value = ParseNumber(parts[0]);
    } else if (count == 2 && seps[1] == QLatin1Char('/')) {
        const double d = ParseNumber(parts[1]);
        // A zero denominator raises instead of producing an infinity.
        if (d == 0)
            convertError(s);
        value = ParseNumber(parts[0]) / d;
    } else if (count == 3 && seps[1] == QLatin1Char(' ') && seps[2] == QLatin1Char('/')) {
        const double whole = ParseNumber(parts[0]);
        const double d = ParseNumber(parts[2]);
        if (d == 0)
            convertError(s);
        const double fraction = ParseNumber(parts[1]) / d;
        // "-1 1/2" is minus one and a half.
        value = std::signbit(whole) ? whole - fraction : whole + fraction;
    } else {
        convertError(s);
    }
    // Catches results that overflow in the division, such as 1e308 divided by 1e-308.
    if (!std::isfinite(value))
        convertError(s);
    return value;
}

// ---- texts ----

QString SignedText(const QString& s) {
    // Empty text, "0" and texts already starting with '-' are returned unchanged; any other text
    // gets a leading '+'.
    if (s.isEmpty() || s == QLatin1String("0") || s.startsWith(QLatin1Char('-')))
        return s;
    return QLatin1Char('+') + s;
}

// "abcdef" with maxLen 5 gives "ab..."; below 3 the text is cut without dots, and a negative
// maxLen gives empty text.
QString ShortenText(const QString& s, int maxLen) {
    if (s.size() <= maxLen)
        return s;
    if (maxLen < 3)
        return s.left(std::max(maxLen, 0));
    qsizetype keep = maxLen - 3;
    // Never cut a surrogate pair in half.
    if (keep > 0 && s[keep - 1].isHighSurrogate())
        --keep;
    // When the cut would split a surrogate pair, its high half is dropped too, so the result is
    // one character shorter.
    return s.left(keep) + QStringLiteral("...");
}

// The 1-based position of the first occurrence not preceded by a letter, or 0 for none or an empty
// subStr. "run" in "rerun run" is skipped at 2 and found at 6, giving 7.
int WordStartPos(QStringView subStr, QStringView s) {
    if (subStr.isEmpty())
        return 0;
    for (qsizetype i = s.indexOf(subStr); i >= 0; i = s.indexOf(subStr, i + 1))
        if (i == 0 || !s[i - 1].isLetter())
            return static_cast<int>(i + 1);
    return 0;
}

// ---- dates ----

namespace {
std::optional<QString> gShortDateFormat;
}

// A set override wins; otherwise the default locale's short date format is used.
QString ShortDateFormat() {
    return gShortDateFormat ? *gShortDateFormat : QLocale().dateFormat(QLocale::ShortFormat);
}

void SetShortDateFormatOverride(std::optional<QString> format) {
    gShortDateFormat = std::move(format);
}

// The first d or m letter decides, so "M/d/yy" gives true. A format with neither counts as
// day-first.
bool MonthFirstDateOrder() {
    for (QChar c : ShortDateFormat()) {
        const QChar l = c.toLower();
        if (l == QLatin1Char('d'))
            return false;
        if (l == QLatin1Char('m'))
            return true;
    }
    return false;
}

QString DateToLongText(double d) {
    return dateText(d, false);
}

QString DateToShortText(double d) {
    return dateText(d, true);
}

// Wraps by one year only: 13 gives 1, 0 gives 12, -1 gives 11. TextToDate only passes offsets
// within six months.
int WrapMonth(int m) {
    if (m > 12)
        return m - 12;
    if (m <= 0)
        return m + 12;
    return m;
}

double TextToDate(QStringView s) {
    const QDate today = DaysToDate(Clock::Today());
    const int y0 = today.year(), m0 = today.month();
    const bool monthFirst = MonthFirstDateOrder();
    int day = 0, month = 0, year = 0;

    // Tokens are runs of ASCII letters or digits; every other character separates them.
    qsizetype i = 0;
    while (i < s.size()) {
        if (!isAsciiDigit(s[i]) && !isAsciiLetter(s[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < s.size() && (isAsciiDigit(s[i]) || isAsciiLetter(s[i])))
            ++i;
        const QStringView token = s.mid(start, i - start);
        if (isAsciiDigit(token[0])) {
            bool ok = false;
            // A token mixing digits and letters, such as "3rd", fails here and raises.
            const int n = token.toInt(&ok);
            if (!ok)
                convertError(s);
            // The first number up to 31 is the day; a number above 1900 is the year; any other
            // number above 31 raises.
            if (day == 0 && n <= 31) {
                day = n;
            } else if (year == 0 && n > 1900) {
                year = n;
            } else if (n > 31) {
                convertError(s);
            } else if (month == 0) {
                // Day-first: "13 4" is the 13th of April. A second number above 12 swaps: "4 13"
                // is April 13, while "13 14" raises. Month-first: "4 3" is the 3rd of April.
                if (n > 12) {
                    if (day > 12)
                        convertError(s);
                    month = day;
                    day = n;
                } else if (monthFirst && day <= 12) {
                    month = day;
                    day = n;
                } else {
                    month = n;
                }
            } else {
                if (year != 0)
                    convertError(s);
                // A further small number n after day and month becomes the year 2000 + n.
                year = 2000 + n; // n <= 31 here
            }
        } else {
            if (day != 0 && month != 0)
                convertError(s);
            int found = 0;
            for (int k = 0; k <= 12 && !found; ++k) {
                // m0, m0 + 1, m0 - 1, m0 + 2, m0 - 2, ... m0 + 6
                const int offset = (k + 1) / 2 * (k % 2 ? 1 : -1);
                const int m = WrapMonth(m0 + offset);
                if (QLatin1String(kLongMonths[m - 1]).startsWith(token, Qt::CaseInsensitive))
                    found = m;
            }
            if (!found)
                convertError(s);
            if (month != 0)
                day = month;
            month = found;
        }
    }

    // A day is required; a year above 9999 raises.
    if (day == 0 || year > 9999)
        convertError(s);
    const qint64 todayJd = today.toJulianDay();
    // Distance in days between a candidate and today, used to pick between two readings.
    auto distance = [todayJd](const QDate& d) {
        return std::llabs(d.toJulianDay() - todayJd);
    };
    // The nearer of two candidates; the first wins ties and the second is only taken when the
    // first is impossible or strictly farther.
    auto nearer = [&](const QDate& first, const QDate& second) {
        if (!first.isValid())
            return second;
        if (second.isValid() && distance(second) < distance(first))
            return second;
        return first;
    };
    QDate result;
    if (month == 0) {
        const int y = year ? year : y0;
        // Without a month, the day falls in the current month or the next, whichever is nearer to
        // today.
        const QDate next = m0 == 12 ? QDate(y + 1, 1, day) : QDate(y, m0 + 1, day);
        const QDate thisMonth(y, m0, day);
        result = thisMonth.isValid() ? nearer(thisMonth, next) : QDate();
    } else if (year == 0) {
        // Without a year, the date falls in this year or the next, whichever is nearer, so in
        // December "5 Jan" means next January.
        result = nearer(QDate(y0, month, day), QDate(y0 + 1, month, day));
    } else {
        // With all three given the date must exist; the 31st of February raises below.
        result = QDate(year, month, day);
    }
    if (!result.isValid())
        convertError(s);
    return DateToDays(result);
}

// ---- times ----

QString TimeToText(double t) {
    const QTime time = DayFractionToTime(t);
    if (Configurator().TimeFormat() == hr24)
        return twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute());
    // Twelve-hour texts keep two-digit hours: hour 0 gives "12:.. AM", and 13 gives "01:.. PM".
    const int h = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return twoDigits(h) + QLatin1Char(':') + twoDigits(time.minute()) +
           (time.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString MinSecToText(double t) {
    const QTime time = DayFractionToTime(t);
    // Only the minute and second of the day fraction are shown, so one hour two minutes three
    // seconds gives "02:03".
    return twoDigits(time.minute()) + QLatin1Char(':') + twoDigits(time.second());
}

QString TimeToHMSText(double t) {
    const QTime time = DayFractionToTime(t);
    return twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute()) + QLatin1Char(':') +
           twoDigits(time.second());
}

int TimeToSeconds(double t) {
    const QTime time = DayFractionToTime(t);
    // Whole seconds since midnight; the inverse of SecondsToTime within a day.
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

double SecondsToTime(int n) {
    // -1 gives midnight; any other value outside 0..86399 raises. For example, 3725 is 1:02:05.
    if (n == -1)
        return 0.0;
    if (n < 0 || n >= 86400)
        throw EConvertError(QStringLiteral("%1 seconds is not a time of day").arg(n));
    return TimeToDayFraction(QTime(n / 3600, n % 3600 / 60, n % 60));
}

// ---- unit texts ----

QString LocalizeUnitsText(const QString& s) {
    // The imperial setting leaves text as written; otherwise speeds are rewritten, then weights,
    // and the change flag is discarded.
    if (Configurator().MetricSystem() == msUS_Imperial)
        return s;
    bool changed = false;
    return MetricWeightText(MetricSpeedText(s, changed), changed);
}

QString MetricSpeedText(const QString& s, bool& changed) {
    changed = false;
    const std::vector<Span> mph = unitWords(s, u"mph", false);
    // Paces are rewritten only together with mph numbers; text with paces but no convertible mph
    // comes back unchanged.
    if (mph.empty())
        return s;
    std::vector<Replacement> reps;
    if (!convertUnits(
            s, mph, [](double mph) { return mph * kKmPerMile; }, QStringLiteral("km/h"), reps))
        return s;

    // The pace owns the nearest number before it since the previous unit word.
    const std::vector<Span> fences = allUnitWords(s);
    // The fences keep each pace's runs apart from those converted for mph, so the replacements
    // never overlap.
    for (const Span& pace : unitWords(s, u"min/mile", true)) {
        const std::vector<Span> runs = numberRuns(s, segmentStart(fences, pace.pos), pace.pos);
        if (!runs.empty()) {
            const Span run = runs.back();
            const std::optional<double> minutes = readRun(QStringView(s).mid(run.pos, run.len));
            // A pace above a million minutes leaves the whole text unchanged, as an unreadable one
            // does.
            if (!minutes || *minutes > 1e6)
                return s;
            // rint rounds ties to even in the default rounding mode.
            const auto secs = static_cast<qint64>(std::rint(*minutes / kKmPerMile * 60));
            // "8 min/mile" gives 8 / 1.609344 × 60 = 298.26, rounded to 298 seconds, written
            // "4:58".
            reps.push_back({run, QStringLiteral("%1:%2").arg(secs / 60).arg(secs % 60, 2, 10,
                                                                            QLatin1Char('0'))});
        }
        // Only the eight characters of "min/mile" are replaced, even when the word was found in
        // its plural form.
        reps.push_back({{pace.pos, 8}, QStringLiteral("min/km")});
    }
    changed = true;
    return applyReplacements(s, std::move(reps));
}

QString MetricWeightText(const QString& s, bool& changed) {
    changed = false;
    std::vector<Span> units = unitWords(s, u"pound", true);
    // "lb" words are looked at only when the text has no "pound" word.
    if (units.empty())
        units = unitWords(s, u"lb", true, true);
    if (units.empty())
        return s;
    std::vector<Replacement> reps;
    // 150 lb becomes "68.2 kg"; any unreadable number returns the text unchanged with changed
    // false.
    if (!convertUnits(
            s, units, [](double lbs) { return lbs / kLbsPerKg; }, QStringLiteral("kg"), reps))
        return s;
    changed = true;
    return applyReplacements(s, std::move(reps));
}
