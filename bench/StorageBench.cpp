// Documents, scrambled files and record databases at the sizes the program meets.
#include "BenchSupport.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

// A document shaped like the food database: 9,600 foods (5 MB of text) with their nutrients and
// units.
std::unique_ptr<XMLNode> foodSizedDocument() {
    // The loops give 25 categories of 385 foods, 9,625 Food nodes in all. Each food has seven
    // attributes and three w children. n counts across categories, running from 0 to 9624.
    auto root = std::make_unique<XMLNode>(QStringLiteral("Foods"));
    int n = 0;
    for (int c = 0; c < 25; ++c) {
        XMLNode* cat = root->AddNode(QStringLiteral("Category"));
        cat->AddAttr(QStringLiteral("name"), QStringLiteral("Food group %1").arg(c));
        for (int i = 0; i < 385; ++i, ++n) {
            XMLNode* f = cat->AddNode(QStringLiteral("Food"));
            f->AddAttr(QStringLiteral("name"),
                       QStringLiteral("Food %1, cooked, boiled, drained, without salt").arg(n));
            // Each value uses a different modulus, so the values repeat on different cycles. For n
            // = 1000: E = 400, P = 10, F = 0, C ≈ 11.11, FI = 0.
            f->AddAttrF(QStringLiteral("E"), 100 + n % 700);
            f->AddAttrF(QStringLiteral("P"), (n % 300) / 10.0);
            f->AddAttrF(QStringLiteral("F"), (n % 500) / 7.0);
            f->AddAttrF(QStringLiteral("C"), (n % 900) / 9.0);
            f->AddAttrF(QStringLiteral("FI"), (n % 50) / 3.0);
            // Six colon-separated fields, the fifth prefixed with "0.". For n = 1000 this gives
            // "10:0:100:1000:0.30:40".
            f->AddAttr(QStringLiteral("O"), QStringLiteral("%1:%2:%3:%4:0.%5:%6")
                                                .arg(n % 30)
                                                .arg(n % 200)
                                                .arg(n % 900)
                                                .arg(n % 1500)
                                                .arg(n % 97)
                                                .arg(n % 120));
            // The first unit (u = 0) is "oz" and the other two share one description. All three
            // get the same gr, 28.35 + n % 200.
            for (int u = 0; u < 3; ++u) {
                XMLNode* w = f->AddNode(QStringLiteral("w"));
                w->AddAttrF(QStringLiteral("mod"), 1);
                w->AddAttr(QStringLiteral("desc"),
                           u ? QStringLiteral("cup, chopped or diced") : QStringLiteral("oz"));
                w->AddAttrF(QStringLiteral("gr"), 28.35 + n % 200);
            }
        }
    }
    return root;
}

const QString& foodFile() {
    // The static lambda builds and saves the document only on the first call in the process. Later
    // benchmarks get the path without rebuilding or rewriting the file.
    static const QString path = [] {
        const QString p = BenchFolder() + QStringLiteral("foods-bench.dat");
        SaveXMLFile(*foodSizedDocument(), p, GetDataPassword());
        return p;
    }();
    return path;
}

void BM_LoadFoodSizedDocument(benchmark::State& state) {
    const QString& path = foodFile();
    for (auto _ : state) {
        // Each iteration reads and decodes the whole file with the data password into a fresh
        // tree, which is freed when doc leaves scope at the end of the iteration.
        auto doc = LoadXMLFile(path, GetDataPassword());
        benchmark::DoNotOptimize(doc.get());
    }
    // Computed after the loop with one extra, untimed load. text_MB is the length of the
    // document's text form in millions of units, and file_MB is the size on disk in millions of
    // bytes.
    state.counters["text_MB"] =
        static_cast<double>(LoadXMLFile(path, GetDataPassword())->SaveToText().size()) / 1e6;
    state.counters["file_MB"] = static_cast<double>(QFile(path).size()) / 1e6;
}
BENCHMARK(BM_LoadFoodSizedDocument)->Unit(benchmark::kMillisecond);

