#pragma once

// Makes the DB2 classes of the database layer findable by name.
void RegisterDB2Classes();
