// Module start-up and shutdown, and the loading of the shared dictionaries of the data folder.
#pragma once

#include <QStringList>

// Registers the payload class of every account collection (the first step of module start-up;
// tools that open collections without the whole start-up call it themselves).
void RegisterCollectionPayloads();

// Module start-up, in order: live settings, account list, upgrade flags, string store.
// Returns the account folders that could not be read (they are skipped and left untouched).
QStringList ModuleStartup();
// Tells the user once about account folders that start-up could not read.
void WarnAboutSkippedAccounts(const QStringList& folders);
// Shutdown in reverse order (the logged-in account, if any, is committed and closed first).
void ModuleShutdown();

// Loads the shared dictionaries in their order. Nothing is loaded when foods.dat is missing.
// An error ends the loading at that step and propagates.
void LoadSharedDictionaries();
void FreeSharedDictionaries();
bool SharedDictionariesLoaded();
