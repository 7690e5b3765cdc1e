#pragma once

#include <QString>

// The files an import writes beside a source file, named after it: the bad file, the reject
// log, and the ".bak" that each keeps of the run before. These names are the program's own:
// a folder run never reads such a file as data, whatever its filter (a kind of file added
// here is left out of folder runs with the others).
class TRunFiles {
public:
    // The bad file of a source file: its name without extension + "_bad", then ".csv" (for
    // ".txt" and spreadsheet files) or ".txt", so that the source's own filter does not
    // take it up.
    static QString BadFileOf(const QString& sourceFile);
    // The reject log of a bad file, beside it: "orders_bad.txt" gives "orders_rejects.csv".
    static QString RejectLogOf(const QString& badFile);
    // Whether a file (a name or a path) is named as one of these files: "<name>_bad.csv",
    // "<name>_bad.txt", "<name>_rejects.csv", each also with ".bak". The name decides: the
    // source it was written for need not be there any more.
    static bool IsRunFile(const QString& fileName);
    // Where such a file goes: the path itself when a file can be written there (an existing
    // file is left unchanged by the check), else a file of the same name in the documents
    // folder's "Tavrine2" folder (a source folder that cannot be written).
    static QString WritablePlaceFor(const QString& path);
};
