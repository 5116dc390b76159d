#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/stored_form.h"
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
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FilesTest, InterruptedWriteLeavesTheOldContentIntact) {
    testsupport::TempDir dir;
    auto p = dir / "opt.dat";
    ASSERT_TRUE(files::WriteFileAtomic(p, "old content"));
    files::testing::FailNextWriteAfter(3);
    std::string error;
    EXPECT_FALSE(files::WriteFileAtomic(p, "new content that never lands", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(files::ReadFile(p).content, "old content");
}

TEST(FilesTest, ReaderTellsMissingFromUnreadable) {
    testsupport::TempDir dir;
    EXPECT_EQ(files::ReadFile(dir / "nope").status, files::ReadStatus::Missing);
    EXPECT_EQ(files::ReadFile(dir.path()).status, files::ReadStatus::Unreadable);
    EXPECT_FALSE(files::WriteFileAtomic(dir / "no-folder" / "x", "y"));
}

TEST(StoredForm, RoundTripsAnyText) {
    for (const std::string& text :
         std::vector<std::string>{"", "a", "ab", "abc", "<s uid=\"x\"/>", "한국어 テキスト",
                                  std::string(1000, '\xff')}) {
        std::string line = engine::EncodeStored(text);
        EXPECT_EQ(line.rfind("AF1:", 0), 0u);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        auto d = engine::DecodeStored(line + "\n");
        ASSERT_TRUE(d.text) << d.error;
        EXPECT_EQ(*d.text, text);
    }
    EXPECT_EQ(engine::EncodeStored("hello"), "AF1:aGVsbG8=:3610a686");
}

TEST(StoredForm, RejectsDamagedLines) {
    std::string good = engine::EncodeStored("<profile coin=\"100\"/>");
    std::string flipped = good;
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    std::string badCrc = good;
    badCrc.back() = badCrc.back() == '0' ? '1' : '0';
    for (const std::string& bad : std::vector<std::string>{
             "", "<profile/>", good.substr(0, good.size() - 1), good.substr(0, 12), flipped, badCrc,
             "AF1:aGVsbG8:3610a686", "AF1:aGVsbG8=:3610A686", "AF2:aGVsbG8=:3610a686",
             "AF1:aGVs bG8=:3610a686"}) {
        EXPECT_FALSE(engine::DecodeStored(bad).text) << bad;
    }
}

}  // namespace
