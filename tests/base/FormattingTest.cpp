/*
 * Tests the text helpers against a live settings object. They cover number formatting and parsing
 * with the configured decimal character, quantities with fractions, shortening text and finding
 * words, date and time texts, and rewriting imperial speeds and weights in activity descriptions.
 * Each test starts the settings. TearDown clears the short date format override before stopping
 * them, so a format set by one date test cannot reach the next. Every parser is expected to throw
 * EConvertError on text it refuses, and hostileTexts supplies inputs that each parse test adds to
 * its own refusals.
 */
#include "base/Formatting.h"
#include "TestSupport.h"
#include "base/Configurator.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class FormattingTest : public ::testing::Test {
protected:
    void SetUp() override { StartConfigurator(); }
    void TearDown() override {
        // The override is its own process-wide state, reset here so no test inherits a format set
        // by an earlier one.
        SetShortDateFormatOverride(std::nullopt);
        StopConfigurator();
    }
    // Sets the decimal character for the rest of the test, which is why table loops call it for
    // every row.
    static void useComma(bool comma) {
        Configurator().SetFloatingChar(comma ? QLatin1Char(',') : QLatin1Char('.'));
    }
};

// Texts every parse routine must refuse cleanly.
QStringList hostileTexts() {
    // Empty and blank input, 10000-character runs of one digit or one letter, digits from other
    // scripts, and non-ASCII letters; the all-digit run must be refused too.
    return {QString(),
            QStringLiteral("   "),
            QString(10000, QLatin1Char('7')),
            QString(10000, QLatin1Char('x')),
            QStringLiteral("１２"),          // full-width digits
            QStringLiteral("٣"),             // Arabic-Indic digit
            QStringLiteral("\u00e9t\u00e9"), // letters outside ASCII
            QStringLiteral("twelve"),
            QStringLiteral("\t\n")};
}

// ---- numbers ----

