// Module start-up and shutdown, and the loading of the shared dictionaries of the data folder.
#pragma once

#include "startup/Session.h"
#include "storage/Errors.h"

#include <QStringList>

// Module start-up could not go on; the message names the file or folder and is meant for the
// user as it is.
HALVORA_DECLARE_ERROR(EStartupError, EHalvoraError)

// Registers the payload class of every account collection (the first step of module start-up;
// tools that open collections without the whole start-up call it themselves).
void RegisterCollectionPayloads();

// Module start-up, in order: live settings, account list, upgrade flags, string store.
// Returns the account folders that could not be read (they are skipped and left untouched).
// A missing data folder or a string store that cannot be opened raises EStartupError, after
// what had been started is stopped again.
QStringList ModuleStartup();
// Tells the user once about account folders that start-up could not read.
void WarnAboutSkippedAccounts(const QStringList& folders);
// Shutdown in reverse order. The logged-in account, if any, is logged off first as how says;
// a failed commit is told to the user once and the shutdown goes on.
void ModuleShutdown(TLogOff how = TLogOff::Commit);

// Loads the shared dictionaries in their order. Nothing is loaded when foods.dat is missing.
// An error ends the loading at that step and propagates.
void LoadSharedDictionaries();
void FreeSharedDictionaries();
bool SharedDictionariesLoaded();
