#include <gtest/gtest.h>

#include <QFile>

#include "app/USessionManager.h"
#include "base/UAppFolders.h"
#include "tests/common/TestSupport.h"

TEST(SessionManager, SaveDialogChecksOfAFileName) {
    QString error;
    EXPECT_EQ(TSessionManager::CheckSessionFileName("   ", "ldr", &error), "");
    EXPECT_EQ(error, "Please choose/enter Sessoin file.");

    // A bare name goes to the documents folder, blanks as "_", with the default extension;
    // the file written to try it is gone again (a first save would keep it as a backup).
    const QString expected = GetDocumentsTavrineFolder() + "my_job.ldr";
    QFile::remove(expected);
    EXPECT_EQ(TSessionManager::CheckSessionFileName(" my job ", "ldr", &error), expected);
    EXPECT_FALSE(QFile::exists(expected));

    TTestDir dir;
    const QString existing = dir.Write("kept.ldm", "[Load]\r\n");
    EXPECT_EQ(TSessionManager::CheckSessionFileName(existing, "ldr", &error), existing);
    EXPECT_EQ(ReadFileBytes(existing), "[Load]\r\n");

    const QString missingFolder = dir.File("no/such/folder/job");
    EXPECT_EQ(TSessionManager::CheckSessionFileName(missingFolder, "ldr", &error), "");
    EXPECT_TRUE(error.startsWith("Can not create Session file \"" + missingFolder + ".ldr\": "))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith(", please select another file."));
}
