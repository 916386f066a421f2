// The string store rs.dat: a few texts of the program (the version text, password labels and
// messages), entry n being record n of date n enciphered with the decimal text of n.
#pragma once

#include <QString>

// Opens rs.dat in the data folder (kept open until CloseStringResources).
void OpenStringResources();
void CloseStringResources();
// The text of an entry; EInternalError "bad sid<n>" when it does not exist, the storage error
// of the record (EInvalidXMLFile, ...) when it is damaged.
QString LoadStringResource(int id);
// The version text (entry 10), or the built-in version when the store lacks it.
QString VersionText();
