#pragma once

// Process-wide state set up by the application object and read by other subsystems.

class TConvertSessionObjectFactory;
class TDBObjectFactory;
class TDBConvertObjectFactory;

struct TGlobals {
    // The interactive tool is running (set just before the main window is created).
    bool GuiMode = false;
    // The process was started with arguments and runs unattended.
    bool CommandLineMode = false;
    // The largest number of rows between two progress updates.
    int ProgressStepLimit = 1000;

    // The current factories, published by the application object.
    TConvertSessionObjectFactory* SessionObjectFactory = nullptr;
    TDBObjectFactory* SourceDBObjectFactory = nullptr;
    TDBObjectFactory* DestDBObjectFactory = nullptr;
    TDBConvertObjectFactory* SourceDBConvertObjectFactory = nullptr;
    TDBConvertObjectFactory* DestDBConvertObjectFactory = nullptr;
};

TGlobals& Globals();
