#pragma once

#include <QString>

// The per-user application data folder + name + "/", created when missing. Raises
// "Cannot create \"<path>\"" when it can neither be found nor created.
QString GetAppDataFolder(const QString& name);

// The tool's own data folder ("Tavrine2").
QString GetTavrineDataFolder();

// The user's documents folder + "/Tavrine2/", created when missing.
QString GetDocumentsTavrineFolder();

// Path of "config.ini" in the tool's data folder (the file itself may not exist).
QString GetConfigFilePath();
