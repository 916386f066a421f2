// rs.dat, the string store: the version text and the texts of the password change. Entry n is
// record n with date value n, enciphered with the decimal text of n.
#include "DataGen.h"

namespace {

constexpr qint32 kStringsSignature = 654;

struct Entry {
    int id;
    const char* text;
};
constexpr Entry kTexts[] = {
    {17, "Current password:"},
    {18, "New password:"},
    {19, "Confirm new password:"},
    {20, "The current password is not correct. Please, type your current password again."},
    {21, "The new password and its confirmation are not the same. Please, type the new password "
         "again in both fields."},
};

GenRecord entry(int id, const QString& text) {
    return {id, static_cast<double>(id), QByteArray::number(id),
            std::make_unique<XMLNode>(QStringLiteral("String"), text)};
}

} // namespace

void WriteStringStore(const GenContext& ctx) {
    if (ctx.version.trimmed().isEmpty())
        throw DataGenError(QStringLiteral("rs.dat needs the version text (--version)"));
    std::vector<GenRecord> records;
    records.push_back(entry(10, ctx.version.trimmed()));
    for (const Entry& e : kTexts)
        records.push_back(entry(e.id, QString::fromUtf8(e.text)));
    WriteRecordFile(ctx, QStringLiteral("rs.dat"), kStringsSignature, records);
}
