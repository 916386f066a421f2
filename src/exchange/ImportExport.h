// What the import/export screen decides without widgets: the two row lists and their filters,
// the package it has open, the commands behind its buttons, their enabling and every message.
#pragma once

#include "exchange/Package.h"
#include "exchange/PackageItems.h"

#include <QString>
#include <memory>
#include <vector>

class TImportExport {
public:
    // Kinds in tab order: food, recipe, menu, exercise, activity, workout.
    static constexpr int kKinds = 6;
    // Longer runs than this show a progress window.
    static constexpr int kProgressOver = 50;

    struct TRow {
        QString name;
        QString type;
        // Left: the item's index in its dictionary; right: its position in the package.
        int index = -1;
        int kind = -1;
    };

    TImportExport();
    // Closes the package (see ClosePackage).
    ~TImportExport();
    TImportExport(const TImportExport&) = delete;
    TImportExport& operator=(const TImportExport&) = delete;

    // The handler of a kind; none for a kind this build cannot exchange.
    TIEBase* Handler(int kind) const;

    int LeftTab() const { return fLeftTab; }
    void SetLeftTab(int kind);
    void SetLeftFilter(const QString& filter);
    const std::vector<TRow>& LeftRows() const { return fLeft; }
    void RefreshLeft();

    // 0 is "All Items", 1 to 6 the kinds in order.
    int RightTab() const { return fRightTab; }
    void SetRightTab(int tab);
    void SetRightFilter(const QString& filter);
    const std::vector<TRow>& RightRows() const { return fRight; }
    void RefreshRight();

    bool HasPackage() const { return fPackage != nullptr; }
    QString PackageFile() const { return fPackage ? fPackage->FileName() : QString(); }
    const TPackage* Package() const { return fPackage.get(); }

    // "New/Open Import Export File": asks for the file, then OpenPackageFile.
    void NewOpen();
    // Closes the open package, opens or creates this file (asking for its password as needed).
    void OpenPackageFile(const QString& file);
    // "Export SELECTED Items -->" with the selected left rows (positions in LeftRows).
    void ExportSelected(const std::vector<int>& leftRows);
    // "<-- Import ALL items": every right row as shown.
    void ImportAll();
    // "<-- Import SELECTED items" (positions in RightRows).
    void ImportSelected(const std::vector<int>& rightRows);
    // "Delete items from file" (positions in RightRows), after the question; true when the
    // items were deleted.
    bool DeleteSelected(const std::vector<int>& rightRows);
    // "Set File Password...".
    void SetFilePassword();
    // Commits and releases the package; a failure is shown as a warning.
    void ClosePackage();

    static bool ExportEnabled(int selectedLeft) { return selectedLeft > 0; }
    bool SetPasswordEnabled() const { return HasPackage(); }
    bool ImportAllEnabled() const { return !fRight.empty(); }
    static bool ImportSelectedEnabled(int selectedRight) { return selectedRight > 0; }
    static bool DeleteEnabled(int selectedRight) { return selectedRight > 0; }

    // The filter rule of both lists: a blank filter passes everything; otherwise every word of
    // it must occur in the name, letter case ignored.
    static bool PassesFilter(const QString& name, const QString& filter);

private:
    std::vector<std::unique_ptr<TIEBase>> fHandlers;
    std::unique_ptr<TPackage> fPackage;
    int fLeftTab = 0;
    QString fLeftFilter;
    std::vector<TRow> fLeft;
    int fRightTab = 0;
    QString fRightFilter;
    std::vector<TRow> fRight;

    void importRows(const std::vector<int>& rightRows);
};
