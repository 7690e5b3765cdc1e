#pragma once

#include "UConvertSessionObjectFactory.h"

// The session object factory of this application: text files (one, or the files of a
// folder) into a database table.
class TTavrineSessionObjectFactory : public TConvertSessionObjectFactory {
public:
    // Fills the tables.
    TTavrineSessionObjectFactory();

    void RegisterExtensions() override;
    void RegisterSessionFileSettings() override;
    void RegisterForms() override {}
    void RegisterClasses() override;
};
