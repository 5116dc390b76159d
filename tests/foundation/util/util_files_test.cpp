/*
 * Exercises the save file helpers on a real folder supplied by the harness: where a name resolves
 * on each platform, the encoded text form, the raw line form, and what a read reports for unusable
 * files. Each test builds its EngineHarness first, because the static Util calls take the device
 * and its folders from the running engine. The string pair encodes and decodes, while the raw pair
 * moves the encoded line as it stands. Where a test needs exact bytes on disk it writes them with
 * std::ofstream, past the helpers.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/util/util.h"
#include "platform/core/device.h"
#include "platform/core/files.h"
#include "platform/core/stored_form.h"
#include "tests/support/engine_harness.h"

namespace {

std::string FileText(const std::filesystem::path& p) {
    return engine::files::ReadFile(p).content;
}

TEST(UtilFiles, SaveFolderIsTheDataFolderOnLinux) {
    testsupport::EngineHarness h;
    EXPECT_EQ(Util::PathForDocumentsFile("opt.dat"), h.saveDir().generic_string() + "/opt.dat");
}

TEST(UtilFiles, SaveFolderOnPhones) {
    testsupport::EngineHarness h;
    // Phone paths start from the parent of dataFolder: "/var/app/files" loses its last part, then
    // Android adds the file name directly and iPhone goes through "Documents".
    h.engine().mutableDevice().dataFolder = "/var/app/files";
    h.engine().mutableDevice().platform = engine::PlatformKind::Android;
    EXPECT_EQ(Util::PathForDocumentsFile("opt.dat"), "/var/app/opt.dat");
    h.engine().mutableDevice().platform = engine::PlatformKind::IPhone;
    EXPECT_EQ(Util::PathForDocumentsFile("opt.dat"), "/var/app/Documents/opt.dat");
}

TEST(UtilFiles, StoredTextRoundTrip) {
    testsupport::EngineHarness h;
    EXPECT_EQ(Util::ReadStringFromFile("save_v1.dat"), std::nullopt);

    const std::string text = "<user name=\"좀비 사냥꾼\" coin=\"1200\"/>";
    ASSERT_TRUE(Util::WriteStringToFile(text, "save_v1.dat"));
    EXPECT_EQ(Util::ReadStringFromFile("save_v1.dat"), text);

    // One ASCII line in the stored form, ending in a line break.
    std::string onDisk = FileText(h.saveDir() / "save_v1.dat");
    // With position 0, rfind can match only at the very start, so this is a prefix check.
    EXPECT_EQ(onDisk.rfind("AF1:", 0), 0u);
    // The first line break is also the last byte, so the file holds exactly one line.
    EXPECT_EQ(onDisk.find('\n'), onDisk.size() - 1);
    EXPECT_EQ(Util::ReadRawFromFile("save_v1.dat"), onDisk.substr(0, onDisk.size() - 1));

    // The raw line carried elsewhere and written back reads as the same text.
    ASSERT_TRUE(Util::WriteRawToFile(*Util::ReadRawFromFile("save_v1.dat"), "copy.dat"));
    EXPECT_EQ(Util::ReadStringFromFile("copy.dat"), text);
}

TEST(UtilFiles, DamagedEmptyAndMissingFilesReadAsNone) {
    testsupport::EngineHarness h;
    testsupport::LogCapture log;
    ASSERT_TRUE(Util::WriteStringToFile("hello", "a.dat"));
    std::string line = *Util::ReadRawFromFile("a.dat");
    // Index 6 lies behind the four-character "AF1:" prefix, so the form is still recognised and
    // the damage sits in the encoded part. Choosing between 'A' and 'B' guarantees that the
    // character really changes.
    line[6] = line[6] == 'A' ? 'B' : 'A';
    ASSERT_TRUE(Util::WriteRawToFile(line, "a.dat"));
    std::ofstream(h.saveDir() / "empty.dat", std::ios::binary).flush();

    struct Case {
        const char* file;
        StoredFileRead::Status status;
    };
    const Case cases[] = {
        {"a.dat", StoredFileRead::Status::Damaged},
        {"empty.dat", StoredFileRead::Status::Empty},
        {"never.dat", StoredFileRead::Status::Missing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::ReadStoredFile(c.file).status, c.status) << c.file;
        EXPECT_EQ(Util::ReadStringFromFile(c.file), std::nullopt) << c.file;
    }
    EXPECT_TRUE(log.Contains("a.dat is damaged"));
    EXPECT_EQ(Util::ReadRawFromFile("empty.dat"), std::nullopt);
}

TEST(UtilFiles, OneLineFilesOverTheBoundAreRefused) {
    testsupport::EngineHarness h;
    testsupport::LogCapture log;
    // A good stored line padded with the trailing blanks a read ignores, so
    // the file is exactly at the bound, then one byte over it.
    std::string line = engine::EncodeStored("<save/>");
    // The bound is 1048576 bytes. The line becomes 1048575 long, its line break brings at.dat to
    // the bound exactly, and the extra blank makes over.dat 1048577.
    line.resize(Util::kMaxStoredFileBytes - 1, ' ');
    std::ofstream(h.saveDir() / "at.dat", std::ios::binary) << line << '\n';
    std::ofstream(h.saveDir() / "over.dat", std::ios::binary) << line << " \n";

    EXPECT_EQ(Util::ReadStringFromFile("at.dat"), "<save/>");
    // The raw read keeps the padding blanks; only decoding ignores them.
    EXPECT_EQ(Util::ReadRawFromFile("at.dat"), line);
    StoredFileRead over = Util::ReadStoredFile("over.dat");
    EXPECT_EQ(over.status, StoredFileRead::Status::Damaged);
    EXPECT_NE(over.error.find("larger than 1048576 bytes"), std::string::npos) << over.error;
    EXPECT_EQ(Util::ReadRawFromFile("over.dat"), std::nullopt);
    EXPECT_TRUE(log.Contains("cannot read over.dat: larger than"));
}

TEST(UtilFiles, RawLineWithLineBreakIsRefused) {
    testsupport::EngineHarness h;
    testsupport::LogCapture log;
    ASSERT_TRUE(Util::WriteRawToFile("first", "r.dat"));
    EXPECT_FALSE(Util::WriteRawToFile("two\nlines", "r.dat"));
    // A refused write must leave the old file as it was, so the line break has to be noticed
    // before the file is replaced.
    EXPECT_EQ(Util::ReadRawFromFile("r.dat"), "first");
    EXPECT_TRUE(log.Contains("line break"));
}

TEST(UtilFiles, WindowsLineEndingIsNotPartOfTheLine) {
    testsupport::EngineHarness h;
    std::ofstream(h.saveDir() / "w.dat", std::ios::binary) << "line\r\nsecond\n";
    // A raw read ends at the first line break, drops the carriage return before it and ignores
    // later lines.
    EXPECT_EQ(Util::ReadRawFromFile("w.dat"), "line");
}

}  // namespace
