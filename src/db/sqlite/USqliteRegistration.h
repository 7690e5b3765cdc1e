#pragma once

// Makes the SQLite classes of the database layer findable by name.
void RegisterSqliteClasses();
