// The journal's file on a real disk: lines appended whole, a cut line not
// taking the next one with it, refusals as values, nothing but a regular file
// touched.
#include "persistence/journal_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace tempolaris {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr char kHeader[] = "Datum,Alarm";

// The folders in this path do not exist yet, so Append has to make them. Both calls pass the
// header, and it must land in the file once.
TEST(JournalFile, AppendMakesTheFolderWritesTheHeaderOnceAndReadsBack) {
  TempFolder folder;
  JournalFile file;
  file.SetFileName(folder.File("data/Tempolaris/Verlauf.csv"));
  ASSERT_TRUE(file.Append(kHeader, "a,1").ok);
  ASSERT_TRUE(file.Append(kHeader, "b,\"2, 3\"").ok);
  EXPECT_EQ(ReadBytes(file.FileName()), "Datum,Alarm\na,1\nb,\"2, 3\"\n");
  const JournalRead read = file.ReadAll();
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.lines, (std::vector<std::string>{kHeader, "a,1", "b,\"2, 3\""}));
  struct stat info {};
  // The mask drops the file type bits that st_mode also carries, leaving the permissions: read and
  // write for the owner, nothing for anyone else.
  ASSERT_EQ(::stat(file.FileName().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(JournalFile, ALineCutShortByACrashDoesNotSwallowTheNextOne) {
  TempFolder folder;
  JournalFile file;
  file.SetFileName(folder.File("Verlauf.csv"));
  // The content stops at "b," with no line feed. Append has to end that line before adding its
  // own, or the two would read back as one, "b,c,3".
  WriteBytes(file.FileName(), "Datum,Alarm\na,1\nb,");
  ASSERT_TRUE(file.Append(kHeader, "c,3").ok);
  EXPECT_EQ(file.ReadAll().lines, (std::vector<std::string>{kHeader, "a,1", "b,", "c,3"}));
}

TEST(JournalFile, AMissingFileReadsAsEmptyAndCrlfLinesReadWithoutTheirEnds) {
  TempFolder folder;
  JournalFile file;
  file.SetFileName(folder.File("Verlauf.csv"));
  const JournalRead none = file.ReadAll();
  // Success with no lines, so a caller can tell a journal not yet begun from the refusal a pipe
  // gets below.
  EXPECT_TRUE(none.ok);
  EXPECT_TRUE(none.lines.empty());
  WriteBytes(file.FileName(), "Datum,Alarm\r\na,1\r\n");
  EXPECT_EQ(file.ReadAll().lines, (std::vector<std::string>{kHeader, "a,1"}));
}

TEST(JournalFile, AFileThatCannotBeWrittenIsRefusedWithItsNameAndReason) {
  TempFolder folder;
  // A regular file stands where the path needs a folder. That fails for every user, while
  // permission bits would not stop root.
  WriteBytes(folder.File("not-a-folder"), "x");
  JournalFile file;
  file.SetFileName(folder.File("not-a-folder/Verlauf.csv"));
  const WriteResult result = file.Append(kHeader, "a,1");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find(file.FileName()), std::string::npos) << result.message;
  EXPECT_EQ(ReadBytes(folder.File("not-a-folder")), "x");
}

TEST(JournalFile, APipeAtThePathIsNeitherReadNorWrittenAndNothingBlocks) {
  TempFolder folder;
  JournalFile file;
  file.SetFileName(folder.File("Verlauf.csv"));
  // A plain open of a pipe waits for the other end. Nobody holds it here, so such an open would
  // hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(file.FileName().c_str(), 0600), 0);
  EXPECT_FALSE(file.ReadAll().ok);
  EXPECT_FALSE(file.Append(kHeader, "a,1").ok);
}

TEST(JournalFile, ReplaceWritesAllLinesAtOnceAndLeavesNoTemporaryFile) {
  TempFolder folder;
  JournalFile file;
  file.SetFileName(folder.File("Verlauf.csv"));
  ASSERT_TRUE(file.Append(kHeader, "old,1").ok);
  ASSERT_TRUE(file.Replace({kHeader, "new,2"}).ok);
  EXPECT_EQ(ReadBytes(file.FileName()), "Datum,Alarm\nnew,2\n");
  // A temporary file left behind would show up as a second entry.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Verlauf.csv"});
  ASSERT_TRUE(file.Export(folder.File("export.csv"), {kHeader, "x,1"}).ok);
  EXPECT_EQ(ReadBytes(folder.File("export.csv")), "Datum,Alarm\nx,1\n");
  // Unlike Append with its journal path, Export does not make the folder "none".
  const WriteResult refused = file.Export(folder.File("none/export.csv"), {kHeader});
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.message.find("exportiert"), std::string::npos);
}

}  // namespace
}  // namespace tempolaris
