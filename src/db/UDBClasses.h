#pragma once

// Registers the table destination options for creation by name and makes the DB object
// factories create the SQL executor of their connection.
void RegisterDBClasses();
