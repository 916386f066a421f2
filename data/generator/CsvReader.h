// Reads an RFC 4180 table (UTF-8): a header row naming the columns, then records of the same
// width. Quoted fields may hold commas, line breaks and doubled quotes.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class CsvTable {
public:
    // Raises DataGenError naming the file and line of the first fault.
    static CsvTable Read(const QString& path);
    static CsvTable Parse(const QString& text, const QString& where);

    // The index of a named column (DataGenError when the table has none).
    int column(const QString& name) const;
    int rowCount() const { return static_cast<int>(fRows.size()); }
    const QStringList& row(int index) const { return fRows[index]; }
    // "file:line" of a record, for messages about its values.
    QString where(int index) const;

private:
    QString fWhere;
    QStringList fHeader;
    std::vector<QStringList> fRows;
    std::vector<int> fLines;
};
