/*
 * Keeps the shared activities dictionary in memory and on disk. One record-file object for SAA.DAT
 * serves LoadActivities, which rebuilds the whole list in one pass, and SaveActivity and
 * DeleteActivity, which write single records. The new list replaces the old one only after the
 * whole read has succeeded, and it is then sorted by name with ASCII case folding. The search side
 * splits the typed text into upper-cased words. It accepts a name only when each word starts a
 * word in the upper-cased name, and it reports the earliest such position.
 */
#include "activities/Activities.h"

#include "base/DataFolder.h"
#include "base/Formatting.h"
#include "nutrition/FoodSearch.h"
#include "storage/Errors.h"
#include "storage/RecordFile.h"
#include "storage/StorageWarnings.h"
#include "storage/XMLData.h"

#include <QDir>
#include <algorithm>

namespace {

// Both objects are shared by every function here. gActivities stays null until LoadActivities runs
// and becomes null again after FreeActivities.
TRecordFile gFile(kActivitiesSignature, "activities");
std::unique_ptr<TSportList> gActivities;

QString activityFilePath() {
    return GetDataFolder() + QStringLiteral("SAA.DAT");
}

// Only a to z are folded, so letters outside ASCII compare by their raw code unit: for example 'b'
// becomes 'B', but an accented lower-case letter stays apart from its upper-case form.
char16_t foldAscii(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Returns true only when a comes strictly first, which makes this a valid ordering for
// std::stable_sort. Names that differ only in ASCII case compare equal and keep their file order.
// On a common prefix the shorter name wins, so "Run" sorts before "RUNNING".
bool nameBefore(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = foldAscii(a[i].unicode());
        const char16_t y = foldAscii(b[i].unicode());
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

bool isAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

} // namespace

std::unique_ptr<XMLNode> TSport::CopyToXML() const {
    auto x = std::make_unique<XMLNode>(QStringLiteral("Sport"));
    x->AddAttr(QStringLiteral("Activity"), Activity);
    x->AddAttrF(QStringLiteral("MET"), METValue);
    x->AddAttrI(QStringLiteral("Per"), DefaultPeriod);
    return x;
}

void TSport::CopyFromXML(const XMLNode& x) {
    if (x.Name != QLatin1String("Sport"))
        throw EInvalidXMLFile();
    // Read into locals first so that a missing attribute leaves the activity as it was.
    QString name = x.GetAttrSL(QStringLiteral("Activity"));
    const double met = x.GetAttrF(QStringLiteral("MET"));
    const qint32 period = x.GetAttrI(QStringLiteral("Per"));
    Activity = std::move(name);
    METValue = met;
    DefaultPeriod = period;
}

// QString assignment shares data, so fUpperOf stays shared with Activity until Activity is
// modified or reassigned (which detaches it). At that point the check fails and the upper-case
// form is recomputed, so no explicit invalidation is needed.
const QString& TSport::UpperActivity() const {
    if (!fUpperOf.isSharedWith(Activity)) {
        fUpperOf = Activity;
        fUpper = Activity.toUpper();
    }
    return fUpper;
}

void OpenActivityFile() {
    gFile.Open(activityFilePath());
}

void CloseActivityFile() {
    gFile.Close();
}

void DiscardActivityFile() {
    gFile.Discard();
}

bool ActivityFileOpen() {
    return gFile.IsOpen();
}

// Records are read into a local list, so a throw leaves the previous list untouched. A damaged
// record does not stop the read: the second callback only counts it and keeps the first reason.
// For example, 3 damaged records give "3 activities could not be read and are left out (reason)".
void LoadActivities() {
    auto loaded = std::make_unique<TSportList>();
    int damaged = 0;
    QString firstReason;
    OpenActivityFile();
    try {
        gFile.ForEachReadableRecord(
            [&loaded](qint32 id, const XMLNode& doc) {
                auto s = std::make_unique<TSport>();
                s->CopyFromXML(doc);
                s->SID = id;
                loaded->push_back(std::move(s));
            },
            [&damaged, &firstReason](const EHalvoraError& e) {
                if (damaged++ == 0)
                    firstReason = ErrorReason(e);
            });
    } catch (...) {
        // Discard rather than Close, so a failed load writes nothing back to SAA.DAT.
        gFile.Discard();
        throw;
    }
    gFile.Close();
    gActivities = std::move(loaded);
    // Sorting runs after the swap because SortActivities works on gActivities.
    SortActivities();
    if (damaged > 0)
        StorageWarning(QStringLiteral("%1: %2 activit%3 could not be read and %4 left out (%5)")
                           .arg(QDir::toNativeSeparators(activityFilePath()))
                           .arg(damaged)
                           .arg(damaged == 1 ? QStringLiteral("y") : QStringLiteral("ies"))
                           .arg(damaged == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                           .arg(firstReason));
}

void FreeActivities() {
    gActivities.reset();
}

TSportList* Activities() {
    return gActivities.get();
}

void SaveActivity(TSport& s) {
    gFile.SaveRecord(s.SID, s.CopyToXML());
}

void DeleteActivity(TSport& s) {
    gFile.DeleteRecord(s.SID);
}

void SortActivities() {
    if (!gActivities)
        return;
    // Stable, so activities whose names compare equal keep their file order.
    std::stable_sort(gActivities->begin(), gActivities->end(),
                     [](const std::unique_ptr<TSport>& a, const std::unique_ptr<TSport>& b) {
                         return nameBefore(a->Activity, b->Activity);
                     });
}

QStringList ActivitySearchWords(const QString& text) {
    return FoodQueryWords(text.trimmed());
}

namespace {
// Every word must match, so one miss rejects the name (returns 0); otherwise the smallest position
// wins. pos is treated as 1-based with 0 for not found, so upper[pos - 2] is the character just
// before the word. For example, word "RUN" in "CYCLING, RUN" gives pos 10, the character before it
// is a space, and the name is accepted with 10.
int upperMatchPosition(const QStringList& words, const QString& upper) {
    int best = 0;
    for (const QString& w : words) {
        const int pos = WordStartPos(w, upper);
        // A word start also needs a character before it that is not an ASCII letter.
        if (pos == 0 || (pos > 1 && isAsciiLetter(upper[pos - 2])))
            return 0;
        if (best == 0 || pos < best)
            best = pos;
    }
    return best;
}
} // namespace

int ActivityMatchPosition(const QStringList& words, const QString& name) {
    // With no words, the name is not even upper-cased and 0 is returned.
    return words.isEmpty() ? 0 : upperMatchPosition(words, name.toUpper());
}

bool ActivityWordsMatch(const QString& text, const QString& name, int* position) {
    const QStringList words = ActivitySearchWords(text);
    const int pos = ActivityMatchPosition(words, name);
    if (position)
        *position = pos;
    // An empty search matches everything, even though the position is 0 then.
    return words.isEmpty() || pos > 0;
}

// Uses each activity's cached upper-case name, so filtering a long list on every keystroke does
// not upper-case every name again. Best is an index into Shown, not into list. The strict < keeps
// the first at ties: match positions 5, 1, 1 give Best = 1.
TActivityFilter FilterActivities(const TSportList& list, const QString& text) {
    TActivityFilter out;
    const QStringList words = ActivitySearchWords(text);
    out.Shown.reserve(list.size());
    if (words.isEmpty()) {
        for (const auto& s : list)
            out.Shown.push_back(s.get());
        return out;
    }
    int bestPos = 0;
    for (const auto& s : list) {
        const int pos = upperMatchPosition(words, s->UpperActivity());
        if (pos == 0)
            continue;
        if (bestPos == 0 || pos < bestPos) {
            bestPos = pos;
            out.Best = static_cast<int>(out.Shown.size());
        }
        out.Shown.push_back(s.get());
    }
    return out;
}
