/*
 * Exercises TFolderScanner, which lists the files in a folder that match a filter, and
 * TFolderChoiceOptions, which holds a folder session's data folder, filter and move settings.
 * TFolderChoiceOptions scans on AfterLoad or LoadFromIni, maps item names to paths, points a
 * source at one item, and moves imported files after a run. The tests build real folders, files
 * and symbolic links in a TTestDir. They then check the listed names, the saved key order, which
 * saved values SameAs compares, the errors raised by failed moves, and the canonical-path checks
 * on the move-to folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <vector>

#include "session/UFolderChoiceOptions.h"
#include "session/UFolderScanner.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/EngineDoubles.h"

namespace {
// mid(size + 1) drops the folder and one separator, so "/t/sub/c.csv" under "/t" becomes
// "sub/c.csv".
QStringList Names(const QStringList& paths, const QString& folder) {
    QStringList names;
    for (const QString& path : paths) names << path.mid(folder.size() + 1);
    return names;
}
}  // namespace

// "*.txt" skips both "b.TXT" and "c.txt1". ".DS_Store.txt" is listed under no filter here. The
// expected lists are in name order.
TEST(FolderScanner, FilterTakesOnlyTheExactExtension) {
    TTestDir dir;
    for (const char* name : {"a.txt", "b.TXT", "c.txt1", "d.csv", ".DS_Store.txt"})
        dir.Write(name, "x");
    struct {
        const char* Filter;
        QStringList Expected;
    } cases[] = {
        {"*.txt", {"a.txt"}},
        {"*.*", {"a.txt", "b.TXT", "c.txt1", "d.csv"}},
        {"*.t?t", {"a.txt", "b.TXT"}},  // a wildcard extension takes what the pattern matched
        {"a*", {"a.txt"}},
    };
    for (const auto& c : cases) {
        TFolderScanner scanner;
        scanner.Folder = dir.Path() + "/";
        scanner.Filter = c.Filter;
        scanner.Scan();
        EXPECT_EQ(Names(scanner.Files, dir.Path()), c.Expected) << c.Filter;
        // Count must equal the number of listed files.
        EXPECT_EQ(scanner.Count, c.Expected.size());
    }
}

// The files that runs write beside their sources (bad files, reject logs, the ".bak" of
// each) are never items of a folder, whatever the filter; data files whose names only look
// alike are.
TEST(FolderScanner, FilesThatRunsWriteAreNeverTaken) {
    // "a_bad.txt", "a_rejects.csv", their ".bak" copies and "b_bad.csv" are always left out, while
    // "bad.csv" and "x_bad.dat" are kept.
    TTestDir dir;
    for (const char* name : {"a.csv", "a_bad.txt", "a_bad.txt.bak", "a_rejects.csv",
                             "a_rejects.csv.bak", "b.txt", "b_bad.csv", "bad.csv", "x_bad.dat"})
        dir.Write(name, "x");
    const struct {
        const char* Filter;
        QStringList Expected;
    } cases[] = {
        {"*.csv", {"a.csv", "bad.csv"}},
        {"*.*", {"a.csv", "b.txt", "bad.csv", "x_bad.dat"}},
        {"*", {"a.csv", "b.txt", "bad.csv", "x_bad.dat"}},
        {"*_rejects.csv", {}},
    };
    for (const auto& c : cases) {
        TFolderScanner scanner;
        scanner.Folder = dir.Path() + "/";
        scanner.Filter = c.Filter;
        scanner.Scan();
        EXPECT_EQ(Names(scanner.Files, dir.Path()), c.Expected) << c.Filter;
    }
}

// "a.csv" is empty, so GetFirstItem passes over it and returns "z.csv". Files in the top folder
// come first, and the subfolder's file follows them.
TEST(FolderChoiceOptions, RecursiveFilesFollowTheirParentsFilesAndFirstFileIsNotEmpty) {
    TTestDir dir;
    QDir().mkpath(dir.File("data/sub"));
    dir.Write("data/a.csv", "");
    dir.Write("data/sub/c.csv", "x");
    dir.Write("data/z.csv", "y");
    TFolderChoiceOptions choice;
    choice.DataFolder = dir.File("data");
    choice.Filter = "*.csv";
    choice.Recursive = true;
    choice.AfterLoad();
    EXPECT_EQ(choice.GetItemNames(), QStringList({"a.csv", "z.csv", "sub/c.csv"}));
    EXPECT_EQ(choice.GetItemCount(), 3);
    EXPECT_EQ(choice.GetFirstItem(), dir.File("data/z.csv"));
    EXPECT_EQ(choice.IndexOfItem("sub/c.csv"), 2);
    // A trailing slash on the item name is ignored when it is turned into a path.
    EXPECT_EQ(choice.ToItemPath("sub/c.csv/"), dir.File("data/sub/c.csv"));
    // The display name is the path relative to the data folder, without its extension.
    EXPECT_EQ(choice.ToDisplayName(dir.File("data/sub/c.csv")), "sub/c");

    // Calling AfterLoad again rescans, and with Recursive off the subfolder's file drops out.
    choice.Recursive = false;
    choice.AfterLoad();
    EXPECT_EQ(choice.GetItemNames(), QStringList({"a.csv", "z.csv"}));

    // No folder chosen: no files at all.
    choice.DataFolder.clear();
    // With an empty DataFolder the rescan lists nothing, rather than scanning some other folder.
    choice.AfterLoad();
    EXPECT_EQ(choice.GetItemCount(), 0);
}

// An older file gives only "Ext=csv", which loads as the filter "*.csv". "all" or an empty Ext
// loads as "*.*".
TEST(FolderChoiceOptions, KeysAndTheOlderExtKey) {
    TTestDir dir;
    dir.Write("in/x.csv", "1");
    TFolderChoiceOptions choice;
    choice.LoadFromIni(
        dir.Write("old.ldm",
                  ("[Load]\r\nDataFolder=" + dir.File("in") + "\r\nExt=csv\r\n").toUtf8()),
        "Load");
    EXPECT_EQ(choice.Filter, "*.csv");
    EXPECT_EQ(choice.GetItemCount(), 1);  // loading scans
    for (const char* ext : {"all", ""}) {
        choice.LoadFromIni(dir.Write("all.ldm", QByteArray("[Load]\r\nExt=") + ext + "\r\n"),
                           "Load");
        EXPECT_EQ(choice.Filter, "*.*") << ext;
    }

    // Files written before the file name keys have no file name column.
    EXPECT_FALSE(choice.ShowFileNameColumn);
    EXPECT_FALSE(choice.FileNameWithoutExt);

    choice.DataFolder = dir.File("in");
    choice.Filter = "*.csv";
    choice.Recursive = true;
    choice.MoveFiles = true;
    choice.MoveToFolder = "/done";
    choice.ShowFileNameColumn = true;
    choice.FileNameWithoutExt = true;
    const QString path = dir.File("s.ldm");
    choice.SaveToIni(path, "Load");
    // SaveToIni writes exactly these seven keys, in this order.
    EXPECT_EQ(TIniFile(path).ReadSection("Load"),
              QStringList({"DataFolder", "Recursive", "Filter", "MoveFiles", "MoveToFolder",
                           "ShowFileNameColumn", "FileNameWithoutExt"}));
    TFolderChoiceOptions back;
    back.LoadFromIni(path, "Load");
    EXPECT_TRUE(back.SameAs(&choice));
    EXPECT_TRUE(back.MoveFiles);
    EXPECT_TRUE(back.ShowFileNameColumn);
    EXPECT_TRUE(back.FileNameWithoutExt);
    // Every saved value counts for a changed session.
    const std::vector<std::function<void(TFolderChoiceOptions&)>> changes = {
        [](TFolderChoiceOptions& o) { o.MoveToFolder = "/elsewhere"; },
        [](TFolderChoiceOptions& o) { o.MoveFiles = false; },
        [](TFolderChoiceOptions& o) { o.Recursive = false; },
        [](TFolderChoiceOptions& o) { o.ShowFileNameColumn = false; },
        [](TFolderChoiceOptions& o) { o.FileNameWithoutExt = false; },
    };
    // Each change is applied to a freshly loaded copy, and every one of them must make SameAs
    // false; the index names the change that failed.
    for (size_t i = 0; i < changes.size(); ++i) {
        TFolderChoiceOptions changed;
        changed.LoadFromIni(path, "Load");
        changes[i](changed);
        EXPECT_FALSE(changed.SameAs(&choice)) << i;
    }
}

// Only the paths passed to AfterConvertAll are moved, so "b.csv", which was scanned but not
// passed, stays in "in".
TEST(FolderChoiceOptions, MovesOnlyTheImportedFiles) {
    TTestDir dir;
    QDir().mkpath(dir.File("done"));
    for (const char* name : {"in/a.csv", "in/b.csv", "in/c.csv"}) dir.Write(name, "1");
    TFolderChoiceOptions choice;
    choice.DataFolder = dir.File("in");
    choice.MoveFiles = true;
    choice.MoveToFolder = dir.File("done");
    choice.AfterConvertAll({dir.File("in/a.csv"), dir.File("in/c.csv")});
    EXPECT_EQ(QDir(dir.File("done")).entryList(QDir::Files), QStringList({"a.csv", "c.csv"}));
    EXPECT_EQ(QDir(dir.File("in")).entryList(QDir::Files), QStringList({"b.csv"}));

    // Without MoveFiles nothing moves.
    choice.MoveFiles = false;
    choice.AfterConvertAll({dir.File("in/b.csv")});
    EXPECT_TRUE(QFileInfo::exists(dir.File("in/b.csv")));
}

// A file that cannot be moved (one of that name is already in the folder, or it is gone)
// stays, is never overwritten, and fails the step with a message naming both paths; the
// other files still move. A missing folder to move to is created.
TEST(FolderChoiceOptions, AFailedMoveIsAnErrorNamingBothPaths) {
    // Each file's content is its own name, so the byte checks below show which copy ended up
    // where.
    TTestDir dir;
    for (const char* name : {"in/a.csv", "in/b.csv", "done/a.csv"}) dir.Write(name, name);
    TFolderChoiceOptions choice;
    choice.DataFolder = dir.File("in");
    choice.MoveFiles = true;
    choice.MoveToFolder = dir.File("done");
    try {
        choice.AfterConvertAll(
            {dir.File("in/a.csv"), dir.File("in/b.csv"), dir.File("in/gone.csv")});
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains("Cannot move file \"" + dir.File("in/a.csv") + "\" to \"" +
                                         dir.File("done/a.csv") +
                                         "\": a file of that name is already there"))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("Cannot move file \"" + dir.File("in/gone.csv") + "\""));
        // "b.csv" moved without trouble, so it does not appear in the error.
        EXPECT_FALSE(e.Message().contains("b.csv")) << e.Message().toStdString();
    }
    EXPECT_EQ(ReadFileBytes(dir.File("done/a.csv")), QByteArray("done/a.csv"));
    EXPECT_EQ(ReadFileBytes(dir.File("in/a.csv")), QByteArray("in/a.csv"));
    // The "a.csv" in "done" is the one that was already there, and "b.csv" is the only file added.
    EXPECT_EQ(QDir(dir.File("done")).entryList(QDir::Files), QStringList({"a.csv", "b.csv"}));

    // "new/done" does not exist yet; the move creates it.
    choice.MoveToFolder = dir.File("new/done");
    dir.Write("in/c.csv", "c");
    choice.AfterConvertAll({dir.File("in/c.csv")});
    EXPECT_TRUE(QFileInfo::exists(dir.File("new/done/c.csv")));

    // Without a folder nothing moves (never into the root folder).
    choice.MoveToFolder = "  ";
    // A blank MoveToFolder with MoveFiles on throws, and the file is left in place.
    EXPECT_THROW(choice.AfterConvertAll({dir.File("in/a.csv")}), Exception);
    EXPECT_TRUE(QFileInfo::exists(dir.File("in/a.csv")));
}

// A session that moves imported files without saying where is refused when it is loaded.
TEST(FolderChoiceOptions, MoveFilesWithoutAFolderIsRefusedAtLoad) {
    // Loading checks MoveFiles against an empty MoveToFolder and throws a message naming the key
    // and the session file. The same empty folder loads without error when MoveFiles is 0.
    TTestDir dir;
    const QString file = dir.Write("job.ldm",
                                   "[Load]\r\nDataFolder=in\r\nMoveFiles=1\r\n"
                                   "MoveToFolder=\r\n");
    TFolderChoiceOptions choice;
    try {
        choice.LoadFromIni(file, "Load");
        FAIL() << "loaded";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains("\"MoveToFolder\" is empty")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(file));
    }
    dir.Write("job2.ldm", "[Load]\r\nDataFolder=in\r\nMoveFiles=0\r\nMoveToFolder=\r\n");
    EXPECT_NO_THROW(choice.LoadFromIni(dir.File("job2.ldm"), "Load"));
}

// SelectItem points the source at item 0. SourceName drops only the last extension ("a.b.csv"
// gives "a.b"), the item name keeps the full file name, and ShowFileNameColumn is passed on to the
// source.
TEST(FolderChoiceOptions, SelectItemPointsTheSourceAtTheFile) {
    TTestDir dir;
    dir.Write("in/a.b.csv", "1");
    TFolderChoiceOptions choice;
    choice.DataFolder = dir.File("in");
    choice.Filter = "*.csv";
    choice.ShowFileNameColumn = true;
    choice.AfterLoad();
    TCsvSourceOptions source;
    choice.SelectItem(&source, 0);
    EXPECT_EQ(source.SourceFile, dir.File("in/a.b.csv"));
    EXPECT_EQ(source.SourceName, "a.b");
    EXPECT_EQ(source.GetItemName(), "a.b.csv");
    EXPECT_TRUE(source.ShowFileNameColumn);
}

// Spellings of one folder (trailing slash, "./", "..", a link) are that folder; a folder
// inside the data folder is refused too, a sibling whose name starts alike is not.
TEST(FolderChoiceOptions, MoveToFolderIsComparedOnCanonicalPaths) {
    using P = TFolderChoiceOptions::TMoveToProblem;
    // CheckMoveToFolder is static. It gives None whenever MoveFiles is off, Empty for blank text
    // and Missing for a folder that does not exist. Otherwise it compares both folders as resolved
    // paths and reports SameAsData or InsideData.
    TTestDir dir;
    QDir().mkpath(dir.File("d/sub/deep"));
    QDir().mkpath(dir.File("d2"));
    QDir().mkpath(dir.File("out"));
    // The links must exist, since the cases that go through linkToD and linkToSub depend on them.
    ASSERT_TRUE(QFile::link(dir.File("d"), dir.File("linkToD")));
    ASSERT_TRUE(QFile::link(dir.File("d/sub"), dir.File("linkToSub")));
    const QString d = dir.File("d");
    const struct {
        QString Data;
        bool MoveFiles;
        QString MoveTo;
        P Expected;
    } cases[] = {
        {d, false, "", P::None},
        {d, true, "  ", P::Empty},
        {d, true, dir.File("nowhere"), P::Missing},
        {d, true, dir.File("out"), P::None},
        {d, true, dir.File("d2"), P::None},
        {d, true, d, P::SameAsData},
        {d, true, d + "/", P::SameAsData},
        {d + "/", true, d + "/./", P::SameAsData},
        {d, true, dir.File("d/sub/.."), P::SameAsData},
        {d, true, dir.File("linkToD"), P::SameAsData},
        {dir.File("linkToD/"), true, d, P::SameAsData},
        {d, true, dir.File("d/sub"), P::InsideData},
        {d, true, dir.File("d/sub/deep/"), P::InsideData},
        {d, true, dir.File("linkToSub"), P::InsideData},
        {dir.File("d/sub"), true, d, P::None},  // the parent of the data folder is fine
    };
    // The message shows the data folder and the move-to folder of any case that fails.
    for (const auto& c : cases)
        EXPECT_EQ(TFolderChoiceOptions::CheckMoveToFolder(c.Data, c.MoveFiles, c.MoveTo),
                  c.Expected)
            << c.Data.toStdString() << " -> " << c.MoveTo.toStdString();
}
