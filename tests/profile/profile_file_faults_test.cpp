// The profile's files under failure: a save cut off after any step of the
// file layer, a full disk and files that cannot be read, each followed by a
// damage to the main file. Whatever happens, the next start loads the last
// profile whose save was acknowledged or the one before it, never a new one.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/stored_form.h"
#include "tests/profile/profile_fixture.h"
#include "tests/support/file_faults.h"

namespace {

namespace fs = std::filesystem;
using engine::files::testing::Step;
using testsupport::FileFaults;

enum class Damage { None, OverwrittenInPlace, TruncatedInPlace, Deleted };
constexpr Damage kDamages[] = {Damage::None, Damage::OverwrittenInPlace, Damage::TruncatedInPlace,
                               Damage::Deleted};

const char* Name(Damage d) {
    switch (d) {
        case Damage::None:
            return "no damage";
        case Damage::OverwrittenInPlace:
            return "overwritten in place";
        case Damage::TruncatedInPlace:
            return "truncated in place";
        case Damage::Deleted:
            return "deleted";
    }
    return "";
}

class ProfileFileFaults : public profiletest::ProfileTest {
protected:
    fs::path Main() const { return h.saveDir() / "save_v1.dat"; }
    fs::path Backup() const { return h.saveDir() / "save_v1.dat.bak"; }

    // From an empty folder: the profiles with 100 and then 200 coins saved
    // and acknowledged.
    void TwoAcknowledgedSaves() {
        for (const auto& entry : fs::directory_iterator(h.saveDir()))
            if (entry.is_regular_file()) fs::remove(entry.path());
        UserManager::Clear();
        for (int coins : {100, 200}) {
            UserManager::SetFood(coins);
            ASSERT_TRUE(UserManager::Save());
        }
        UserManager::SetFood(300);  // the save in flight
    }

    // Every file of the save folder with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(h.saveDir()))
            if (entry.is_regular_file())
                files[entry.path().filename().string()] =
                    engine::files::ReadFile(entry.path()).content;
        return files;
    }

    // Damage that reaches the file's bytes on disk, as a failing drive or a
    // stray write would: whatever shares them shares the damage.
    void DamageMain(Damage damage) {
        if (!fs::exists(Main())) return;
        switch (damage) {
            case Damage::None:
                break;
            case Damage::OverwrittenInPlace: {
                std::fstream f(Main(), std::ios::in | std::ios::out | std::ios::binary);
                f.seekp(8);
                f.write("#####", 5);
                break;
            }
            case Damage::TruncatedInPlace:
                fs::resize_file(Main(), fs::file_size(Main()) / 2);
                break;
            case Damage::Deleted:
                fs::remove(Main());
                break;
        }
    }

    // The backup is never a second name for the main file's bytes.
    void ExpectSeparateBytes(const std::string& context) {
        struct stat a {
        }, b{};
        if (::stat(Main().c_str(), &a) != 0 || ::stat(Backup().c_str(), &b) != 0) return;
        EXPECT_NE(a.st_ino, b.st_ino) << context;
    }

    // The next start: no faults, leftovers of the interrupted write removed,
    // the profile loaded. Its coins.
    int64_t Restart() {
        engine::files::testing::SetFaultHook(nullptr);
        engine::files::RemoveLeftoverTemporaries(h.saveDir());
        EXPECT_TRUE(UserManager::Load());
        EXPECT_EQ(UserManager::FileReadFailure(), "");
        for (const auto& [name, bytes] : Files())
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
        return UserManager::GetFood();
    }

    // Runs the save in flight under the hook, damages the main file, starts
    // again: the coins loaded must be those of the last acknowledged save or
    // the one before it (or the save in flight when the main file is intact).
    void SaveDamageAndRestart(const engine::files::testing::FaultHook& hook,
                              const std::string& context) {
        for (Damage damage : kDamages) {
            const std::string where = context + ", then " + Name(damage);
            TwoAcknowledgedSaves();
            bool acknowledged;
            {
                FileFaults faults(hook);
                acknowledged = UserManager::Save();
            }
            ExpectSeparateBytes(where);
            DamageMain(damage);
            std::set<int64_t> allowed =
                acknowledged ? std::set<int64_t>{300, 200} : std::set<int64_t>{200, 100};
            if (damage == Damage::None)
                allowed = acknowledged ? std::set<int64_t>{300} : std::set<int64_t>{300, 200};
            int64_t loaded = Restart();
            EXPECT_TRUE(allowed.count(loaded)) << where << ": loaded " << loaded;
            ExpectSeparateBytes(where + ", after the restart");
        }
    }
};

