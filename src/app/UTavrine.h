#pragma once

#include "app/UDBConvertApp.h"

// Link of the application class chain that fixes the two kinds: text files into DB2.
class TTavrine : public TDBConvertApp {
public:
    // The interactive tool: the GUI library's runner creates the main window and runs the
    // message loop until it closes. Raises an error in a build without a user interface.
    void RunGui() override;
    void CreateSessionObjectFactory() override;
    // The source is text files, not a database.
    void GetSourceDBType() override { SourceDBType.clear(); }

protected:
    QString ConversionName() const override { return QStringLiteral("TxtToDB2"); }
};
