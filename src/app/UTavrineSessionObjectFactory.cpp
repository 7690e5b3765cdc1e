/*
 * Fills the convert session factory with this application's two kinds, "TxtToTable" for one text
 * file and "TxtSetToTable" for a folder of them: their file extensions, their session file
 * settings, and the class names of the text source and table destination parts. Every kind gets
 * the same executor and log outputer.
 */
#include "app/UTavrineSessionObjectFactory.h"

#include "engine/UConvertSessionExecutor.h"
#include "engine/UOutputer.h"

TTavrineSessionObjectFactory::TTavrineSessionObjectFactory() {
    // Called from the constructor, so any virtual call Init makes resolves to this class's
    // overrides, never to those of a subclass.
    Init();
}

void TTavrineSessionObjectFactory::RegisterExtensions() {
    AddExtension(QStringLiteral(".ldr"), QStringLiteral("TxtToTable"));
    AddExtension(QStringLiteral(".ldm"), QStringLiteral("TxtSetToTable"));
}

void TTavrineSessionObjectFactory::RegisterSessionFileSettings() {
    AddSessionFileSetting(
        QStringLiteral("TxtToTable"),
        {QStringLiteral("FileSessionList"), QStringLiteral("Load File(*.ldr)|*.ldr"),
         QStringLiteral("ldr"), QStringLiteral("Load")});
    // The third text of each setting is the extension registered above without its dot.
    AddSessionFileSetting(
        QStringLiteral("TxtSetToTable"),
        {QStringLiteral("FolderSessionList"), QStringLiteral("Load Files(*.ldm)|*.ldm"),
         QStringLiteral("ldm"), QStringLiteral("Load")});
}

void TTavrineSessionObjectFactory::RegisterClasses() {
    // The classes themselves register with the class registry in their own
    // subsystems (text sources, table destinations, the user interface).
    const QString txt = QStringLiteral("Txt");
    AddSourceClass(txt, QStringLiteral("SourceUIPackage"), QStringLiteral("TxtSourceUIPackage"));
    AddSourceClass(txt, QStringLiteral("SourceOptions"), QStringLiteral("TxtSourceOptions"));
    AddSourceClass(txt, QStringLiteral("SourceController"), QStringLiteral("TxtSourceController"));
    // The three set-choice roles are filled with folder choice classes, while the other source
    // roles get text classes.
    AddSourceClass(txt, QStringLiteral("SourceSetChoiceUIPackage"),
                   QStringLiteral("FolderChoiceUIPackage"));
    AddSourceClass(txt, QStringLiteral("SourceSetChoiceOptions"),
                   QStringLiteral("FolderChoiceOptions"));
    AddSourceClass(txt, QStringLiteral("SourceSetChoiceController"),
                   QStringLiteral("FolderChoiceController"));
    const QString table = QStringLiteral("Table");
    AddDestClass(table, QStringLiteral("DestUIPackage"), QStringLiteral("TableDestUIPackage"));
    AddDestClass(table, QStringLiteral("DestOptions"), QStringLiteral("TableDestOptions"));
    AddDestClass(table, QStringLiteral("DestController"), QStringLiteral("TableDestController"));
}

std::unique_ptr<TSessionExecutor> TTavrineSessionObjectFactory::NewExecutor(const QString&) {
    // The path is ignored, so every session runs on a new TConvertSessionExecutor.
    return std::make_unique<TConvertSessionExecutor>();
}

std::unique_ptr<TConvertOutputer> TTavrineSessionObjectFactory::NewLogOutputer(
    const QString&, const QString& logFile) {
    auto outputer = std::make_unique<TLogConvertOutputer>();
    // The log goes to logFile; the session path is not used.
    outputer->FileName = logFile;
    return outputer;
}