void BM_SaveFoodSizedDocument(benchmark::State& state) {
    // The tree is built once, so each iteration times only serialising it and writing over the
    // same path.
    auto doc = foodSizedDocument();
    const QString path = BenchFolder() + QStringLiteral("foods-save.dat");
    for (auto _ : state)
        SaveXMLFile(*doc, path, GetDataPassword());
}
BENCHMARK(BM_SaveFoodSizedDocument)->Unit(benchmark::kMillisecond);

// 10,000 records of a typical size (a day's energy record or a food log).
const QString& databaseFile() {
    // Writes 10,000 FoodLog documents dated 40000 to 49999, each saved under 12 and its own date,
    // so no two share a key. The file is opened with the same second argument wherever it is used
    // here.
    static const QString path = [] {
        const QString p = BenchFolder() + QStringLiteral("db-bench.DAT");
        XMLDB db(p, 394857);
        for (int i = 0; i < 10000; ++i) {
            auto doc = std::make_unique<XMLNode>(QStringLiteral("FoodLog"));
            doc->AddAttrF(QStringLiteral("ForDate"), 40000 + i);
            for (int m = 0; m < 3; ++m) {
                XMLNode* meal = doc->AddNode(QStringLiteral("MealInfo"));
                meal->AddAttr(QStringLiteral("Name"), QStringLiteral("Meal %1").arg(m));
                meal->AddAttrF(QStringLiteral("TOD"), 0.3 + m * 0.2);
                XMLNode* food = meal->AddNode(QStringLiteral("WFood"));
                food->AddAttr(QStringLiteral("Name"),
                              QStringLiteral("Bread, whole wheat %1").arg(i));
                food->AddAttrF(QStringLiteral("E"), 250 + i % 10);
            }
            db.Save(std::move(doc), 12, 40000 + i, GetDataPassword());
        }
        db.Close();
        return p;
    }();
    return path;
}

// Only the open and Count are timed. No document is loaded.
void BM_IndexDatabase10k(benchmark::State& state) {
    const QString& path = databaseFile();
    for (auto _ : state) {
        XMLDB db(path, 394857);
        benchmark::DoNotOptimize(db.Count());
    }
}
BENCHMARK(BM_IndexDatabase10k)->Unit(benchmark::kMillisecond);

void BM_LoadAllDocuments10k(benchmark::State& state) {
    const QString& path = databaseFile();
    for (auto _ : state) {
        XMLDB db(path, 394857);
        // Each handle's hXMLDate is the date its document was saved under, so the loop loads every
        // stored document by 12 and that date.
        for (int i = 0; i < db.Count(); ++i)
            benchmark::DoNotOptimize(db.Load(12, db.Handle(i).hXMLDate, GetDataPassword()));
    }
}
BENCHMARK(BM_LoadAllDocuments10k)->Unit(benchmark::kMillisecond);

void BM_CommitOneChangeOf10k(benchmark::State& state) {
    const QString& original = databaseFile();
    // The benchmark works on a fresh copy, so its commits leave db-bench.DAT unchanged for the
    // other benchmarks. The old copy is removed first because QFile::copy will not overwrite an
    // existing file.
    const QString path = BenchFolder() + QStringLiteral("db-commit.DAT");
    QFile::remove(path);
    QFile::copy(original, path);
    XMLDB db(path, 394857);
    int day = 0;
    for (auto _ : state) {
        auto doc = std::make_unique<XMLNode>(QStringLiteral("FoodLog"));
        doc->AddAttrF(QStringLiteral("ForDate"), 40000 + day);
        // Each iteration replaces one existing day with an empty FoodLog and commits it. day wraps
        // after 9999, so after 10,000 iterations the already-emptied days are rewritten.
        db.Save(std::move(doc), 12, 40000 + day, GetDataPassword());
        db.Commit();
        db.FreeComitted();
        day = (day + 1) % 10000;
    }
    // The file size after every commit of the run.
    state.counters["file_MB"] = static_cast<double>(QFile(path).size()) / 1e6;
}
BENCHMARK(BM_CommitOneChangeOf10k)->Unit(benchmark::kMillisecond);

} // namespace
