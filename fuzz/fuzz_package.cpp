// Fuzzes packages: the input's pieces (separated by a line "====") become the records of a valid
// package file: the first piece is the header when it reads as a document, every other piece an
// item, stored as a document when it reads as one and as raw record bytes otherwise. The package
// is opened, listed and imported into the dictionaries of a scratch data folder.
#include "activities/Activities.h"
#include "base/DataFolder.h"
#include "exchange/Package.h"
#include "exchange/PackageImport.h"
#include "exchange/PackageItems.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/Menus.h"
#include "nutrition/Recipes.h"
#include "nutrition/UserFoods.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"
#include "training/ExerciseDictionary.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstdint>
#include <unistd.h>

namespace {
// Gives each fuzzing process its own scratch folder, told apart by the process id, so parallel
// runs never share package or dictionary files.
QString root() {
    static const QString r = QStringLiteral("/tmp/halvora-fuzz-package-%1/").arg(::getpid());
    return r;
}

// Writes, once per process, a minimal food database so that LoadFoodFile has a file to read. It
// holds one category "Fruits" with one food "Apple" whose E, P, F and C attributes are all 1 and
// whose O attribute holds six zero fields. The file is saved with the data password, as the
// program's own files are.
void putFoodDatabase() {
    XMLNode db(QStringLiteral("FoodDatabase"));
    XMLNode* c = db.AddNode(QStringLiteral("c"));
    c->AddAttr(QStringLiteral("name"), QStringLiteral("Fruits"));
    XMLNode* f = c->AddNode(QStringLiteral("f"));
    f->AddAttr(QStringLiteral("name"), QStringLiteral("Apple"));
    for (const char* k : {"E", "P", "F", "C"})
        f->AddAttr(QString::fromLatin1(k), QStringLiteral("1"));
    f->AddAttr(QStringLiteral("O"), QStringLiteral("0:0:0:0:0:0"));
    SaveXMLFile(db, root() + QStringLiteral("foods.dat"), GetDataPassword());
}

// Turns a refused document into null so that the caller can fall back to storing the bytes as a
// raw record. Only EHalvoraError is caught.
std::unique_ptr<XMLNode> parse(const QByteArray& bytes) {
    try {
        return XMLNode::CreateFromBytes(bytes);
    } catch (const EHalvoraError&) {
        return nullptr;
    }
}

// Builds a raw record of a 16-byte head followed by the image. The head holds the id as
// little-endian int32 at offset 0, a date of 0.0 in host byte order at offsets 4 to 11, and the
// image length as little-endian int32 at offsets 12 to 15. For example, id 10 with a 5-byte image
// gives 21 bytes with 5 stored at offset 12.
QByteArray rawRecord(qint32 id, const QByteArray& image) {
    QByteArray r(16, '\0');
    qToLittleEndian<qint32>(id, r.data());
    const double date = 0;
    memcpy(r.data() + 4, &date, 8);
    qToLittleEndian<qint32>(static_cast<qint32>(image.size()), r.data() + 12);
    return r + image;
}

// Loads the dictionaries that the handlers and the import look items up in and add them to. The
// recipe and menu files are each opened, loaded and closed before the next one, and the "Recipes"
// category is added before the recipes are read.
void loadDictionaries() {
    LoadFoodFile();
    LoadUserFoods();
    AddCategory(QStringLiteral("Recipes"));
    OpenRecipeFile();
    LoadRecipes();
    CloseRecipeFile();
    OpenMenusFile();
    LoadSavedMenus();
    CloseMenusFile();
    LoadActivities();
    LoadExerciseDictionary();
}

// Releases what loadDictionaries loaded so that the next run reloads from the files.
void freeDictionaries() {
    FreeActivities();
    FreeExerciseDictionary();
    FreeSavedMenus();
    FreeFoodDatabase();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The folder, the data folder setting and the food database are set up only on the first call
    // of the process.
    static bool ready = [] {
        QDir().mkpath(root());
        SetDataFolder(root());
        putFoodDatabase();
        return true;
    }();
    (void)ready;
    // Deletes the files an import may have written and the previous package, so that no run sees
    // another run's items.
    for (const char* f : {"UA.DAT", "RBOX.DAT", "FM.DAT", "SAA.DAT", "GDDB.DAT", "p.HVP"})
        QFile::remove(root() + QString::fromLatin1(f));

    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> pieces = input.split('\n');
    // Pieces are runs of lines between "====" lines.
    QList<QByteArray> records;
    QByteArray current;
    for (const QByteArray& line : pieces) {
        // A line of exactly "====" closes a piece. Other lines are joined back with '\n'. For
        // example, "a\nb\n====\nc" gives the pieces "a\nb" and "c", and input without a separator
        // gives a single piece.
        if (line == "====") {
            records << current;
            current.clear();
        } else {
            if (!current.isEmpty())
                current += '\n';
            current += line;
        }
    }
    // The last piece is always added, even when empty, so records holds at least one entry and
    // records.value(0) always has something to read.
    records << current;

    const QString file = root() + QStringLiteral("p.HVP");
    {
        XMLDB db(file, TPackage::kSignature);
        std::unique_ptr<XMLNode> header = parse(records.value(0));
        // When the first piece is not a document, a header with REQ set to 1 is stored instead, so
        // the package still has a header.
        if (!header) {
            header = std::make_unique<XMLNode>(QStringLiteral("IEHVP"));
            header->AddAttrI(QStringLiteral("REQ"), 1);
        }
        db.Save(std::move(header), TPackage::kHeaderRecord, 1, GetDataPassword());
        for (int i = 1; i < records.size(); ++i) {
            // Piece i gets id 9 + i, so the items are numbered from 10 up, one id per piece.
            const qint32 id = 9 + i;
            if (auto doc = parse(records[i]))
                db.Save(std::move(doc), id, 0, GetDataPassword());
            else if (!records[i].isEmpty()) // a record always has an image
                db.AppendRawRecord(rawRecord(id, records[i]));
        }
        // The database is closed before TPackage opens the same file.
        db.Close();
    }

    loadDictionaries();
    {
        auto handlers = MakeItemHandlers();
        std::vector<TIEBase*> kinds;
        for (auto& h : handlers)
            kinds.push_back(h.get());
        TPackage p(file);
        // The package is tried without a password first, and only a pkPassword answer leads to a
        // second try with "pw".
        TPackageStatus status = p.Open(QString());
        if (status == pkPassword)
            status = p.Open(QStringLiteral("pw"));
        if (status == pkOpened) {
            std::vector<int> all;
            for (int i = 0; i < static_cast<int>(p.Items().size()); ++i) {
                all.push_back(i);
                // Every handler that claims an item's document is asked for the item's name and
                // whether it already exists.
                for (auto& h : handlers)
                    if (h->IsXMLThisType(*p.Items()[i]->XML)) {
                        (void)h->GetItemNameFromXML(*p.Items()[i]->XML);
                        (void)h->ItemExists(*p.Items()[i]->XML);
                    }
            }
            try {
                // All items are imported, and every question is answered YesToAll so that no
                // prompt blocks the run.
                ImportPackageItems(p, all, kinds, [](const QString&) { return TAnswer::YesToAll; });
            } catch (const EHalvoraError&) {
                // A storage error of the scratch folder ends the run; nothing to check.
            }
        }
        p.Close();
    }
    freeDictionaries();
    return 0;
}