TEST_F(ProfileFileFaults, ASaveCutOffAfterAnyStepLosesAtMostTheSaveInFlight) {
    TwoAcknowledgedSaves();
    std::vector<Step> steps;
    {
        FileFaults counting([&](Step step, const fs::path&) {
            steps.push_back(step);
            return 0;
        });
        ASSERT_TRUE(UserManager::Save());
    }
    ASSERT_FALSE(steps.empty());

    // The process dies before step k: that step and every later one never
    // happen, the clean-up of the temporary file included.
    for (size_t k = 0; k <= steps.size(); ++k) {
        size_t seen = 0;
        SaveDamageAndRestart([&seen, k](Step, const fs::path&) { return seen++ >= k ? EIO : 0; },
                             "cut off before step " + std::to_string(k));
    }
}

TEST_F(ProfileFileFaults, AFullDiskFailsTheSaveAndLosesNothing) {
    // The disk fills up at the n-th step that needs space.
    for (int n = 0; n < 6; ++n) {
        int seen = 0;
        SaveDamageAndRestart(
            [&seen, n](Step step, const fs::path&) {
                bool needsSpace = step == Step::Create || step == Step::Write || step == Step::Sync;
                return needsSpace && seen++ >= n ? ENOSPC : 0;
            },
            "disk full from space step " + std::to_string(n));
    }
}

TEST_F(ProfileFileFaults, AMainFileUnreadableWhenSavingIsLeftAsItIs) {
    SaveDamageAndRestart(
        [this](Step step, const fs::path& file) {
            return step == Step::Read && file == Main() ? EIO : 0;
        },
        "main file unreadable");
}

TEST_F(ProfileFileFaults, FilesUnreadableAtLoadAreLeftAloneAndNothingIsSavedOverThem) {
    struct Case {
        const char* name;
        std::string file;  // the one that cannot be read
        Step step;
        int error;
        Damage before;  // what had happened to the main file
        int64_t next;   // the coins the next start loads
    };
    const Case cases[] = {
        {"an I/O error", "save_v1.dat", Step::Read, EIO, Damage::None, 200},
        {"no free descriptors", "save_v1.dat", Step::Open, EMFILE, Damage::None, 200},
        {"no access", "save_v1.dat", Step::Open, EACCES, Damage::None, 200},
        {"a damaged file, its backup unreadable", "save_v1.dat.bak", Step::Read, EIO,
         Damage::OverwrittenInPlace, 100},
        {"a missing file, its backup unreadable", "save_v1.dat.bak", Step::Open, EIO,
         Damage::Deleted, 100},
    };
    for (const Case& c : cases) {
        TwoAcknowledgedSaves();
        DamageMain(c.before);
        const auto before = Files();
        {
            FileFaults faults([&](Step step, const fs::path& file) {
                return step == c.step && file.filename() == c.file ? c.error : 0;
            });
            testsupport::LogCapture log;
            EXPECT_TRUE(UserManager::Load()) << c.name;
            EXPECT_NE(UserManager::FileReadFailure().find(c.file + " could not be read"),
                      std::string::npos)
                << c.name << ": " << UserManager::FileReadFailure();
            EXPECT_EQ(UserManager::GetFood(), 0) << c.name;
            EXPECT_TRUE(log.Contains("nothing is saved")) << c.name;
        }
        // Readable again later in the run, the files still may not be saved
        // over: what is in memory is not what they hold.
        UserManager::SetFood(999);
        EXPECT_FALSE(UserManager::Save()) << c.name;
        EXPECT_FALSE(UserManager::SaveToFile(engine::EncodeStored("<save><info/></save>")))
            << c.name;
        EXPECT_EQ(Files(), before) << c.name;

        EXPECT_EQ(Restart(), c.next) << c.name;
        EXPECT_TRUE(UserManager::Save()) << c.name;  // a load that reads them lifts the hold
    }
}

class StartWithAnUnreadableProfile : public profiletest::ProfileTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Util::WriteStringToFile(R"(<save><info food="7"/></save>)", "save_v1.dat"));
        engine::files::testing::SetFaultHook([](Step step, const fs::path& file) {
            return step == Step::Read && file.filename() == "save_v1.dat" ? EIO : 0;
        });
        loadAtStart = true;
        ProfileTest::SetUp();
        engine::files::testing::SetFaultHook(nullptr);
    }
    void TearDown() override { engine::files::testing::SetFaultHook(nullptr); }
};

TEST_F(StartWithAnUnreadableProfile, ThePlayerIsToldAndNothingIsSaved) {
    OkCancelUI* popup = profiletest::TopPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_msgText->text(), "profile_read_failure");
    EXPECT_FALSE(UserManager::Save());
    EXPECT_EQ(Util::ReadStringFromFile("save_v1.dat"), R"(<save><info food="7"/></save>)");
}

}  // namespace
