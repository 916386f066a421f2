#include "nutrition/FoodSearch.h"

#include "base/DialogService.h"
#include "base/Formatting.h"
#include "nutrition/FrequentFoods.h"
#include "nutrition/UserFoods.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <optional>
#include <string_view>

namespace {

constexpr int kMaxWords = 50;

// ---------------------------------------------------------------------------------------------
// What the scan and the indexed search share

// Whether a food of category c is searched: every food for category -1, else the foods of that
// category and the user foods filed under it.
bool searched(const TFoodItem& food, int c, int category, int userIndex) {
    if (category == -1)
        return true;
    if (c == userIndex) {
        const auto* uf = dynamic_cast<const TUserFood*>(&food);
        return uf && uf->CategoryID == category;
    }
    return c == category;
}

// A matching food in tree order, with its rank.
struct Hit {
    const TFoodItem* food;
    int rank;
};

// The checks at the end of both searches: too many hits clear the list, none are told about.
// True when there are hits to return.
bool hitsToReturn(size_t count, bool showMessages) {
    if (count >= static_cast<size_t>(kMaxSearchHits)) {
        if (showMessages)
            Dialogs().Warning(
                QStringLiteral("Too many search results. Please be more specific in your search."));
        return false;
    }
    if (count == 0) {
        if (showMessages)
            Dialogs().Warning(QStringLiteral("Your search found no foods"));
        return false;
    }
    return true;
}

// Copying a food's name into a hit counts a reference in the name's shared text, a cache miss
// per hit when nothing fetched that memory before; so the foods and their names are fetched a few
// hits ahead, when the results are filled and when they are emptied.
constexpr size_t kFetchAhead = 8;

void fetchName(const QString& name) {
    __builtin_prefetch(const_cast<QString&>(name).data_ptr().d_ptr(), 1);
}

void clearResults(TSearchResults& results) {
    for (size_t n = results.size(); n > 0; --n) {
        if (n > kFetchAhead)
            fetchName(results[n - 1 - kFetchAhead].Name);
        results.pop_back();
    }
}

// The results, in the order given.
void fillResults(TSearchResults& results, const std::vector<Hit>& hits) {
    results.reserve(hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        if (i + 2 * kFetchAhead < hits.size())
            __builtin_prefetch(hits[i + 2 * kFetchAhead].food);
        if (i + kFetchAhead < hits.size())
            fetchName(hits[i + kFetchAhead].food->Name);
        results.emplace_back(hits[i].food);
        results.back().SearchIndex = hits[i].rank;
    }
}

// The smallest word-start position of the words in the name, or nothing when a word is missing.
std::optional<int> matchRank(const QStringList& words, QStringView upperName) {
    int rank = 0;
    for (const QString& w : words) {
        const int p = WordStartPos(w, upperName);
        if (p == 0)
            return std::nullopt;
        rank = rank == 0 ? p : std::min(rank, p);
    }
    return rank;
}

bool sameText(const QString& a, const QString& b) {
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

std::u16string_view units(QStringView s) {
    return {s.utf16(), static_cast<size_t>(s.size())};
}

// ---------------------------------------------------------------------------------------------
// The index

// The first eight code units of a text, packed for comparing in two numbers; fill stands for the
// units past its end.
constexpr qsizetype kHeadUnits = 8;
using Head = std::array<quint64, 2>;

Head headOf(std::u16string_view text, char16_t fill) {
    Head h{0, 0};
    for (qsizetype i = 0; i < kHeadUnits; ++i) {
        const size_t k = static_cast<size_t>(i);
        h[k / 4] = h[k / 4] << 16 | (k < text.size() ? text[k] : fill);
    }
    return h;
}

// A position in a name where a query word may match: the name's start, or a position after a
// character that is not a letter. Its text runs from there to the end of the name.
struct WordStart {
    Head head;    // the text's first eight code units, 0 past its end
    quint32 at;   // in the segment's text
    quint32 end;  // the end of the name in the segment's text
    quint32 food; // in the segment
    quint32 pos;  // 1-based, in the upper-cased name
};

constexpr quint32 kNoFood = std::numeric_limits<quint32>::max();

// The starts whose first eight code units are those of a word. When the word is longer (or holds
// a code unit 0, which the padding of shorter texts also shows), each start still has to be
// checked against the whole word.
struct StartRange {
    const WordStart* first = nullptr;
    const WordStart* last = nullptr;
    bool check = false;
    size_t size() const { return static_cast<size_t>(last - first); }
};

// The foods of a run of categories with every word start of their upper-cased names, sorted by
// the first eight code units that follow it, so that the starts that begin with a word lie side
// by side.
class NameSegment {
public:
    // Indexes the foods of categories [first, last); false when the names are too long to be
    // counted in 32 bits (the search then scans).
    bool build(const TFoodTree& tree, int first, int last);
    // Whether the categories are still the lists, of the same lengths, that were indexed; with
    // checkFoods also whether they hold the same foods under the same names.
    bool current(const TFoodTree& tree, int first, int last, bool checkFoods) const;
    StartRange range(std::u16string_view word) const;
    // Whether the start's text begins with word.
    bool startsWith(const WordStart& s, std::u16string_view word) const {
        return units(QStringView(fText).mid(s.at, s.end - s.at)).starts_with(word);
    }
    // The first food with this upper-cased name (the others follow through nextNamed), or
    // kNoFood.
    quint32 firstNamed(const QString& upper) const { return fFirstNamed.value(upper, kNoFood); }

    quint32 size() const { return static_cast<quint32>(fFoods.size()); }
    const TFoodItem* food(quint32 i) const { return fFoods[i]; }
    int category(quint32 i) const { return fCategory[i]; }
    quint32 nextNamed(quint32 i) const { return fNextNamed[i]; }

private:
    std::vector<const TFoodList*> fLists;
    std::vector<size_t> fListSizes;
    std::vector<const TFoodItem*> fFoods;
    std::vector<QString> fNames; // as indexed, to notice a renamed food
    std::vector<int> fCategory;
    std::vector<quint32> fNextNamed;
    QHash<QString, quint32> fFirstNamed;
    QString fText; // the upper-cased names one after another
    std::vector<WordStart> fStarts;
};

bool NameSegment::build(const TFoodTree& tree, int first, int last) {
    *this = NameSegment();
    constexpr qsizetype kLimit = std::numeric_limits<quint32>::max() - 1;
    for (int c = first; c < last; ++c) {
        const TFoodList& list = *tree.Categories[c];
        fLists.push_back(&list);
        fListSizes.push_back(list.FList.size());
        for (const auto& f : list.FList) {
            const QString& upper = f->UpperName();
            if (fText.size() + upper.size() > kLimit || fFoods.size() >= kNoFood)
                return false;
            const auto i = static_cast<quint32>(fFoods.size());
            fFoods.push_back(f.get());
            fNames.push_back(f->Name);
            fCategory.push_back(c);
            auto named = fFirstNamed.find(upper);
            if (named == fFirstNamed.end()) {
                fNextNamed.push_back(kNoFood);
                fFirstNamed.insert(upper, i);
            } else {
                fNextNamed.push_back(named.value());
                named.value() = i;
            }
            const auto at = static_cast<quint32>(fText.size());
            const auto end = static_cast<quint32>(at + upper.size());
            fText += upper;
            const std::u16string_view name = units(upper);
            for (size_t p = 0; p < name.size(); ++p) {
                if (p > 0 && upper[static_cast<qsizetype>(p) - 1].isLetter())
                    continue;
                fStarts.push_back({headOf(name.substr(p), 0), at + static_cast<quint32>(p), end, i,
                                   static_cast<quint32>(p + 1)});
            }
        }
    }
    std::sort(fStarts.begin(), fStarts.end(),
              [](const WordStart& a, const WordStart& b) { return a.head < b.head; });
    return true;
}

bool NameSegment::current(const TFoodTree& tree, int first, int last, bool checkFoods) const {
    if (last - first != static_cast<int>(fLists.size()))
        return false;
    size_t i = 0;
    for (int c = first; c < last; ++c) {
        const TFoodList* list = tree.Categories[c].get();
        if (list != fLists[c - first] || list->FList.size() != fListSizes[c - first])
            return false;
        if (!checkFoods)
            continue;
        for (const auto& f : list->FList) {
            if (f.get() != fFoods[i] || !sameText(f->Name, fNames[i]))
                return false;
            ++i;
        }
    }
    return true;
}

StartRange NameSegment::range(std::u16string_view word) const {
    // Every head that begins with the word's units lies between the word padded with the
    // smallest and with the largest code unit.
    const Head low = headOf(word, 0);
    const Head high = headOf(word, 0xFFFF);
    const auto lo = std::partition_point(fStarts.begin(), fStarts.end(),
                                         [&](const WordStart& s) { return s.head < low; });
    const auto hi =
        std::partition_point(lo, fStarts.end(), [&](const WordStart& s) { return s.head <= high; });
    StartRange r;
    r.first = fStarts.data() + (lo - fStarts.begin());
    r.last = fStarts.data() + (hi - fStarts.begin());
    r.check = static_cast<qsizetype>(word.size()) > kHeadUnits ||
              word.find(char16_t(0)) != std::u16string_view::npos;
    return r;
}

// The index of the whole tree: the categories of foods.dat, indexed once, and those after them
// (user foods and recipes), checked before every search and indexed again when anything in them
// changed. Foods are numbered in tree order across both.
struct SearchIndex {
    int shippedCategories = 0;
    NameSegment shipped, added;
    bool built = false;
    int addedLast = 0;
    quint64 version = 0; // counts the builds; the frequent-food map follows it

    // Which frequent food (index in the list) ranks each food, -1 for none.
    const TFrequentFoodList* frequentList = nullptr;
    std::vector<const TFrequentFood*> frequentEntries;
    std::vector<QString> frequentNames;
    quint64 frequentVersion = 0;
    std::vector<int> frequentOf;

    // Per food, for the search under way (stamp == generation): how many words matched so far
    // and the smallest word-start position.
    std::vector<quint32> stamp, matched, rank;
    quint32 generation = 0;
    // The foods found, one bit each.
    std::vector<quint64> found;
    // Kept between searches for their room.
    std::vector<Hit> inOrder, ordered;
    std::vector<quint32> byRank;

    quint32 foodCount() const { return shipped.size() + added.size(); }
    const NameSegment& segment(int s) const { return s == 0 ? shipped : added; }
    quint32 base(int s) const { return s == 0 ? 0 : shipped.size(); }
    const TFoodItem* food(quint32 o) const {
        return o < shipped.size() ? shipped.food(o) : added.food(o - shipped.size());
    }
    int category(quint32 o) const {
        return o < shipped.size() ? shipped.category(o) : added.category(o - shipped.size());
    }

    // Brings the index up to date with the tree; false when it cannot index it.
    bool update(const TFoodTree& tree);
    // Finds the foods of the searched categories that have every word at a word start; returns
    // how many.
    size_t match(const QStringList& words, int wanted);
    // The foods found, ranked, in the order of the results.
    const std::vector<Hit>& rankedHits();
    // Brings the frequent-food map up to date with the list.
    void updateFrequent(const TFrequentFoodList& list);
    quint32 nextGeneration();
};

SearchIndex gIndex;

bool SearchIndex::update(const TFoodTree& tree) {
    const int total = static_cast<int>(tree.Categories.size());
    const int first = std::min(shippedCategories, total);
    if (built && addedLast == total && shipped.current(tree, 0, first, false) &&
        added.current(tree, first, total, true))
        return true;
    built = false;
    ++version;
    if (!shipped.current(tree, 0, first, false))
        if (!shipped.build(tree, 0, first))
            return false;
    if (!added.build(tree, first, total))
        return false;
    addedLast = total;
    stamp.assign(foodCount(), 0);
    matched.assign(foodCount(), 0);
    rank.assign(foodCount(), 0);
    found.assign((foodCount() + 63) / 64, 0);
    generation = 0;
    built = true;
    return true;
}

void SearchIndex::updateFrequent(const TFrequentFoodList& list) {
    bool same = frequentList == &list && frequentVersion == version &&
                frequentEntries.size() == list.size();
    for (size_t i = 0; same && i < list.size(); ++i)
        same = list[i].get() == frequentEntries[i] && sameText(list[i]->Name, frequentNames[i]);
    if (same)
        return;
    frequentList = &list;
    frequentVersion = version;
    frequentEntries.clear();
    frequentNames.clear();
    for (const auto& q : list) {
        frequentEntries.push_back(q.get());
        frequentNames.push_back(q->Name);
    }
    frequentOf.assign(foodCount(), -1);
    // Backwards, so that of several entries of one name the first one ranks the food.
    for (size_t i = list.size(); i-- > 0;) {
        const QString& upper = list[i]->UpperName();
        for (int s = 0; s < 2; ++s)
            for (quint32 f = segment(s).firstNamed(upper); f != kNoFood;
                 f = segment(s).nextNamed(f))
                frequentOf[base(s) + f] = static_cast<int>(i);
    }
}

quint32 SearchIndex::nextGeneration() {
    if (++generation == 0) {
        std::fill(stamp.begin(), stamp.end(), 0);
        generation = 1;
    }
    return generation;
}

size_t SearchIndex::match(const QStringList& words, int wanted) {
    std::fill(found.begin(), found.end(), 0);
    // Each word's starts in both segments; the word with the fewest goes first.
    struct WordRanges {
        std::u16string_view word;
        StartRange in[2];
        size_t count = 0;
    };
    std::array<WordRanges, kMaxWords> ranges;
    const int n = std::min(static_cast<int>(words.size()), kMaxWords);
    for (int w = 0; w < n; ++w) {
        ranges[w].word = units(words[w]);
        for (int s = 0; s < 2; ++s) {
            ranges[w].in[s] = segment(s).range(ranges[w].word);
            ranges[w].count += ranges[w].in[s].size();
        }
    }
    std::stable_sort(ranges.begin(), ranges.begin() + n,
                     [](const WordRanges& a, const WordRanges& b) { return a.count < b.count; });
    if (ranges[0].count == 0)
        return 0;

    // Every start of a word counts the word once for its food (j words matched before it) and
    // may lower the food's rank.
    const quint32 gen = nextGeneration();
    for (int w = 0; w < n; ++w) {
        const auto j = static_cast<quint32>(w);
        for (int s = 0; s < 2; ++s) {
            const quint32 first = base(s);
            const StartRange& r = ranges[w].in[s];
            for (const WordStart* e = r.first; e != r.last; ++e) {
                if (r.check && !segment(s).startsWith(*e, ranges[w].word))
                    continue;
                const quint32 o = first + e->food;
                if (w == 0 && stamp[o] != gen) {
                    stamp[o] = gen;
                    matched[o] = 1;
                    rank[o] = e->pos;
                } else if (stamp[o] == gen && (matched[o] == j || matched[o] == j + 1)) {
                    matched[o] = j + 1;
                    rank[o] = std::min(rank[o], e->pos);
                }
            }
        }
    }
    // Every food that matched all words is among the starts of the first word.
    const int userIndex = UserFoodsCategoryIndex();
    const auto all = static_cast<quint32>(n);
    size_t count = 0;
    for (int s = 0; s < 2; ++s) {
        const quint32 first = base(s);
        for (const WordStart* e = ranges[0].in[s].first; e != ranges[0].in[s].last; ++e) {
            const quint32 o = first + e->food;
            if (stamp[o] != gen || matched[o] != all)
                continue;
            matched[o] = all + 1; // counted
            if (searched(*food(o), category(o), wanted, userIndex)) {
                found[o / 64] |= quint64(1) << (o % 64);
                ++count;
            }
        }
    }
    return count;
}

const std::vector<Hit>& SearchIndex::rankedHits() {
    const TFrequentFoodList* frequent = FrequentFoodList();
    if (frequent && !frequent->empty())
        updateFrequent(*frequent);
    else
        frequent = nullptr;
    // In tree order, with their ranks.
    inOrder.clear();
    int highest = 0;
    bool anyNegative = false;
    for (size_t w = 0; w < found.size(); ++w) {
        for (quint64 bits = found[w]; bits != 0; bits &= bits - 1) {
            const auto o =
                static_cast<quint32>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
            const int f = frequent ? frequentOf[o] : -1;
            const int r = f >= 0 ? -frequentEntries[f]->UsageCount : static_cast<int>(rank[o]);
            inOrder.push_back({food(o), r});
            highest = std::max(highest, r);
            anyNegative = anyNegative || r < 0;
        }
    }
    // By rank, tree order kept among equal ranks. Positions in a name are small numbers: they
    // are counted into a slot each; frequent foods (negative ranks) are few and sorted.
    constexpr int kSlots = 4096;
    if (highest >= kSlots) {
        std::stable_sort(inOrder.begin(), inOrder.end(),
                         [](const Hit& a, const Hit& b) { return a.rank < b.rank; });
        return inOrder;
    }
    ordered.clear();
    if (anyNegative) {
        for (const Hit& h : inOrder)
            if (h.rank < 0)
                ordered.push_back(h);
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const Hit& a, const Hit& b) { return a.rank < b.rank; });
    }
    byRank.assign(static_cast<size_t>(highest) + 2, 0);
    for (const Hit& h : inOrder)
        if (h.rank >= 0)
            ++byRank[static_cast<size_t>(h.rank) + 1];
    for (size_t r = 1; r < byRank.size(); ++r)
        byRank[r] += byRank[r - 1];
    const size_t first = ordered.size();
    ordered.resize(inOrder.size());
    for (const Hit& h : inOrder)
        if (h.rank >= 0)
            ordered[first + byRank[static_cast<size_t>(h.rank)]++] = h;
    return ordered;
}

} // namespace

