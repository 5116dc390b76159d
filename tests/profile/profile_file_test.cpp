/*
 * Checks what the save file contains and how loading turns it back into the managers' state. Many
 * tests write a small XML document in the stored form, call UserManager::Load and read the result
 * through the managers' getters; others compare the written text exactly. Entries that are out of
 * range, repeated or unknown are expected to be clamped, skipped, kept or defaulted while the load
 * still succeeds, whereas a document that is bad as a whole is set aside and the backup takes its
 * place. The managers' state is static, so tests clear or overwrite it before Load to prove that a
 * value came from the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/stored_form.h"
#include "profile/profile_document.h"
#include "tests/profile/golden_profile.h"
#include "tests/profile/profile_fixture.h"

namespace {

using profiletest::ProfileTest;

// Offers two ways to place a save file: WriteProfile encodes the XML first, while WriteRawLine
// writes the bytes as given, which is how damaged files are made.
class ProfileFile : public ProfileTest {
protected:
    // Writes a profile document as the save file, in the stored form.
    void WriteProfile(const std::string& xml) {
        ASSERT_TRUE(Util::WriteStringToFile(xml, "save_v1.dat"));
    }
    void WriteRawLine(const std::string& line) {
        ASSERT_TRUE(Util::WriteRawToFile(line, "save_v1.dat"));
    }
    // Gives the mounted weapon of classes 1 to 8 in order, so class n sits at index n - 1: the AR
    // class, 4, is the fourth number in the expected lists.
    std::vector<int> Mounts() {
        std::vector<int> ids;
        for (int d = 1; d <= 8; ++d)
            ids.push_back(WeaponManager::GetMountedID(static_cast<WEAPON_DETAIL>(d)));
        return ids;
    }
};

TEST_F(ProfileFile, AFullProfileSavesToOneExactLine) {
    profiletest::PopulateGoldenProfile();
    // Populating the golden profile leaves the count at 2, which is why the text is compared with
    // GoldenText(2).
    EXPECT_EQ(UserManager::_saveCount, 2);
    const std::string text = StoredText("save_v1.dat");
    EXPECT_EQ(text, profiletest::GoldenText(2));
    // The file itself is that text in the stored form, on one line.
    EXPECT_EQ(UserManager::LoadFromFile(), engine::EncodeStored(text));
}

TEST_F(ProfileFile, AndLoadsBackIntoAllSixManagers) {
    profiletest::PopulateGoldenProfile();
    UserManager::Clear();
    // A guard on the test itself: if the id survived Clear, finding it after Load would prove
    // nothing.
    ASSERT_NE(BackendManager::_uniqueID, profiletest::kGoldenId);
    ASSERT_TRUE(UserManager::Load());

    EXPECT_EQ(BackendManager::_uniqueID, profiletest::kGoldenId);
    EXPECT_EQ(UserManager::_saveCount, 2);
    EXPECT_FALSE(UserManager::_firstRun);
    EXPECT_EQ(UserManager::GetNickname(), profiletest::kGoldenNick);
    // Far above the 32-bit limit of about 2.1 billion, so a narrower type on the way would change
    // it.
    EXPECT_EQ(UserManager::GetFood(), 1234567890123);
    EXPECT_TRUE(UserManager::_tutorialFinish);
    EXPECT_EQ(UserManager::_adTime[2], 3000);
    EXPECT_EQ(UserManager::GetExp(MAIN_MODE::TEAM), 990);
    EXPECT_EQ(UserManager::GetRoomName(), "den");
    EXPECT_EQ(UserManager::GetWeaponKillCount(WEAPON_DETAIL::AR), 7);
    // A float holds this number exactly, being below 16777216, but text with only six significant
    // digits would bring it back as 12345700.
    EXPECT_FLOAT_EQ(UserManager::GetZombieModeStageScore(), 12345678.0f);
    EXPECT_FLOAT_EQ(UserManager::GetZombieModePlayTime(), 12345678.0f);

    // The -1 entry keeps its place in the list, so the ids after it do not move up.
    EXPECT_EQ(EmoticonManager::GetMountedList(), (std::vector<int>{1, -1, 3, 10}));
    EXPECT_TRUE(EmoticonManager::IsCollected(10));
    EXPECT_EQ(AbilityManager::GetLevel(PLAY_TYPE::HUMAN, ABILITY::PLAYER_HP), 2);
    EXPECT_EQ(AbilityManager::GetLevel(PLAY_TYPE::ZOMBIE, ABILITY::PLAYER_HP), 1);
    EXPECT_EQ(SkinManager::GetMountedID(), 2);
    EXPECT_TRUE(SkinManager::IsCollected(2));
    EXPECT_EQ(Mounts(), (std::vector<int>{2101, 2102, 2103, 4201, 4301, 2106, 2107, 2108}));
    EXPECT_EQ(WeaponManager::GetUpgradeLevel(WEAPON_DETAIL::HG, WEAPON_VALUE::POWER), 3);
    EXPECT_EQ(WeaponManager::GetUpgradeLevel(WEAPON_DETAIL::AR, WEAPON_VALUE::TIME), 2);
    EXPECT_TRUE(WeaponManager::IsCollected(4301));
    EXPECT_EQ(AchievementManager::GetCurrentData()->_id, 1);
    EXPECT_EQ(AchievementManager::GetCount(), 4);

    // Nothing is lost or reordered on the way: the next save is the same
    // document one count later.
    UserManager::Save();
    EXPECT_EQ(StoredText("save_v1.dat"), profiletest::GoldenText(3));
}

TEST_F(ProfileFile, AFreshInstallLoadsNothing) {
    const std::string id = BackendManager::_uniqueID;
    // With neither a file nor a backup, Load returns false and the defaults, such as 1000 points
    // of experience, stand.
    EXPECT_FALSE(UserManager::Load());
    EXPECT_EQ(UserManager::GetExp(MAIN_MODE::SOLO), 1000);
    EXPECT_TRUE(UserManager::_firstRun);
    EXPECT_EQ(BackendManager::_uniqueID, id);  // the device keeps the id it logs in with
}

TEST_F(ProfileFile, AnEmptyInfoGivesEveryDefault) {
    WriteProfile("<save><info/></save>");
    const std::string id = BackendManager::_uniqueID;
    ASSERT_TRUE(UserManager::Load());
    // A file was loaded, so this is no first run, even though the file carried no values.
    EXPECT_FALSE(UserManager::_firstRun);
    EXPECT_EQ(BackendManager::_uniqueID, id);  // no "uid": the id stays
    EXPECT_EQ(UserManager::GetADLevel(), 1);
    // Three emoticons are mounted by default although there are four slots; the list is not padded
    // to the slot count.
    EXPECT_EQ(EmoticonManager::GetMountedList(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(EmoticonManager::GetMaxSlot(), 4);
    EXPECT_EQ(SkinManager::GetMountedID(), 0);
    EXPECT_TRUE(SkinManager::IsCollected(0));
    EXPECT_EQ(Mounts(), (std::vector<int>{2101, 2102, 2103, 2104, 2105, 2106, 2107, 2108}));
    EXPECT_TRUE(AbilityManager::GetLevelDic(PLAY_TYPE::HUMAN)->empty());
    EXPECT_TRUE(AbilityManager::GetLevelDic(PLAY_TYPE::ZOMBIE)->empty());

    WriteProfile(R"(<save><info uid=""/></save>)");
    ASSERT_TRUE(UserManager::Load());
    EXPECT_EQ(BackendManager::_uniqueID, id);  // an empty "uid" neither
}

TEST_F(ProfileFile, EmoticonSlotCountsAreKeptBetweenFourAndSixteen) {
    struct Row {
        const char* max;
        int slots;
    };
    // The limit is clamped at both ends: 2 and -3 become 4, 40 becomes 16, and 6 and 16 pass
    // unchanged.
    for (Row row : {Row{"2", 4}, Row{"6", 6}, Row{"16", 16}, Row{"40", 16}, Row{"-3", 4}}) {
        WriteProfile(std::string(R"(<save><info/><emoticon_slot_list max=")") + row.max +
                     R"("><emoticon id="2"/><emoticon id="-1"/></emoticon_slot_list></save>)");
        ASSERT_TRUE(UserManager::Load());
        EXPECT_EQ(EmoticonManager::GetMaxSlot(), row.slots) << row.max;
        // Raising the slot count does not lengthen the list: two stored entries stay two even with
        // sixteen slots.
        EXPECT_EQ(EmoticonManager::GetMountedList(), (std::vector<int>{2, -1})) << row.max;
    }
    WriteProfile(R"(<save><info/><emoticon_list/><emoticon_slot_list/></save>)");
    ASSERT_TRUE(UserManager::Load());  // empty lists get the defaults
    EXPECT_EQ(EmoticonManager::GetMountedList(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(EmoticonManager::IsCollected(3));
}

TEST_F(ProfileFile, SlotsPastTheSlotCountAreCutOnLoad) {
    struct Row {
        const char* maxAttribute;
        int slots;
    };
    for (Row row :
         {Row{R"( max="4")", 4}, Row{R"( max="6")", 6}, Row{"", 4}, Row{R"( max="99")", 16}}) {
        std::string list;
        // Twenty entries exceed even the highest slot count, so every row has something to cut;
        // the rising ids show that the cut is made at the end.
        for (int id = 1; id <= 20; ++id) list += "<emoticon id=\"" + std::to_string(id) + "\"/>";
        WriteProfile(std::string("<save><info/><emoticon_slot_list") + row.maxAttribute + ">" +
                     list + "</emoticon_slot_list></save>");
        ASSERT_TRUE(UserManager::Load());
        std::vector<int> expected;
        // With max="6" the ids 1 to 6 remain; without the attribute the default of four slots
        // leaves 1 to 4.
        for (int id = 1; id <= row.slots; ++id) expected.push_back(id);
        EXPECT_EQ(EmoticonManager::GetMountedList(), expected) << row.maxAttribute;
    }
}

TEST_F(ProfileFile, AbilityEntriesAreReadWithinTheirRecords) {
    WriteProfile(
        R"(<save><info/><ability_list>)"
        R"(<ability id="6" lv="0"/>)"  // level 0 loads as 1
        R"(<ability id="6" lv="4"/>)"  // a repeat is ignored
        R"(<ability id="0" lv="3"/><ability id="-2" lv="3"/><ability id="43" lv="3"/>)"
        R"(<ability id="10" lv="99"/>)"  // above the record's maximum of 5
        R"(<ability id="25" lv="7"/>)"   // no record: kept as stored
        R"(</ability_list><zombie_ability_list><ability id="6" lv="30"/></zombie_ability_list></save>)");
    ASSERT_TRUE(UserManager::Load());
    const AbilityManager::LevelDic& human = *AbilityManager::GetLevelDic(PLAY_TYPE::HUMAN);
    // Of the seven human entries only ids 6, 10 and 25 remain: the repeated 6 is skipped, and 0,
    // -2 and 43 are dropped.
    ASSERT_EQ(human.size(), 3u);
    // The position follows the order in the file, so the first entry is id 6 with its level raised
    // from 0 to 1.
    EXPECT_EQ(human.at(0).key, ABILITY::PLAYER_HP);
    EXPECT_EQ(human.at(0).value, 1);
    EXPECT_EQ(AbilityManager::GetLevel(PLAY_TYPE::HUMAN, ABILITY::AD_BONUS), 5);
    EXPECT_EQ(AbilityManager::GetLevel(PLAY_TYPE::HUMAN, ABILITY::RANKER), 7);
    // The two play types have separate lists: the same ability is 1 for the human, while the
    // zombie's 30 is cut to its maximum of 10.
    EXPECT_EQ(AbilityManager::GetLevel(PLAY_TYPE::ZOMBIE, ABILITY::PLAYER_HP), 10);
}

TEST_F(ProfileFile, MountsOfTheWrongClassOrUnknownIdsFallBackToBase) {
    WriteProfile(R"(<save><info/><weapon_list>)"
                 R"(<weapon type="4" id="4101"/>)"  // AK in AR: kept
                 R"(<weapon type="4" id="2104"/>)"  // AR again: the first entry wins
                 R"(<weapon type="5" id="4101"/>)"  // an AR weapon in SR: base SR
                 R"(<weapon type="1" id="9999"/>)"  // unknown id: base HG
                 R"(<weapon type="9" id="2101"/><weapon type="-1" id="2101"/>)"  // not a class
                 R"(</weapon_list></save>)");
    ASSERT_TRUE(UserManager::Load());
    // Only the fourth number differs from the base set. Each bad entry costs its own class the
    // stored weapon, and the entries for classes 9 and -1 touch nothing.
    EXPECT_EQ(Mounts(), (std::vector<int>{2101, 2102, 2103, 4101, 2105, 2106, 2107, 2108}));
    // Ownership is not tested on load: the AK is mounted, not owned.
    EXPECT_FALSE(WeaponManager::IsCollected(4101));
}

TEST_F(ProfileFile, TheOwnedListKeepsEachIdOnceAndAppendsTheBaseWeapons) {
    WriteProfile(R"(<save><info/><collected_weapon_list>)"
                 R"(<weapon id="4301"/><weapon id="2102"/><weapon id="4301"/><weapon id="555"/>)"
                 R"(</collected_weapon_list></save>)");
    ASSERT_TRUE(UserManager::Load());
    // The order of the owned list is visible only in written text, so the loaded profile is saved
    // again and searched.
    UserManager::Save();
    // Stored ids come first, in the order they were first seen: 4301, 2102 and 555, the last kept
    // although it is not a base weapon. The missing base weapons follow, and 2102 is not added
    // twice.
    EXPECT_NE(
        StoredText("save_v1.dat")
            .find(
                R"(<collected_weapon_list><weapon id="4301"/><weapon id="2102"/><weapon id="555"/>)"
                R"(<weapon id="2101"/><weapon id="2103"/><weapon id="2104"/><weapon id="2105"/>)"
                R"(<weapon id="2106"/><weapon id="2107"/><weapon id="2108"/><weapon id="2110"/>)"
                R"(</collected_weapon_list>)"),
        std::string::npos);
}

TEST_F(ProfileFile, UpgradesAreLiftedToTheWeaponAbilitiesAndKeptWithinTheirRows) {
    WriteProfile(
        R"(<save><info/><ability_list><ability id="23" lv="3"/><ability id="1" lv="2"/></ability_list>)"
        R"(<weapon_upgrade_list>)"
        R"(<weapon_upgrade type="1"><upgrade_level type="1" lv="1"/></weapon_upgrade>)"
        R"(<weapon_upgrade type="4"><upgrade_level type="1" lv="99"/><upgrade_level type="2" lv="-4"/>)"
        R"(<upgrade_level type="5" lv="7"/><upgrade_level type="12" lv="1"/></weapon_upgrade>)"
        R"(</weapon_upgrade_list></save>)");
    ASSERT_TRUE(UserManager::Load());
    using WD = WEAPON_DETAIL;
    using WV = WEAPON_VALUE;
    // A weapon's level is the higher of the stored one and the matching ability's: ability 23 at
    // level 3 against a stored 1 gives 3.
    EXPECT_EQ(WeaponManager::GetUpgradeLevel(WD::HG, WV::POWER), 3);  // HG_POWER 3 over stored 1
    EXPECT_EQ(WeaponManager::GetUpgradeLevel(WD::AR, WV::TIME),
              2);  // AR ability 2 over stored -4 (read as 0)
    // A stored 99 is cut to 10 here, where a row sets a maximum, while the 7 below passes because
    // nothing limits it.
    EXPECT_EQ(WeaponManager::GetUpgradeLevel(WD::AR, WV::POWER), 10);         // the row's maximum
    EXPECT_EQ(WeaponManager::GetUpgradeLevel(WD::AR, WV::HEADSHOT_RATE), 7);  // no row to bound it

    // A stored level above the ability's stays.
    WriteProfile(
        R"(<save><info/><ability_list><ability id="23" lv="3"/></ability_list><weapon_upgrade_list>)"
        R"(<weapon_upgrade type="1"><upgrade_level type="1" lv="5"/></weapon_upgrade></weapon_upgrade_list></save>)");
    ASSERT_TRUE(UserManager::Load());
    // The ability acts as a floor and not as a replacement: 5 stored against 3 gives 5.
    EXPECT_EQ(WeaponManager::GetUpgradeLevel(WD::HG, WV::POWER), 5);
}

TEST_F(ProfileFile, SkinsAndTheAchievementAreRestoredAsStored) {
    WriteProfile(
        R"(<save><info skin="20"/><skin_list><skin/><skin id="2"/><skin id="2"/></skin_list>)"
        R"(<achievement id="2" count="9" received="true"/></save>)");
    ASSERT_TRUE(UserManager::Load());
    EXPECT_EQ(SkinManager::GetMountedID(), 20);  // worn even though not owned
    EXPECT_FALSE(SkinManager::IsCollected(20));
    // Skin 0 is owned by default only when the list is missing. Here a list exists, and its entry
    // without an id is not read as 0.
    EXPECT_FALSE(SkinManager::IsCollected(0));  // the stored list is taken as it is
    EXPECT_TRUE(SkinManager::IsCollected(2));
    EXPECT_EQ(AchievementManager::GetCurrentData()->_id, 2);
    EXPECT_EQ(AchievementManager::GetCount(), 9);
    EXPECT_TRUE(AchievementManager::IsRecevedReward());
}

TEST_F(ProfileFile, TypedTextAlwaysReadsBack) {
    // An XML parser may turn bare tabs and line breaks into other whitespace, so they have to be
    // written as escapes to come back unchanged, as do quotes, angle brackets and ampersands.
    UserManager::SetNickname("a\tb\nc\rd \"q\" <x> & y");
    UserManager::Save();
    // Changed in memory only, so the old name can come back from nowhere but the file.
    UserManager::SetNickname("?");
    ASSERT_TRUE(UserManager::Load());
    EXPECT_EQ(UserManager::GetNickname(), "a\tb\nc\rd \"q\" <x> & y");

    // Characters XML cannot hold are replaced, so the file still parses.
    UserManager::SetNickname(std::string("bell\x07", 5));
    // A byte that is not valid UTF-8. No separate Save follows, so this call has to write the
    // file, carrying the new nickname with it; SetNickname alone did not reach the file above.
    UserManager::SetRoomName("r\xFF");
    ASSERT_TRUE(UserManager::Load());
    // The three bytes are U+FFFD in UTF-8, one replacement character for the one bad byte.
    EXPECT_EQ(UserManager::GetNickname(), "bell\xEF\xBF\xBD");
    EXPECT_EQ(UserManager::GetRoomName(), "r\xEF\xBF\xBD");
    EXPECT_FALSE(SaveFileExists("save_v1.dat.corrupt"));
}

TEST_F(ProfileFile, TheSaveCountIsRaisedBeforeWriting) {
    UserManager::Save();
    UserManager::Save();
    // The first save writes 1 and the second 2; the number in the file already includes the save
    // that wrote it.
    EXPECT_NE(StoredText("save_v1.dat").find(R"(s_count="2")"), std::string::npos);
    // The previous good file is the backup.
    EXPECT_NE(StoredText("save_v1.dat.bak").find(R"(s_count="1")"), std::string::npos);
}

TEST_F(ProfileFile, DocumentsNestedPastTheLimitAreRefused) {
    // The root element counts as a level too, so nested(n) is n + 1 levels deep.
    auto nested = [](int levels) {
        std::string text = "<save><info/>";
        for (int i = 0; i < levels; ++i) text += "<x>";
        for (int i = 0; i < levels; ++i) text += "</x>";
        return engine::EncodeStored(text + "</save>");
    };
    std::string why;
    // This sits exactly on the limit: 15 inner levels plus the root make 16. One more inner level,
    // on the next line, is refused.
    EXPECT_TRUE(UserManager::IsLoadableLine(nested(ProfileDocument::kMaxDepth - 1), &why)) << why;
    EXPECT_FALSE(UserManager::IsLoadableLine(nested(ProfileDocument::kMaxDepth), &why));
    EXPECT_EQ(why, "nested deeper than 16 levels");
    // An extreme depth has to end in an ordinary refusal as well, not in an exhausted stack.
    EXPECT_FALSE(UserManager::IsLoadableLine(nested(100000), &why));
}

// --- damaged files ---

class DamagedProfile : public ProfileFile {
protected:
    // Leaves three states to tell apart: the main file with 600 coins, the backup with 500, and
    // the newer values still in memory. The fixed id is easy to find again in results and logs.
    void SetUp() override {
        ProfileFile::SetUp();
        BackendManager::_uniqueID = "feedfacefeedfacefeedfacefeedface";
        UserManager::AddFood(500);
        UserManager::Save();  // the good file, later the backup
        UserManager::AddFood(100);
        UserManager::Save();  // the newest good file (600 coins)
    }
    std::optional<std::string> Raw(const std::string& file) { return Util::ReadRawFromFile(file); }
};

TEST_F(DamagedProfile, ABadFileIsKeptAsideAndTheBackupLoaded) {
    const std::string good = *Raw("save_v1.dat");
    const std::string plain = StoredText("save_v1.dat");
    std::string altered = good;
    // Picks a letter other than the one present, so the line is sure to change whatever it held at
    // that position.
    altered[10] = altered[10] == 'A' ? 'B' : 'A';
    std::string badNumber = plain;
    // Swaps ten characters for ten, so the XML stays well-formed and only the number is wrong.
    badNumber.replace(badNumber.find(R"(food="600")"), 10, R"(food="6x0")");
    const std::string damaged[] = {
        good.substr(0, good.size() / 2),                     // truncated
        altered,                                             // altered
        engine::EncodeStored("this is not XML"),             // not XML
        engine::EncodeStored("<save><inf"),                  // cut XML
        engine::EncodeStored(badNumber),                     // a value of the wrong kind
        engine::EncodeStored("<profile><info/></profile>"),  // another layout
        "<save><info food=\"1\"/></save>",                   // not in the stored form
    };
    for (const std::string& line : damaged) {
        // Must run before the bad line is written: saving moves the good main file into the
        // backup. Without it the first round would find the 500-coin backup.
        UserManager::Save();  // the backup is now the 600-coin file
        WriteRawLine(line);
        // Memory is emptied, so the 600 coins and the id below must come from the backup file.
        UserManager::Clear();
        testsupport::LogCapture log;
        ASSERT_TRUE(UserManager::Load()) << line;
        EXPECT_EQ(UserManager::GetFood(), 600) << line;
        EXPECT_EQ(BackendManager::_uniqueID, "feedfacefeedfacefeedfacefeedface") << line;
        // Each round replaces the line kept aside, so it matches the newest damage.
        EXPECT_EQ(Raw("save_v1.dat.corrupt"), line);
        EXPECT_EQ(Raw("save_v1.dat"), Raw("save_v1.dat.bak")) << "the good file is put back";
        EXPECT_TRUE(log.Contains("save_v1.dat cannot be loaded")) << line;
        // Searching for the first part of the id also catches a log line that prints it shortened.
        for (const std::string& l : log.lines())
            EXPECT_EQ(l.find("feedface"), std::string::npos) << "the login id is never logged";
    }
}

TEST_F(DamagedProfile, WithoutAGoodBackupTheProfileStartsAnewButKeepsItsId) {
    std::filesystem::remove(h.saveDir() / "save_v1.dat.bak");
    WriteRawLine("garbage");
    // Load returns true although nothing could be read: the coins go back to 0, while the id
    // already in memory is left alone.
    ASSERT_TRUE(UserManager::Load());
    EXPECT_EQ(UserManager::GetFood(), 0);
    EXPECT_EQ(BackendManager::_uniqueID, "feedfacefeedfacefeedfacefeedface");
    EXPECT_EQ(Raw("save_v1.dat.corrupt"), "garbage");
    // The next save replaces the bad file but does not back it up.
    UserManager::Save();
    // Had the unreadable file been rotated as usual, the backup would now hold garbage.
    EXPECT_FALSE(SaveFileExists("save_v1.dat.bak"));
    EXPECT_EQ(Raw("save_v1.dat.corrupt"), "garbage");
}

TEST_F(DamagedProfile, AMissingFileIsRestoredFromAGoodBackup) {
    std::filesystem::remove(h.saveDir() / "save_v1.dat");
    UserManager::Clear();
    ASSERT_TRUE(UserManager::Load());
    // The backup is one save behind, so the 100 coins of the last save are gone and 500 remain.
    EXPECT_EQ(UserManager::GetFood(), 500);
    EXPECT_EQ(BackendManager::_uniqueID, "feedfacefeedfacefeedfacefeedface");
    EXPECT_FALSE(UserManager::_firstRun);
    EXPECT_EQ(Raw("save_v1.dat"), Raw("save_v1.dat.bak"));

    // Later saves build on the restored profile, so the backup never turns
    // into a new one.
    UserManager::AddFood(1);
    // Two saves are needed for both files to hold 501: after the first, the backup still has 500
    // coins.
    ASSERT_TRUE(UserManager::Save());
    ASSERT_TRUE(UserManager::Save());
    std::filesystem::remove(h.saveDir() / "save_v1.dat");
    ASSERT_TRUE(UserManager::Load());
    EXPECT_EQ(UserManager::GetFood(), 501);

    // Without a good backup there is nothing to restore.
    std::filesystem::remove(h.saveDir() / "save_v1.dat");
    WriteRawLine("garbage");
    // The helper writes only the main file, so the bad line is placed there and then renamed over
    // the backup.
    std::filesystem::rename(h.saveDir() / "save_v1.dat", h.saveDir() / "save_v1.dat.bak");
    // A bad backup without a main file counts as a fresh start, and the backup is left as it was.
    EXPECT_FALSE(UserManager::Load());
    EXPECT_TRUE(UserManager::_firstRun);
    EXPECT_EQ(Raw("save_v1.dat.bak"), "garbage");
}

TEST_F(DamagedProfile, AWriteInterruptedMidwayLeavesThePreviousFile) {
    const std::optional<std::string> before = Raw("save_v1.dat");
    UserManager::AddFood(1);
    // The write breaks off after 12 bytes. The main file still has its old content, so those bytes
    // cannot have gone into it directly.
    engine::files::testing::FailNextWriteAfter(12);
    UserManager::Save();
    EXPECT_EQ(Raw("save_v1.dat"), before);
    UserManager::Clear();
    ASSERT_TRUE(UserManager::Load());
    // Memory held 601 when the save failed; the load returns to the last completed save.
    EXPECT_EQ(UserManager::GetFood(), 600);
    // The main file stayed readable, so nothing was set aside and the backup was not needed.
    EXPECT_FALSE(SaveFileExists("save_v1.dat.corrupt"));
}

}  // namespace
