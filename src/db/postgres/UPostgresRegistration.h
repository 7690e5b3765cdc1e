#pragma once

// Makes the PostgreSQL classes of the database layer findable by name.
void RegisterPostgresClasses();