// ---------------------------------------------------------------------------------------------

QStringList FoodQueryWords(const QString& query) {
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= query.size(); ++i) {
        if (i < query.size() && query[i] != QLatin1Char(' ')) {
            if (start < 0)
                start = i;
            continue;
        }
        if (start < 0)
            continue;
        if (words.size() == kMaxWords)
            break;
        words << query.mid(start, i - start).toUpper();
        start = -1;
    }
    return words;
}

void ScanFoods(TSearchResults& results, const QString& query, int category, bool showMessages) {
    results.clear();
    const TFoodTree* tree = FoodTree();
    if (!tree)
        return;
    const QStringList words = FoodQueryWords(query);
    if (words.isEmpty())
        return;

    QHash<QString, int> frequent;
    if (const TFrequentFoodList* list = FrequentFoodList())
        for (const auto& q : *list)
            if (!frequent.contains(q->UpperName()))
                frequent.insert(q->UpperName(), q->UsageCount);

    const int userIndex = UserFoodsCategoryIndex();
    std::vector<Hit> hits;
    for (int c = 0; c < static_cast<int>(tree->Categories.size()); ++c) {
        if (category != -1 && category != c && c != userIndex)
            continue;
        for (const auto& food : tree->Categories[c]->FList) {
            if (!searched(*food, c, category, userIndex))
                continue;
            const QString& upper = food->UpperName();
            const auto rank = matchRank(words, upper);
            if (!rank)
                continue;
            const auto f = frequent.constFind(upper);
            hits.push_back({food.get(), f != frequent.constEnd() ? -f.value() : *rank});
            if (static_cast<int>(hits.size()) >= kMaxSearchHits)
                break;
        }
        if (static_cast<int>(hits.size()) >= kMaxSearchHits)
            break;
    }
    if (!hitsToReturn(hits.size(), showMessages))
        return;
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.rank < b.rank; });
    fillResults(results, hits);
}

void SearchFoods(TSearchResults& results, const QString& query, int category, bool showMessages) {
    clearResults(results);
    const TFoodTree* tree = FoodTree();
    if (!tree)
        return;
    const QStringList words = FoodQueryWords(query);
    if (words.isEmpty())
        return;
    if (!gIndex.update(*tree)) {
        ScanFoods(results, query, category, showMessages);
        return;
    }
    const size_t count = gIndex.match(words, category);
    if (!hitsToReturn(count, showMessages))
        return;
    fillResults(results, gIndex.rankedHits());
}

void ResetFoodSearchIndex(int shippedCategories) {
    gIndex = SearchIndex();
    gIndex.shippedCategories = shippedCategories;
}
