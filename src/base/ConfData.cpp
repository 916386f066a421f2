/*
 * Keeps a stored copy of the localisation settings in step with the live TConfigurator. The file
 * constructor reads CI.DAT and pushes its values into the live object; the default constructor
 * copies the live values. Both then subscribe to every live change through OnConfigChange, so
 * SaveToXML writes what is live. ApplyLocalizationChoice sets the live values and, given a path,
 * builds a temporary copy only to save it.
 */
#include "base/ConfData.h"
#include "storage/Errors.h"
#include "storage/XMLUtil.h"

namespace {
const QString kRoot = QStringLiteral("ConfigInfo");
const QString kMetric = QStringLiteral("MetricSystem");
const QString kTime = QStringLiteral("TimeFormat");
const QString kFloat = QStringLiteral("FloatChar");
const QString kFirstDay = QStringLiteral("FirstDayOfWeek");
const QString kEnergy = QStringLiteral("EnergySystem");

// A value outside the enumeration reads as its first value, as unreadable number text does, so a
// damaged setting never reaches a switch as an impossible enumerator.
template <typename Enum> Enum enumAttr(const XMLNode& node, const QString& key, int last) {
    (void)node.GetAttrSL(key); // required
    // GetAttrSL is called for its check that the attribute exists; the number itself is then read
    // separately.
    const qint32 v = node.GetAttrI(key);
    // For the time format, last is hr24 (1), so a stored 5 or -1 reads as hr12 (0).
    return static_cast<Enum>(v >= 0 && v <= last ? v : 0);
}
} // namespace

TConfigData::TConfigData(const QString& filePath) {
    const std::unique_ptr<XMLNode> doc = LoadXMLFile(filePath, GetDataPassword());
    if (!doc || doc->Name != kRoot)
        throw EInvalidXMLFile();
    MetricSystem = enumAttr<TMetricSystem>(*doc, kMetric, msMetric);
    TimeFormat = enumAttr<TTimeFormat>(*doc, kTime, hr24);
    // Only the comma is taken as such; any other character means the point, because the number
    // routines cannot work with a digit, a sign or a letter as the decimal character.
    const QString floatChar = doc->GetAttrSL(kFloat);
    FloatChar = floatChar.startsWith(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char('.');
    FirstDOW = enumAttr<TWeekDays>(*doc, kFirstDay, Sunday);
    // The energy attribute is optional: a file without it reads as calories, and one with it is
    // range-checked like the others.
    EnergySystem = doc->GetAttr(kEnergy) ? enumAttr<TEnergySystem>(*doc, kEnergy, eKJ) : eCalories;
    // Startup pushes the values just read into the live object, and only then subscribes, so these
    // setters never call this object's own handler.
    Startup();
}

TConfigData::TConfigData() {
    // Copying the live values first makes every setter in Startup find its value unchanged, so no
    // subscriber is notified.
    OnConfigChange();
    Startup();
}

TConfigData::~TConfigData() {
    // ConfiguratorIfStarted is used because Configurator() would raise EInternalError if this
    // object outlives StopConfigurator.
    if (TConfigurator* live = ConfiguratorIfStarted())
        live->UnsubscribeAll(this);
}

void TConfigData::Startup() {
    TConfigurator& live = Configurator();
    live.SetMetricSystem(MetricSystem);
    live.SetTimeFormat(TimeFormat);
    live.SetFloatingChar(FloatChar);
    live.SetFirstDOW(FirstDOW);
    live.SetEnergySystem(EnergySystem);
    // The handler captures this; the destructor removes it, and the QPointer owner in the entry
    // also stops calls after destruction.
    live.SubscribeAll(this, [this] { OnConfigChange(); });
}

void TConfigData::OnConfigChange() {
    const TConfigurator& live = Configurator();
    MetricSystem = live.MetricSystem();
    TimeFormat = live.TimeFormat();
    FloatChar = live.FloatingChar();
    FirstDOW = live.FirstDOW();
    EnergySystem = live.EnergySystem();
}

void TConfigData::SaveToXML(const QString& filePath) const {
    XMLNode root(kRoot);
    root.AddAttrI(kMetric, MetricSystem);
    root.AddAttrI(kTime, TimeFormat);
    // The decimal character is stored as one-character text; reading takes a leading comma as the
    // comma and anything else as the point.
    root.AddAttr(kFloat, QString(FloatChar));
    root.AddAttrI(kFirstDay, FirstDOW);
    root.AddAttrI(kEnergy, EnergySystem);
    SaveXMLFile(root, filePath, GetDataPassword());
}

TLocalizationChoice CurrentLocalizationChoice() {
    const TConfigurator& live = Configurator();
    TLocalizationChoice c;
    c.FloatChar = live.FloatingChar();
    c.MetricSystem = live.MetricSystem();
    c.TimeFormat = live.TimeFormat();
    c.EnergySystem = live.EnergySystem();
    c.FirstDOW = live.FirstDOW();
    return c;
}

void ApplyLocalizationChoice(const TLocalizationChoice& choice, const QString& configFilePath) {
    TConfigurator& live = Configurator();
    live.SetFloatingChar(choice.FloatChar);
    live.SetMetricSystem(choice.MetricSystem);
    live.SetTimeFormat(choice.TimeFormat);
    live.SetEnergySystem(choice.EnergySystem);
    live.SetFirstDOW(choice.FirstDOW);
    // The temporary copies the values just set, writes them, and unsubscribes in its destructor at
    // the end of the statement.
    if (!configFilePath.isEmpty())
        TConfigData().SaveToXML(configFilePath);
}
