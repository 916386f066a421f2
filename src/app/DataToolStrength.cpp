// halvora-data strength: the strength calculators' texts, tab-separated, for a set to failure,
// a muscle gain over the three lifts, and Prilepin's table.
#include "app/DataTool.h"

#include "base/Configurator.h"
#include "base/Formatting.h"
#include "training/StrengthCalc.h"

namespace {

// The live settings for one command, with "." as the decimal character; what was there before
// comes back afterwards.
class ToolNumberSettings {
public:
    // fOwn is true only when no configurator was running, and only then is it started here.
    ToolNumberSettings() : fOwn(!ConfiguratorIfStarted()) {
        if (fOwn)
            StartConfigurator();
        // The current decimal character is saved before '.' is forced, so it can be put back.
        fFloating = Configurator().FloatingChar();
        Configurator().SetFloatingChar(QLatin1Char('.'));
    }
    // A configurator started elsewhere gets its decimal character back. One started here is
    // stopped without restoring, since it goes away entirely.
    ~ToolNumberSettings() {
        if (fOwn)
            StopConfigurator();
        else
            Configurator().SetFloatingChar(fFloating);
    }
    ToolNumberSettings(const ToolNumberSettings&) = delete;
    ToolNumberSettings& operator=(const ToolNumberSettings&) = delete;

private:
    bool fOwn;
    QChar fFloating;
};

// Fields are joined with tabs, ended with a newline and encoded as UTF-8. Fields are not quoted,
// so a tab inside a field would split it.
QByteArray tabRow(const QStringList& fields) {
    return (fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8();
}

TWeightType unitOption(const ToolArgs& a) {
    // The default unit is kg, and only the exact texts "kg" and "lbs" are accepted.
    const QString unit = a.value(QStringLiteral("unit"), QStringLiteral("kg"));
    if (unit == QLatin1String("kg"))
        return tdtKG;
    if (unit == QLatin1String("lbs"))
        return tdtLBS;
    throw ToolUsageError{QStringLiteral("--unit takes kg or lbs")};
}

QString weightText(double kg, TWeightType unit) {
    // For lbs, kilograms are multiplied by 2.2 before formatting to 2 decimals, so 100 kg becomes
    // 220 in pound units.
    return FormatNumber(unit == tdtLBS ? kg * 2.2 : kg, 2) +
           (unit == tdtLBS ? QStringLiteral(" lbs") : QStringLiteral(" kg"));
}

int repMax(const ToolArgs& a, TWeightType unit, DataToolIO& io) {
    if (a.positional.size() != 3)
        throw ToolUsageError{};
    bool ok = false;
    // A REPS text that is not an integer becomes 0, so CalculateRepMax rejects it and gives its
    // own message.
    int reps = a.positional[2].toInt(&ok);
    if (!ok)
        reps = 0; // the screen's list offers 1 to 20 only
    const TRepMaxOutcome o = CalculateRepMax(a.positional[1], reps, unit);
    // A non-empty Message means the input was refused, and it is shown as a usage error.
    if (!o.Message.isEmpty())
        throw ToolUsageError{o.Message};
    QByteArray out = tabRow(
        {QStringLiteral("Weight"), QStringLiteral("Reps to failure"), QStringLiteral("%1RM")});
    for (const TProfileRow& row : o.Rows)
        out += tabRow({row.Weight, row.Reps, row.Percent});
    io.out.write(out);
    return 0;
}

// W:R as weight and repetitions texts.
std::pair<QString, QString> liftOption(const ToolArgs& a, const QString& name) {
    if (!a.has(name))
        throw ToolUsageError{QStringLiteral("--%1 W:R is required").arg(name)};
    const QString v = a.value(name);
    // Splits at the last colon, so "100:5" gives "100" and "5". Neither side is checked here;
    // CalculateStrengthGoals validates both.
    const qsizetype colon = v.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        throw ToolUsageError{QStringLiteral("--%1 takes WEIGHT:REPS").arg(name)};
    return {v.left(colon), v.mid(colon + 1)};
}

int goals(const ToolArgs& a, TWeightType unit, DataToolIO& io) {
    if (a.positional.size() != 2)
        throw ToolUsageError{};
    TGoalsInput in;
    in.Gain = a.positional[1];
    // The three names are assigned in order to input slots 0, 1 and 2, and the output rows use
    // LiftName(TLift(i)) for the same indexes.
    const QString names[kLiftCount] = {QStringLiteral("squat"), QStringLiteral("bench"),
                                       QStringLiteral("deadlift")};
    for (int i = 0; i < kLiftCount; ++i)
        std::tie(in.Weight[size_t(i)], in.Reps[size_t(i)]) = liftOption(a, names[i]);
    const TGoalsOutcome o = CalculateStrengthGoals(in, unit);
    // Only the first element of Problem, its message, is shown.
    if (o.Problem)
        throw ToolUsageError{o.Problem->first};
    QByteArray out =
        tabRow({QStringLiteral("Lift"), QStringLiteral("Goal weight"), QStringLiteral("reps")});
    for (int i = 0; i < kLiftCount; ++i)
        out += tabRow({LiftName(TLift(i)), weightText(o.GoalKg[size_t(i)], unit),
                       QString::number(o.Reps[size_t(i)])});
    io.out.write(out);
    return 0;
}

int prilepin(const ToolArgs& a, DataToolIO& io) {
    if (a.positional.size() != 1)
        throw ToolUsageError{};
    QByteArray out = tabRow(PrilepinHeader());
    for (const QStringList& row : PrilepinRows())
        out += tabRow(row);
    io.out.write(out);
    return 0;
}

int strength(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("unit"), QStringLiteral("squat"), QStringLiteral("bench"),
                        QStringLiteral("deadlift")}) ||
        a.positional.isEmpty())
        throw ToolUsageError{};
    // --unit is checked before the subcommand, so a bad unit is rejected even for prilepin, which
    // ignores it.
    const TWeightType unit = unitOption(a);
    const QString what = a.positional.first();
    const bool isGoals = what == QLatin1String("goals");
    // The lift options belong only to goals and are refused with rm and prilepin.
    if (!isGoals && (a.has(QStringLiteral("squat")) || a.has(QStringLiteral("bench")) ||
                     a.has(QStringLiteral("deadlift"))))
        throw ToolUsageError{QStringLiteral("--squat, --bench and --deadlift go with goals")};
    // Settings are held for the whole dispatch, so every calculator formats with '.' decimals.
    const ToolNumberSettings settings;
    if (what == QLatin1String("rm"))
        return repMax(a, unit, io);
    if (isGoals)
        return goals(a, unit, io);
    if (what == QLatin1String("prilepin"))
        return prilepin(a, io);
    // Reached when the first positional is none of rm, goals or prilepin.
    throw ToolUsageError{};
}

} // namespace

// Registers the strength command with its usage line and handler.
void AddStrengthCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back(
        {QStringLiteral("strength"),
         QStringLiteral("strength rm WEIGHT REPS | goals GAIN --squat W:R --bench W:R "
                        "--deadlift W:R | prilepin [--unit kg|lbs]"),
         strength});
}
