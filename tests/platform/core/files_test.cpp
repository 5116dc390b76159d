/*
 * Exercises whole-file reading, atomic writing and start-up cleanup on real files in a temporary
 * folder, then the one-line text encoding that carries a checksum. Failures come from a hook that
 * is told the step about to run: returning 0 lets it go on, returning an errno value makes it
 * fail. The hook works only while its scope object lives, so the tests lay down their starting
 * files first and install it afterwards. Results are judged by what is left on disk as well as by
 * the returned status.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/stored_form.h"
#include "tests/support/file_faults.h"
#include "tests/support/temp_dir.h"

namespace {

namespace files = engine::files;

TEST(FilesTest, AtomicWriteReplacesContentWithUserOnlyPermissions) {
    testsupport::TempDir dir;
    auto p = dir / "save_v1.dat";
    ASSERT_TRUE(files::WriteFileAtomic(p, "one"));
    ASSERT_TRUE(files::WriteFileAtomic(p, "two"));
    auto r = files::ReadFile(p);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.content, "two");
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    // The mask drops the file type bits that stat also puts in st_mode, leaving only the
    // permissions to compare.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FilesTest, InterruptedWriteLeavesTheOldContentIntact) {
    testsupport::TempDir dir;
    auto p = dir / "opt.dat";
    ASSERT_TRUE(files::WriteFileAtomic(p, "old content"));
    // Armed only after the old content is written, because the fault hits the next write,
    // whichever that is.
    files::testing::FailNextWriteAfter(3);
    std::string error;
    EXPECT_FALSE(files::WriteFileAtomic(p, "new content that never lands", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(files::ReadFile(p).content, "old content");
}

TEST(FilesTest, ReaderTellsMissingFromUnreadable) {
    testsupport::TempDir dir;
    EXPECT_EQ(files::ReadFile(dir / "nope").status, files::ReadStatus::Missing);
    // A folder exists but cannot be read as a file, so it must not be reported as Missing.
    EXPECT_EQ(files::ReadFile(dir.path()).status, files::ReadStatus::Unreadable);
    // The writer does not create parent folders; a path inside an absent one fails.
    EXPECT_FALSE(files::WriteFileAtomic(dir / "no-folder" / "x", "y"));
}

using FaultScope = testsupport::FileFaults;

// Sorted because directory_iterator gives no fixed order. Names starting with a dot are listed
// too, so a leftover temporary cannot go unnoticed.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FilesTest, AFileOverTheBoundIsRefusedBeforeAnyOfItIsRead) {
    testsupport::TempDir dir;
    auto p = dir / "big.dat";
    ASSERT_TRUE(files::WriteFileAtomic(p, std::string(1001, 'x')));
    int reads = 0;
    FaultScope faults([&](files::testing::Step step, const std::filesystem::path&) {
        if (step == files::testing::Step::Read) ++reads;
        return 0;
    });
    auto r = files::ReadFile(p, 1000);
    EXPECT_EQ(r.status, files::ReadStatus::TooLarge);
    EXPECT_TRUE(r.content.empty());
    EXPECT_EQ(reads, 0);
    // The bound is inclusive: 1001 bytes pass a bound of 1001, while the same file failed above
    // with 1000.
    EXPECT_EQ(files::ReadFile(p, 1001).content.size(), 1001u);
}

// A file read whole comes back byte for byte, also when it grew between the
// size being taken and the reading, and the bound still holds for the growth.
TEST(FilesTest, ReadsTheWholeFileAlsoWhenItGrowsWhileRead) {
    testsupport::TempDir dir;
    auto p = dir / "table.xml";
    std::string content;
    // Running numbers rather than one repeated letter, so a chunk lost, doubled or swapped shows
    // in the comparison. The loop stops at the first size of 100000 or more, which is 100004.
    for (int i = 0; content.size() < 100000; ++i) content += std::to_string(i) + ',';
    ASSERT_TRUE(files::WriteFileAtomic(p, content));
    EXPECT_EQ(files::ReadFile(p).content, content);
    ASSERT_TRUE(files::WriteFileAtomic(p, ""));
    EXPECT_TRUE(files::ReadFile(p).ok());
    EXPECT_EQ(files::ReadFile(p).content, "");

    const std::string tail(20000, 'g');
    // Builds a new hook for each round, with its own grown flag; a shared one would stay set after
    // the first round and the file would not grow in the second.
    auto growOnFirstRead = [&] {
        return [&, grown = false](files::testing::Step step, const std::filesystem::path&) mutable {
            // Reading may take several Read steps, and without the flag each would append the tail
            // again.
            if (step == files::testing::Step::Read && !grown) {
                grown = true;
                // The unnamed stream closes at the end of the statement, so the tail is in the
                // file before the read continues.
                std::ofstream(p, std::ios::app) << tail;
            }
            return 0;
        };
    };
    // With 100004 bytes of content and a tail of 20000, the bounds are 120004, which just fits the
    // grown file, and 120003, which is one byte short. Both exceed the size before growth, so the
    // second refusal can only come from checking during the read.
    for (size_t bound : {content.size() + tail.size(), content.size() + tail.size() - 1}) {
        // Written anew because the previous round left its tail in the file.
        ASSERT_TRUE(files::WriteFileAtomic(p, content));
        FaultScope faults(growOnFirstRead());
        auto r = files::ReadFile(p, bound);
        if (bound >= content.size() + tail.size()) {
            EXPECT_EQ(r.content, content + tail);
        } else {
            EXPECT_EQ(r.status, files::ReadStatus::TooLarge);
            EXPECT_TRUE(r.content.empty());
        }
    }
}

TEST(FilesTest, AReadThatFailsIsUnreadableNotMissing) {
    testsupport::TempDir dir;
    auto p = dir / "opt.dat";
    ASSERT_TRUE(files::WriteFileAtomic(p, "content"));
    using Step = files::testing::Step;
    for (auto [step, error] : {std::pair{Step::Open, EMFILE}, std::pair{Step::Open, EACCES},
                               std::pair{Step::Read, EIO}}) {
        // The init captures copy the structured bindings into ordinary variables, since lambdas
        // could not capture bindings directly before C++20.
        FaultScope faults([step = step, error = error](Step s, const std::filesystem::path&) {
            return s == step ? error : 0;
        });
        auto r = files::ReadFile(p);
        EXPECT_EQ(r.status, files::ReadStatus::Unreadable) << error;
        EXPECT_NE(r.error.find(std::strerror(error)), std::string::npos) << r.error;
        EXPECT_TRUE(r.content.empty());
    }
}

TEST(FilesTest, AWriteFailingAtAnyStepLeavesTheOldFileAndNoTemporary) {
    testsupport::TempDir dir;
    auto p = dir / "save_v1.dat";
    ASSERT_TRUE(files::WriteFileAtomic(p, "old"));
    using Step = files::testing::Step;
    // Covers the steps up to and including the rename, where failure must change nothing. The
    // rounds share one file, so each relies on the one before having kept "old".
    for (auto [step, error] :
         {std::pair{Step::Create, ENOSPC}, std::pair{Step::Write, ENOSPC},
          std::pair{Step::Write, EIO}, std::pair{Step::Sync, EIO}, std::pair{Step::Rename, EIO}}) {
        FaultScope faults([step = step, error = error](Step s, const std::filesystem::path&) {
            return s == step ? error : 0;
        });
        std::string why;
        EXPECT_FALSE(files::WriteFileAtomic(p, "new", &why)) << static_cast<int>(step);
        EXPECT_NE(why.find(std::strerror(error)), std::string::npos) << why;
        // The hook is still active here, but it fails only a step of the writer, so this read goes
        // through.
        EXPECT_EQ(files::ReadFile(p).content, "old");
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"save_v1.dat"});
    }
    // A folder that cannot be flushed: the new content is in place, but the
    // write may not survive a power loss, so it is not reported as done.
    FaultScope faults(
        [](Step s, const std::filesystem::path&) { return s == Step::SyncFolder ? EIO : 0; });
    // The rename has already happened when the folder is flushed, so callers cannot take a false
    // result as proof that the old content is still there.
    EXPECT_FALSE(files::WriteFileAtomic(p, "new"));
    EXPECT_EQ(files::ReadFile(p).content, "new");
}

TEST(FilesTest, StartUpRemovesOnlyWhatInterruptedWritesLeft) {
    testsupport::TempDir dir;
    ASSERT_TRUE(files::WriteFileAtomic(dir / "save_v1.dat", "kept"));
    files::testing::FailNextWriteAfter(2);  // a real leftover, named by the writer
    ASSERT_FALSE(files::WriteFileAtomic(dir / "save_v1.dat", "lost"));
    // Unlike a step that returns an error, this simulated interruption leaves the temporary
    // behind, next to the kept file.
    ASSERT_EQ(Names(dir.path()).size(), 2u);
    // Two shapes count as leftovers: a name ending in .link-tmp, and a dot, a name, then .tmp-
    // with six letters or digits. The others each miss by a little: no name before .tmp-, a suffix
    // of two characters, no leading dot, a character that is neither letter nor digit, or a plain
    // backup.
    const std::vector<std::string> leftovers = {"save_v1.dat.bak.link-tmp", ".opt.dat.tmp-A1b2C3"};
    const std::vector<std::string> others = {".tmp-abcdef", ".save.tmp-ab", "x.tmp-abcdef",
                                             ".save.tmp-abc!ef", "save_v1.dat.bak"};
    for (const auto& name : leftovers) std::ofstream(dir / name) << "x";
    for (const auto& name : others) std::ofstream(dir / name) << "x";
    // The name fits the pattern, but it is a folder, and folders must stay.
    std::filesystem::create_directory(dir / ".folder.tmp-abcdef");

    // Three are the two made by hand plus the one left by the failed write.
    EXPECT_EQ(files::RemoveLeftoverTemporaries(dir.path()), 3);
    std::vector<std::string> expected = others;
    expected.push_back("save_v1.dat");
    expected.push_back(".folder.tmp-abcdef");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.path()), expected);
    EXPECT_EQ(files::ReadFile(dir / "save_v1.dat").content, "kept");
}

TEST(StoredForm, RoundTripsAnyText) {
    // Lengths 0 to 3 go through the base64 padding cases, and the 0xff bytes show that the text
    // need not be valid UTF-8.
    for (const std::string& text :
         std::vector<std::string>{"", "a", "ab", "abc", "<s uid=\"x\"/>", "한국어 テキスト",
                                  std::string(1000, '\xff')}) {
        std::string line = engine::EncodeStored(text);
        EXPECT_EQ(line.rfind("AF1:", 0), 0u);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // A trailing newline is accepted, so a line can be decoded as it stands in a file.
        auto d = engine::DecodeStored(line + "\n");
        ASSERT_TRUE(d.text) << d.error;
        EXPECT_EQ(*d.text, text);
    }
    // Pins the format itself, which a round trip cannot do: the mark, the base64 of the text, and
    // its CRC-32 as eight lowercase hex digits. Changing it would make lines already stored
    // unreadable.
    EXPECT_EQ(engine::EncodeStored("hello"), "AF1:aGVsbG8=:3610a686");
}

TEST(StoredForm, RejectsDamagedLines) {
    std::string good = engine::EncodeStored("<profile coin=\"100\"/>");
    std::string flipped = good;
    // Index 10 lies in the payload, after the four characters of the mark. The choice of A or B
    // guarantees a change and still gives valid base64, so only the checksum can catch it.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    std::string badCrc = good;
    badCrc.back() = badCrc.back() == '0' ? '1' : '0';
    // After the two altered copies come lines whose form alone is wrong: missing padding,
    // uppercase checksum digits, another mark, and a space within the payload.
    for (const std::string& bad : std::vector<std::string>{
             "", "<profile/>", good.substr(0, good.size() - 1), good.substr(0, 12), flipped, badCrc,
             "AF1:aGVsbG8:3610a686", "AF1:aGVsbG8=:3610A686", "AF2:aGVsbG8=:3610a686",
             "AF1:aGVs bG8=:3610a686"}) {
        EXPECT_FALSE(engine::DecodeStored(bad).text) << bad;
    }
}

}  // namespace