TEST_F(FormattingTest, FormatNumber) {
    struct Case {
        double x;
        int decimals;
        bool comma;
        const char* text;
    };
    // Each row rounds to the given decimals and drops trailing zeros. No group separator is added,
    // so 1500 stays 1500 with the comma. A value that rounds to zero prints as 0 with no minus
    // sign: -0.001 at 2 decimals gives 0.
    const Case cases[] = {
        {70.5, 2, false, "70.5"},      {70, 2, false, "70"},
        {70.456, 2, false, "70.46"},   {0, 2, false, "0"},
        {100, 2, false, "100"},        {12.50, 2, false, "12.5"},
        {12.4, 0, false, "12"},        {100, 0, false, "100"},
        {3.14159, 2, true, "3,14"},    {1500, 1, true, "1500"},
        {-2.26, 1, false, "-2.3"},     {-0.001, 2, false, "0"},
        {19.312128, 1, false, "19.3"}, {1234.5678, 3, false, "1234.568"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        useComma(c.comma);
        EXPECT_EQ(FormatNumber(c.x, c.decimals), QString::fromUtf8(c.text));
    }
}

TEST_F(FormattingTest, ParseNumberReadsPointAndTheConfiguredCharacter) {
    struct Case {
        const char* text;
        bool comma;
        double value;
    };
    // A point is always accepted, and a comma only when it is configured. Signs, exponents,
    // leading zeros, surrounding spaces and a missing integer or fraction part are all accepted:
    // with the comma, ',25' reads as 0.25 and '-1,5e2' as -150.
    const Case cases[] = {
        {"3.5", false, 3.5}, {" -12 ", false, -12},  {"+4", false, 4},   {"1e3", false, 1000},
        {".5", false, 0.5},  {"2.", false, 2},       {"3.5", true, 3.5}, {"3,5", true, 3.5},
        {",25", true, 0.25}, {"-1,5e2", true, -150}, {"007", false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        useComma(c.comma);
        EXPECT_DOUBLE_EQ(ParseNumber(QString::fromUtf8(c.text)), c.value);
    }
}

TEST_F(FormattingTest, ParseNumberRefusesEverythingElse) {
    QStringList bad = hostileTexts();
    // '3,5' is refused because the decimal character is still the point here. '1e400' overflows a
    // double. 'inf', 'nan' and hex are refused, though strtod would accept them.
    bad << QStringLiteral("3,5") << QStringLiteral("1 000") << QStringLiteral("1e")
        << QStringLiteral("--1") << QStringLiteral("-") << QStringLiteral(".")
        << QStringLiteral("inf") << QStringLiteral("nan") << QStringLiteral("0x10")
        << QStringLiteral("1e400") << QStringLiteral("12kg");
    for (const QString& s : bad) {
        SCOPED_TRACE(s.left(20).toStdString());
        EXPECT_THROW(ParseNumber(s), EConvertError);
    }
    // Only the first unreadable character gets a second chance.
    useComma(true);
    // With the comma set, text that mixes point and comma, or holds two commas, is refused rather
    // than read as digit grouping, so neither text becomes 1234.5.
    EXPECT_THROW(ParseNumber(QStringLiteral("1,234.5")), EConvertError);
    EXPECT_THROW(ParseNumber(QStringLiteral("1.234,5")), EConvertError);
    EXPECT_THROW(ParseNumber(QStringLiteral("1,2,3")), EConvertError);
}

TEST_F(FormattingTest, NormalizeQuantityText) {
    // Runs of spaces collapse to one, and the spaces around the first slash are removed; a later
    // slash keeps its spaces, so '1/ 2 / 3' becomes '1/2 / 3'.
    const std::pair<const char*, const char*> cases[] = {
        {"  1   1 / 2 ", "1 1/2"}, {"3 /4", "3/4"}, {"1/ 2 / 3", "1/2 / 3"}, {"", ""}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NormalizeQuantityText(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(FormattingTest, ParseQuantity) {
    // Accepted forms are a number, a fraction, or a number, a space, then a fraction. The sign
    // covers the whole value, so -1 1/2 is -1.5, and fraction parts may be decimals: 1.5/3 is 0.5.
    const std::pair<const char*, double> cases[] = {
        {"2", 2},           {"3/4", 0.75}, {"1 1/2", 1.5},   {"1 / 2", 0.5},
        {" 2  3/4 ", 2.75}, {"0.5", 0.5},  {"-1 1/2", -1.5}, {"1.5/3", 0.5}};
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(ParseQuantity(QString::fromUtf8(text)), value) << text;

    useComma(true);
    // Under the comma the fraction parts use it as well: 1 + 1.5/3 = 1.5.
    EXPECT_DOUBLE_EQ(ParseQuantity(QStringLiteral("1 1,5/3")), 1.5);

    QStringList bad = hostileTexts();
    // Refused here: a zero denominator, two bare whole numbers, a second slash, text after the
    // fraction, a missing numerator or denominator, and 1e308/1e-308, whose quotient overflows a
    // double.
    bad << QStringLiteral("1/0") << QStringLiteral("1 1/0") << QStringLiteral("1 2")
        << QStringLiteral("1/2/3") << QStringLiteral("1/2 3") << QStringLiteral("1 2 3/4")
        << QStringLiteral("/2") << QStringLiteral("1/") << QStringLiteral("a/b")
        << QStringLiteral("1e308/1e-308");
    for (const QString& s : bad) {
        SCOPED_TRACE(s.left(20).toStdString());
        EXPECT_THROW(ParseQuantity(s), EConvertError);
    }
}

// ---- texts ----

TEST_F(FormattingTest, SignedText) {
    // Only empty text, '0' and text already starting with a minus get no plus sign; the text is
    // not checked for being a number, so 'abc' becomes '+abc'.
    const std::pair<const char*, const char*> cases[] = {
        {"5", "+5"}, {"0", "0"}, {"", ""}, {"-3", "-3"}, {"0.5", "+0.5"}, {"abc", "+abc"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(SignedText(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(FormattingTest, ShortenText) {
    struct Case {
        const char* in;
        int max;
        const char* out;
    };
    // Text longer than max is cut to max-3 characters plus three dots. Below 3 there is no room
    // for dots, so the text is cut to max. A negative max gives an empty string.
    const Case cases[] = {{"Apple pie", 9, "Apple pie"}, {"Apple pie", 8, "Apple..."},
                          {"Apple pie", 3, "..."},       {"Apple pie", 2, "Ap"},
                          {"Apple pie", -5, ""},         {"", 0, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(ShortenText(QString::fromUtf8(c.in), c.max), QString::fromUtf8(c.out)) << c.in;
    // A character outside the basic plane is kept whole or dropped whole.
    const QString emoji = QStringLiteral("ab\U0001F34Ecde");
    // The emoji takes two UTF-16 units. Max 6 leaves three units before the dots, which would
    // split the pair after 'ab', so the pair is dropped and the result is only five units long.
    EXPECT_EQ(ShortenText(emoji, 6), QStringLiteral("ab..."));
}

TEST_F(FormattingTest, WordStartPos) {
    struct Case {
        const char* sub;
        const char* s;
        int pos;
    };
    // Positions are 1-based and 0 means no match; a match counts only where it starts a word. In
    // 'Meggs egg' the egg inside Meggs is skipped and 7 is found, and 'baaa aa' gives 6. A word
    // may start after '(' or '-', and non-ASCII letters count as letters, so é inside 'café' and
    // 'ap' after 'é' do not start words. 'Egg' is not found in 'egg', and an empty or too long
    // needle gives 0.
    const Case cases[] = {
        {"egg", "egg white", 1},
        {"egg", "Fried egg", 7},
        {"egg", "Meggs egg", 7},
        {"egg", "Nutmeg", 0},
        {"Egg", "egg", 0},
        {"milk", "Soy(milk)", 5},
        {"1", "Tea 1%", 5},
        {"aa", "baaa aa", 6},
        {"a-", "xa-a-", 4},
        {"", "abc", 0},
        {"long needle", "short", 0},
        {"é", "café éclair", 6},
        {"ap", "\u00e9apple, apple", 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordStartPos(QString::fromUtf8(c.sub), QString::fromUtf8(c.s)), c.pos)
            << c.sub << " in " << c.s;
}

TEST_F(FormattingTest, WordStartPosWorksOnViewsOfOneBuffer) {
    // The food search runs it over every name without copying: views into one buffer.
    QString buffer;
    // Each entry is where one name starts in the buffer and how long it is.
    std::vector<std::pair<qsizetype, qsizetype>> names;
    for (int i = 0; i < 10000; ++i) {
        // Indices not divisible by 3 get a cheddar name, 6666 of the 10000, since 3334 indices
        // from 0 to 9999 are multiples of 3.
        const QString name = i % 3 ? QStringLiteral("Cheese, cheddar %1").arg(i)
                                   : QStringLiteral("Spinach, raw %1").arg(i);
        names.push_back({buffer.size(), name.size()});
        buffer += name;
    }
    int found = 0;
    const QStringView all(buffer);
    for (const auto& [at, len] : names)
        found += WordStartPos(u"ched", all.mid(at, len)) == 9 &&
                 WordStartPos(u"hed", all.mid(at, len)) == 0;
    EXPECT_EQ(found, 6666);
}

// ---- dates ----

TEST_F(FormattingTest, DateTexts) {
    // The 0.75 adds a time of day, which both texts ignore.
    const double d = DateToDays(QDate(2024, 3, 5)) + 0.75;
    EXPECT_EQ(DateToLongText(d), QStringLiteral("5 March 2024"));
    EXPECT_EQ(DateToShortText(d), QStringLiteral("5 Mar 2024"));
    EXPECT_EQ(DateToLongText(DateToDays(QDate(1999, 12, 31))), QStringLiteral("31 December 1999"));
    EXPECT_EQ(DateToShortText(DateToDays(QDate(2025, 9, 10))), QStringLiteral("10 Sep 2025"));
}

TEST_F(FormattingTest, WrapMonth) {
    // Months wrap with a period of 12 and 0 maps to 12: -5 + 12 gives 7.
    const std::pair<int, int> cases[] = {{1, 1}, {12, 12}, {13, 1}, {18, 6}, {0, 12}, {-5, 7}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(WrapMonth(in), out) << in;
}

TEST_F(FormattingTest, TextToDateResolvesNearToday) {
    // FixedClock fixes today at 30 January 2025 while it lives, so the dates below do not depend
    // on when the test runs.
    FixedClock clock(2025, 1, 30);
    struct Case {
        const char* text;
        const char* format;
        QDate date;
    };
    // A lone 2 gives 2 February, three days ahead, not 2 January, 28 days back, while 29 stays in
    // January. A day with a month and no year stays in 2025 in every row here. A number above 12
    // can only be a day, so 13/5 and 5/13 give 13 May under either order; otherwise the short
    // format decides whether day or month comes first. Month words may be cut to a prefix, and
    // two-digit years read as 20xx.
    const Case cases[] = {
        {"2", "dd/MM/yyyy", QDate(2025, 2, 2)},
        {"29", "dd/MM/yyyy", QDate(2025, 1, 29)},
        {"30", "dd/MM/yyyy", QDate(2025, 1, 30)},
        {"Dec 31", "dd/MM/yyyy", QDate(2025, 12, 31)},
        {"5/3/24", "dd/MM/yyyy", QDate(2024, 3, 5)},
        {"5/3/24", "M/d/yy", QDate(2024, 5, 3)},
        {"13/5", "dd/MM/yyyy", QDate(2025, 5, 13)},
        {"13/5", "M/d/yy", QDate(2025, 5, 13)},
        {"5/13", "dd/MM/yyyy", QDate(2025, 5, 13)},
        {"5 3", "dd.MM.yy", QDate(2025, 3, 5)},
        {"March 5", "dd/MM/yyyy", QDate(2025, 3, 5)},
        {"5 Mar 2024", "M/d/yy", QDate(2024, 3, 5)},
        {"5-mar-2024", "dd/MM/yyyy", QDate(2024, 3, 5)},
        {"2024 5 3", "dd/MM/yyyy", QDate(2024, 3, 5)},
        {"ma 5", "dd/MM/yyyy", QDate(2025, 3, 5)}, // March comes before May
        {"Ju 4", "dd/MM/yyyy", QDate(2025, 6, 4)}, // from January June is tried before July
        {"sept 9", "dd/MM/yyyy", QDate(2025, 9, 9)},
        {"1 1", "dd/MM/yyyy", QDate(2025, 1, 1)}, // this year's is nearer than next year's
        {"25 12", "dd/MM/yyyy", QDate(2025, 12, 25)},
        {"29.2.2024", "dd.MM.yy", QDate(2024, 2, 29)},
        {"3/4/2024", "yyyy/MM/dd", QDate(2024, 3, 4)}, // month before day in the format
        {"03/04/2024", "d/M/yyyy", QDate(2024, 4, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with " + c.format);
        SetShortDateFormatOverride(QString::fromUtf8(c.format));
        EXPECT_EQ(DaysToDate(TextToDate(QString::fromUtf8(c.text))), c.date);
    }
}

TEST_F(FormattingTest, TextToDateNearestRulesAcrossMonthAndYearEnds) {
    // Each block fixes a different today; the short format stays day first throughout.
    SetShortDateFormatOverride(QStringLiteral("dd/MM/yyyy"));
    {
        FixedClock clock(2025, 12, 28);
        // From 28 December both a lone 2 and the pair 2 1 move into the next year, five days
        // ahead.
        EXPECT_EQ(DaysToDate(TextToDate(QStringLiteral("2"))), QDate(2026, 1, 2));
        EXPECT_EQ(DaysToDate(TextToDate(QStringLiteral("2 1"))), QDate(2026, 1, 2));
    }
    {
        FixedClock clock(2025, 2, 10);
        // February 2025 has no 30th, and a refusal is expected rather than a move to another
        // month.
        EXPECT_THROW(TextToDate(QStringLiteral("30")), EConvertError);
        EXPECT_EQ(DaysToDate(TextToDate(QStringLiteral("28"))), QDate(2025, 2, 28));
    }
    {
        FixedClock clock(2027, 3, 1); // 29 February exists only next year
        EXPECT_EQ(DaysToDate(TextToDate(QStringLiteral("29 Feb"))), QDate(2028, 2, 29));
    }
}

TEST_F(FormattingTest, TextToDateRefusesImpossibleDates) {
    FixedClock clock(2025, 1, 30);
    SetShortDateFormatOverride(QStringLiteral("dd/MM/yyyy"));
    QStringList bad = hostileTexts();
    // Refused: a day or month out of range, four numbers, 30 February, ordinals, unknown or
    // repeated month words, a month without a day, the years 1500, 50 and 99999, a zero day, and a
    // number too large for a 32-bit int.
    bad << QStringLiteral("32") << QStringLiteral("5 3 24 1") << QStringLiteral("13 13")
        << QStringLiteral("30 2 2025") << QStringLiteral("5th March") << QStringLiteral("Foo 5")
        << QStringLiteral("5 3 March") << QStringLiteral("March") << QStringLiteral("5 3 1500")
        << QStringLiteral("5 3 50") << QStringLiteral("1 1 99999") << QStringLiteral("0")
        << QStringLiteral("99999999999 3");
    for (const QString& s : bad) {
        SCOPED_TRACE(s.left(20).toStdString());
        EXPECT_THROW(TextToDate(s), EConvertError);
    }
}

TEST_F(FormattingTest, DayMonthOrderFromTheShortFormat) {
    // Month first holds when M comes before d in the format, year-first formats included; a format
    // with no d or M, or an empty one, counts as day first.
    const std::pair<const char*, bool> cases[] = {
        {"M/d/yy", true}, {"dd.MM.yy", false}, {"yyyy/MM/dd", true}, {"yy", false}, {"", false}};
    for (const auto& [format, monthFirst] : cases) {
        SetShortDateFormatOverride(QString::fromUtf8(format));
        EXPECT_EQ(MonthFirstDateOrder(), monthFirst) << format;
    }
}

// ---- times ----

double at(int h, int m, int s = 0) {
    // The time texts must ignore the whole-day part; only the fraction carries the time.
    return 45000 + TimeToDayFraction(QTime(h, m, s));
}

TEST_F(FormattingTest, TimeTexts) {
    struct Case {
        double t;
        const char* h24;
        const char* h12;
        const char* minSec;
        const char* hms;
        int seconds;
    };
    // Each row lists the 24-hour text, the 12-hour text, minute:second, hour:minute:second and the
    // second count, such as 20*3600 + 34*60 = 74040. The 12-hour text keeps its leading zero and
    // shows hour 0 as 12 AM and hour 12 as 12 PM.
    const Case cases[] = {
        {at(20, 34), "20:34", "08:34 PM", "34:00", "20:34:00", 74040},
        {at(0, 5), "00:05", "12:05 AM", "05:00", "00:05:00", 300},
        {at(12, 0, 9), "12:00", "12:00 PM", "00:09", "12:00:09", 43209},
        {at(11, 59, 59), "11:59", "11:59 AM", "59:59", "11:59:59", 43199},
        {0, "00:00", "12:00 AM", "00:00", "00:00:00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h24);
        Configurator().SetTimeFormat(hr24);
        EXPECT_EQ(TimeToText(c.t), QString::fromUtf8(c.h24));
        Configurator().SetTimeFormat(hr12);
        EXPECT_EQ(TimeToText(c.t), QString::fromUtf8(c.h12));
        // Only TimeToText follows the clock format; the minute:second text, the full text and the
        // seconds are checked once, with the 12-hour setting in force.
        EXPECT_EQ(MinSecToText(c.t), QString::fromUtf8(c.minSec));
        EXPECT_EQ(TimeToHMSText(c.t), QString::fromUtf8(c.hms));
        EXPECT_EQ(TimeToSeconds(c.t), c.seconds);
        // Converting back and forth must give back the same second count.
        EXPECT_EQ(TimeToSeconds(SecondsToTime(c.seconds)), c.seconds);
    }
}

TEST_F(FormattingTest, SecondsToTime) {
    // -1 gives 0, but -2 and 86400, a full day, throw; 3723 seconds is 1:02:03.
    EXPECT_EQ(SecondsToTime(-1), 0.0);
    EXPECT_EQ(DayFractionToTime(SecondsToTime(3723)), QTime(1, 2, 3));
    EXPECT_EQ(DayFractionToTime(SecondsToTime(86399)), QTime(23, 59, 59));
    EXPECT_THROW(SecondsToTime(86400), EConvertError);
    EXPECT_THROW(SecondsToTime(-2), EConvertError);
}

// ---- unit texts (descriptions from the activities table) ----

TEST_F(FormattingTest, MetricSpeedText) {
    // Each mph number becomes km/h with one decimal and a trailing .0 dropped: 12 mph is 19.3 and
    // 5 mph is 8. A min/mile pace becomes min:sec per km, so 11.5 min/mile is 7.146 min/km and
    // rounds to 7:09. Ranges, 'to', '<' and '>' are kept around the converted numbers, and km/h
    // figures already present are left alone.
    const std::pair<const char*, const char*> cases[] = {
        {"bicycling, 12 mph, seated, hands on brake hoods or bar drops, 80 rpm",
         "bicycling, 19.3 km/h, seated, hands on brake hoods or bar drops, 80 rpm"},
        {"running, 4 mph (15 min/mile)", "running, 6.4 km/h (9:19 min/km)"},
        {"running, 5.2 mph (11.5 min/mile)", "running, 8.4 km/h (7:09 min/km)"},
        {"running, 10 mph (6 min/mile)", "running, 16.1 km/h (3:44 min/km)"},
        {"bicycling, 10-11.9 mph, leisure, slow, light effort",
         "bicycling, 16.1-19.2 km/h, leisure, slow, light effort"},
        {"bicycling, <10 mph, leisure, to work or for pleasure (Taylor Code 115)",
         "bicycling, <16.1 km/h, leisure, to work or for pleasure (Taylor Code 115)"},
        {"walking, 2.8 to 3.2 mph, level, moderate pace, firm surface",
         "walking, 4.5 to 5.1 km/h, level, moderate pace, firm surface"},
        // Each mph owns the numbers since the previous unit word.
        {"bicycling, 16-19 mph, racing/not drafting or > 19 mph drafting, very fast",
         "bicycling, 25.7-30.6 km/h, racing/not drafting or > 30.6 km/h drafting, very fast"},
        {"rollerblading, in-line skating, 14.4 km/h (9.0 mph), recreational pace",
         "rollerblading, in-line skating, 14.4 km/h (14.5 km/h), recreational pace"},
        {"rollerblading, in-line skating, 21.0 to 21.7 km/h (13.0 to 13.6 mph), fast pace",
         "rollerblading, in-line skating, 21.0 to 21.7 km/h (20.9 to 21.9 km/h), fast pace"},
        {"triumph ride at 5 mph", "triumph ride at 8 km/h"},
    };
    for (const auto& [in, out] : cases) {
        bool changed = false;
        EXPECT_EQ(MetricSpeedText(QString::fromUtf8(in), changed), QString::fromUtf8(out)) << in;
        EXPECT_TRUE(changed) << in;
    }
    // Left unchanged: a pace with no speed, mph with no number, a number with two points, and mph
    // inside a word; a weight is not this function's concern.
    const char* untouched[] = {"running, 15 min/mile", "bicycling, mph unknown",
                               "skating, 1.2.3 mph", "nymphs, 5 lbs", ""};
    for (const char* in : untouched) {
        // changed starts true so the test shows the function clearing it.
        bool changed = true;
        EXPECT_EQ(MetricSpeedText(QString::fromUtf8(in), changed), QString::fromUtf8(in)) << in;
        EXPECT_FALSE(changed) << in;
    }
}

TEST_F(FormattingTest, MetricWeightText) {
    // Every expected weight here equals pounds / 2.2 with one decimal: 25 pounds gives 11.4.
    // Plural unit words (pounds, lbs) become kgs and singular ones (pound, lb) kg. A dot after
    // lbs, a '+' after the number, ranges, and '/minute' are all kept.
    const std::pair<const char*, const char*> cases[] = {
        {"carrying 15 pound load (e.g. suitcase), level ground or downstairs",
         "carrying 6.8 kg load (e.g. suitcase), level ground or downstairs"},
        {"walking or walk downstairs or standing, carrying objects about 25 to 49 pounds",
         "walking or walk downstairs or standing, carrying objects about 11.4 to 22.3 kgs"},
        {"shoveling, 10 to 15 pounds/minute, vigorous effort",
         "shoveling, 4.5 to 6.8 kgs/minute, vigorous effort"},
        {"aerobic dance wearing 10-15 lb weights", "aerobic dance wearing 4.5-6.8 kg weights"},
        {"standing, moderate (lifting 50 lbs., assembling at fast rate)",
         "standing, moderate (lifting 22.7 kgs., assembling at fast rate)"},
        {"climbing hills with 42+ lb load", "climbing hills with 19.1+ kg load"},
        {"holding 50 pound", "holding 22.7 kg"},
        {"walking, 4.8 km/h, carrying objects less than 25 lbs",
         "walking, 4.8 km/h, carrying objects less than 11.4 kgs"},
        {"elbow plank with a 10 lb plate", "elbow plank with a 4.5 kg plate"},
    };
    for (const auto& [in, out] : cases) {
        bool changed = false;
        EXPECT_EQ(MetricWeightText(QString::fromUtf8(in), changed), QString::fromUtf8(out)) << in;
        EXPECT_TRUE(changed) << in;
    }
    // 'lb' inside 'bulb', a count with no unit, a unit with no number, and a number joined
    // straight to lb are all left alone.
    const char* untouched[] = {"standing, light effort tasks (change light bulb, etc.)",
                               "compound lifts, 3 sets", "pounds of effort", "10lb", ""};
    for (const char* in : untouched) {
        bool changed = true;
        EXPECT_EQ(MetricWeightText(QString::fromUtf8(in), changed), QString::fromUtf8(in)) << in;
        EXPECT_FALSE(changed) << in;
    }
}

TEST_F(FormattingTest, LocalizeUnitsTextFollowsTheMeasurementSystem) {
    const QString text =
        QStringLiteral("walking on job, 2.5 mph, slow speed and carrying light objects less "
                       "than 25 pounds");
    // In imperial mode the text comes back exactly as given.
    Configurator().SetMetricSystem(msUS_Imperial);
    EXPECT_EQ(LocalizeUnitsText(text), text);
    Configurator().SetMetricSystem(msMetric);
    EXPECT_EQ(LocalizeUnitsText(text),
              QStringLiteral("walking on job, 4 km/h, slow speed and carrying light objects "
                             "less than 11.4 kgs"));
    // With the comma the converted numbers use it. 2.5 mph above becomes 4.02 and prints as 4
    // without decimals.
    useComma(true);
    EXPECT_EQ(LocalizeUnitsText(QStringLiteral("walking, 3.0 mph, carrying 25 lbs")),
              QStringLiteral("walking, 4,8 km/h, carrying 11,4 kgs"));
}

// Every description of the shipped activities table: in metric mode no imperial unit is left.
TEST_F(FormattingTest, LocalizeUnitsTextOverTheActivitiesTable) {
    // HALVORA_SOURCE_DIR is a string literal joined to the path, so the table is read from the
    // source tree.
    QFile csv(QStringLiteral(HALVORA_SOURCE_DIR "/data/activities.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly | QIODevice::Text));
    // Word boundaries keep words such as 'nymphs' or 'bulb' from counting as imperial units.
    const QRegularExpression imperialUnit(
        QStringLiteral("\\bmph\\b|\\bpounds?\\b| lbs?\\b|min/mile"));
    int converted = 0, lines = 0;
    csv.readLine(); // header
    while (!csv.atEnd()) {
        // code,met,category,description (the description may be quoted)
        QString description = QString::fromUtf8(csv.readLine()).trimmed().section(u',', 3);
        if (description.startsWith(u'"'))
            description = description.mid(1, description.size() - 2).replace("\"\"", "\"");
        ++lines;
        Configurator().SetMetricSystem(msUS_Imperial);
        EXPECT_EQ(LocalizeUnitsText(description), description);
        Configurator().SetMetricSystem(msMetric);
        const QString metric = LocalizeUnitsText(description);
        EXPECT_FALSE(metric.contains(imperialUnit))
            << description.toStdString() << " -> " << metric.toStdString();
        converted += metric != description;
    }
    // Both counts are tied to the shipped table, so editing the table means updating them.
    EXPECT_EQ(lines, 820);
    EXPECT_EQ(converted, 100); // every description with a speed or a weight
}

} // namespace
