#pragma once

#include "session/UConvertSessionObjectFactory.h"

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

    // The engine's executor of convert sessions, and its log outputer on logFile.
    std::unique_ptr<TSessionExecutor> NewExecutor(const QString& path) override;
    std::unique_ptr<TConvertOutputer> NewLogOutputer(const QString& path,
                                                     const QString& logFile) override;
};
