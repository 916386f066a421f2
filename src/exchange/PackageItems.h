// The kinds of items a package carries, one handler each: it lists the local items of its kind,
// writes them as documents, recognises its documents in a package and adds them to the local
// dictionary.
#pragma once

#include "storage/XMLData.h"

#include <QSet>
#include <QString>
#include <memory>
#include <vector>

class TIEBase {
public:
    virtual ~TIEBase() = default;

    // The document's root element is this kind's.
    virtual bool IsXMLThisType(const XMLNode& xml) const { return xml.Name == RootName(); }
    virtual int GetItemCount() const = 0;
    virtual QString GetItemName(int index) const = 0;
    virtual QString GetItemNameFromXML(const XMLNode& xml) const = 0;
    virtual QString GetItemType() const = 0;
    // A new document of the local item (export).
    virtual std::unique_ptr<XMLNode> GetItemXML(int index) const = 0;
    // Opens the dictionary's file for a run of PutItem.
    virtual void StartImport() = 0;
    // A local item has the document's name (both trimmed, letter case ignored).
    virtual bool ItemExists(const XMLNode& xml) const;
    // Adds the document's item to the local dictionary as a new entry.
    virtual void PutItem(const XMLNode& xml) = 0;
    // Commits and closes the dictionary's file (re-sorting a sorted dictionary first). When the
    // commit fails, the items of this run are taken out of memory again and the error is raised.
    void EndImport();

    // The root element name of this kind's documents.
    virtual QString RootName() const = 0;
    // Why the document cannot be imported ("" when it can): it does not read as this kind, its
    // name is empty, or it holds a number that is not finite.
    virtual QString CheckItem(const XMLNode& xml) const;
    // Ends a run without writing anything: the file is released and this run's items are taken
    // out of memory again.
    void AbandonImport();

protected:
    // Parses the document as this kind (EInvalidXMLFile and the like when it does not read).
    virtual void readItem(const XMLNode& xml) const = 0;
    // The end of a run, per dictionary: its file committed and released (a sorted dictionary
    // sorted first) or released unwritten; this run's items taken out of memory again, or
    // forgotten once they are stored.
    virtual void closeFile() = 0;
    virtual void discardFile() = 0;
    virtual void takeOut() = 0;
    virtual void forgetRun() = 0;
    // The names of the local items, trimmed and case-folded (built by StartImport, kept up to
    // date by PutItem); empty outside a run.
    QSet<QString> fNames;
    bool fImporting = false;
    void collectNames();
    void noteName(const QString& name) { fNames.insert(NameKey(name)); }

public:
    static QString NameKey(const QString& name) { return name.trimmed().toCaseFolded(); }
};

// Food, recipe, menu, exercise, activity and workout-template handlers, in the screen's order.
std::vector<std::unique_ptr<TIEBase>> MakeItemHandlers();

// Whether the text of an attribute spells a number that is not finite (an infinity, a NaN or a
// value beyond the double range), as a damaged or hostile document may hold.
bool IsNonFiniteNumberText(const QString& text);
// The first attribute of the document (or of its descendants) that holds a non-finite number,
// "element.attribute", or "" when there is none. Attributes that hold free text are not looked at.
QString FindNonFiniteNumber(const XMLNode& xml);
