// The activities dictionary (SAA.DAT in the data folder): physical activities rated by their MET
// value, shared by every account, with the word search of the screens that pick from it.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class XMLNode;

class TSport {
public:
    TSport() = default;
    // Copies everything but the record number: the copy is not stored yet.
    TSport(const TSport& other)
        : Activity(other.Activity), METValue(other.METValue), DefaultPeriod(other.DefaultPeriod) {}
    TSport& operator=(const TSport&) = delete;

    // The record number; -1 while not stored.
    qint32 SID = -1;
    QString Activity;
    double METValue = 0;
    // The usual duration in minutes.
    qint32 DefaultPeriod = 0;

    // The stored form: element "Sport" with Activity, MET and Per.
    std::unique_ptr<XMLNode> CopyToXML() const;
    // Reads the stored form (SID is left as it is); a document of another kind or without one of
    // the three attributes raises EInvalidXMLFile.
    void CopyFromXML(const XMLNode& x);

    // The name upper-cased, as the search compares it; kept until the name changes.
    const QString& UpperActivity() const;

private:
    mutable QString fUpperOf;
    mutable QString fUpper;
};

using TSportList = std::vector<std::unique_ptr<TSport>>;

constexpr qint32 kActivitiesSignature = 95739423;

void OpenActivityFile();
// Commits pending writes and releases SAA.DAT.
void CloseActivityFile();
bool ActivityFileOpen();
// Releases SAA.DAT without writing what is pending.
void DiscardActivityFile();

// Opens SAA.DAT, reads every activity (records 10 and above) into the list, sorts it and closes
// the file. A record that cannot be read is left out of the list and kept in the file as it is;
// one storage warning tells how many were left out. A file that cannot be opened raises.
void LoadActivities();
void FreeActivities();
// The list, or none before loading.
TSportList* Activities();

// Stores an activity, taking a free record number of 10 or more first when SID is -1.
void SaveActivity(TSport& s);
// Deletes the activity's record when it has one and sets SID to -1.
void DeleteActivity(TSport& s);
// Sorts the list by name, ASCII letters compared without case.
void SortActivities();

// The words of a search text as the activity search compares them: trimmed, split at spaces,
// each upper-cased as a whole (at most 50 words).
QStringList ActivitySearchWords(const QString& text);
// The match position (1-based) of an activity name for the search words: every word must occur
// in the upper-cased name at a word start (the name's beginning or after a character that is not
// a letter); the position is the smallest at which one of the words was found. 0 when a word is
// missing; 0 as well for no words.
int ActivityMatchPosition(const QStringList& words, const QString& name);
// Whether the name matches every word of the search text; position receives the match position.
// An empty search text matches every name (position 0).
bool ActivityWordsMatch(const QString& text, const QString& name, int* position = nullptr);

// The activities of list that match the search text, in list order (all of them for an empty
// text), and the index among them of the best match: the first with the smallest match position
// (-1 for an empty text or no match).
struct TActivityFilter {
    std::vector<TSport*> Shown;
    int Best = -1;
};
TActivityFilter FilterActivities(const TSportList& list, const QString& text);
