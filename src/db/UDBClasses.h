#pragma once

// Makes the DB object factories create the SQL executor of their connection.
void RegisterDBClasses();
