#pragma once

#include <QString>

#include "base/UObject.h"

// Runs free SQL text (DDL, scripts of statements) on a database.
class TSqlExecutor : public TObject {
public:
    ~TSqlExecutor() override = default;

    // True when the text ran; a database error is raised with its message unchanged.
    virtual bool Execute(const QString& sql) = 0;
};
