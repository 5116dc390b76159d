/*
 * Covers what a resource path leads to: registered templates, which build a new object tree per
 * instance, and files in the data folder, which are found without their extension and kept after
 * the first load. Tests write files through the harness, load them by path and look at the asset,
 * the load counter or the log. File contents are made up in the code, including small WAV files
 * whose length follows from their byte count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::GameObject;
using engine::Resources;

class ResourcesTest : public ::testing::Test {
protected:
    testsupport::EngineHarness h;
};

TEST_F(ResourcesTest, TemplatesKeepTheirIdentityAndBuildFreshTrees) {
    int builds = 0;
    Resources::RegisterTemplate("Prefab/Effect/FX_Gunflash", [&](GameObject& root) {
        ++builds;
        GameObject::Create("Spark", root.transform());
    });
    auto* t1 = Resources::Load("Prefab/Effect/FX_Gunflash");
    auto* t2 = Resources::Load<engine::Template>("Prefab/Effect/FX_Gunflash");
    ASSERT_NE(t1, nullptr);
    // Both forms of Load give the same template, so pointers can be compared for identity.
    EXPECT_EQ(t1, t2);

    GameObject* a = engine::Instantiate(t2, {1, 2, 3});
    GameObject* b = engine::Instantiate(t2);
    // Only Instantiate runs the builder; registering and loading do not, or the count would be
    // higher.
    EXPECT_EQ(builds, 2);
    EXPECT_NE(a, b);
    // An instance is named after the last part of the path, with (Clone) added.
    EXPECT_EQ(a->name(), "FX_Gunflash(Clone)");
    EXPECT_EQ(a->transform()->position(), glm::vec3(1, 2, 3));
    ASSERT_NE(a->transform()->Find("Spark"), nullptr);
    EXPECT_NE(a->transform()->Find("Spark"), b->transform()->Find("Spark"));
}

TEST_F(ResourcesTest, InactiveTemplatesMakeInactiveInstances) {
    // The last argument makes the instances start inactive.
    auto* t = Resources::RegisterTemplate(
        "UI/OkUI", [](GameObject&) {}, false);
    EXPECT_FALSE(engine::Instantiate(t)->activeSelf());
}

TEST_F(ResourcesTest, FilesLoadByPathWithoutExtensionOnce) {
    h.WriteData("Data/weapon.xml", "<root/>");
    h.WriteData("Sound/lobby_bgm.wav", "RIFF");
    auto* text = Resources::Load<engine::TextAsset>("Data/weapon");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "<root/>");
    EXPECT_EQ(Resources::Load("Data/weapon"), text);
    auto* clip = Resources::Load<engine::AudioClip>("Sound/lobby_bgm");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->file(), h.dataDir() / "Sound/lobby_bgm.wav");
    // Three loads succeeded, but the second one for the weapon table was served from the asset
    // already held.
    EXPECT_EQ(h.engine().resources().fileLoads(), 2u);
}

// Loading a path that is likely a text file (a table) may skip listing its
// folder, but finds exactly what the plain load finds.
TEST(ResourcesExpectingText, FindWhatTheLoadFinds) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        const char* path;
    };
    // In order: text beside audio, text beside a picture, a picture alone, audio beside a font, a
    // folder without a match, and a path that leads out of the data folder. The last two must find
    // nothing.
    const Case cases[] = {
        {{{"Data/weapon.xml", "<root/>"}, {"Data/weapon.wav", ""}}, "Data/weapon"},
        {{{"Mixed/b.json", "{}"}, {"Mixed/b.png", ""}}, "Mixed/b"},
        {{{"Mixed/a.png", "not a picture"}}, "Mixed/a"},
        {{{"Mixed/c.wav", ""}, {"Mixed/c.ttf", ""}}, "Mixed/c"},
        {{{"Mixed/other.xml", "<a/>"}}, "Mixed/none"},
        {{{"outside.xml", "<a/>"}}, "../outside"},
    };
    // The two results come from different engines, so their pointers cannot be compared; path,
    // kind and text stand in for the asset.
    auto describe = [](const engine::Asset* a) -> std::string {
        if (!a) return "nothing";
        auto* text = dynamic_cast<const engine::TextAsset*>(a);
        return a->path() + " kind " + std::to_string(static_cast<int>(a->kind())) + " " +
               (text ? text->text() : "");
    };
    for (const Case& c : cases) {
        std::string plain, expecting;
        for (bool text : {false, true}) {
            // A new engine for each variant, so the second lookup cannot be answered from what the
            // first one cached.
            testsupport::EngineHarness h;
            for (const auto& [file, content] : c.files) h.WriteData(file, content);
            std::string& found = text ? expecting : plain;
            found = describe(text ? Resources::LoadExpectingText(c.path) : Resources::Load(c.path));
            // Asked again either way, it is the same asset.
            EXPECT_EQ(Resources::Load(c.path), Resources::LoadExpectingText(c.path)) << c.path;
            if (found == "nothing") {
                // A failed lookup is remembered under the path as it was asked for.
                EXPECT_EQ(h.engine().resources().missing().count(c.path), 1u);
            }
        }
        EXPECT_EQ(expecting, plain) << c.path;
    }
}

TEST_F(ResourcesTest, KindsGoInOrderAndFilesWrittenAfterAListingAreFound) {
    h.WriteData("Mixed/a.png", "not a picture");
    h.WriteData("Mixed/a.xml", "<a/>");
    h.WriteData("Mixed/b.ogg", "");
    h.WriteData("Mixed/b.ttf", "");
    h.WriteData("Mixed/c.d.txt", "dotted");
    EXPECT_NE(Resources::Load<engine::TextAsset>("Mixed/a"), nullptr);  // text before sprite
    EXPECT_NE(Resources::Load<engine::AudioClip>("Mixed/b"), nullptr);  // audio before font
    // Only the last extension is left off, so a dot within the name belongs to the path.
    EXPECT_EQ(Resources::Load<engine::TextAsset>("Mixed/c.d")->text(), "dotted");
    EXPECT_EQ(Resources::Load("Mixed/a.xml"), nullptr);  // no extension in paths

    h.WriteData("Mixed/late.json", "{}");  // the folder is listed already
    h.WriteData("Mixed/late2.wav", "");
    // Both files were written after the folder was first looked through, so a miss in an old
    // listing must not be final.
    EXPECT_NE(Resources::Load<engine::TextAsset>("Mixed/late"), nullptr);
    EXPECT_NE(Resources::Load<engine::AudioClip>("Mixed/late2"), nullptr);
    EXPECT_EQ(Resources::Load("Mixed/never"), nullptr);
}

// 8 kHz 8-bit mono: a byte a sample. `extra` goes between the format and
// the data chunks.
std::string Wav(uint32_t dataBytes, const std::string& extra = {}) {
    auto le32 = [](uint32_t v) {
        std::string out(4, '\0');
        // Writes the lowest byte first, as WAV requires, whatever the machine's own order: 8000 is
        // 0x1f40 and becomes 40 1f 00 00.
        for (int i = 0; i < 4; ++i)
            out[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
        return out;
    };
    // The explicit length of 4 is needed because the literals contain zero bytes, at which a plain
    // conversion would stop. The fields say PCM, one channel, 8000 samples and 8000 bytes a
    // second, one byte per sample frame, 8 bits.
    std::string fmt = std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(8000) +
                      std::string("\x01\x00\x08\x00", 4);
    // The 36 counts WAVE (4), the format chunk with its header (24) and the header of the data
    // chunk (8).
    return "RIFF" + le32(36 + dataBytes) + "WAVE" + "fmt " + le32(16) + fmt + extra + "data" +
           le32(dataBytes) + std::string(dataBytes, '\x80');
}

TEST_F(ResourcesTest, ClipLengthsComeFromTheHeaderWhenFirstAsked) {
    struct Case {
        const char* name;
        std::string bytes;
        float seconds;
    };
    // At 8000 bytes a second, 4000 bytes last 0.5 s. The odd chunk holds 3 bytes plus a padding
    // byte, which must be skipped to reach the data. The damaged chunk claims a size far beyond
    // the end of the file, and the cut at 30 bytes falls inside the format fields. What cannot be
    // measured has length 0.
    const Case cases[] = {
        {"plain", Wav(4000), 0.5f},
        {"after_an_odd_chunk", Wav(8000, "LIST" + std::string("\x03\0\0\0abc\0", 8)), 1.0f},
        {"not_a_wav", "ID3 and then some", 0.0f},
        {"damaged_chunk", Wav(100, "junk" + std::string("\xff\xff\xff\x7f", 4)), 0.0f},
        {"cut_short", Wav(8000).substr(0, 30), 0.0f},
    };
    for (const Case& c : cases) h.WriteData(std::string("Sound/") + c.name + ".wav", c.bytes);
    for (const Case& c : cases) {
        auto* clip = Resources::Load<engine::AudioClip>(std::string("Sound/") + c.name);
        // Even the damaged files give a clip, because loading does not look at their contents.
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_FLOAT_EQ(clip->length(), c.seconds) << c.name;
    }

    // Loading a clip reads nothing of it: what is there when it is first asked counts.
    h.WriteData("Sound/later.wav", Wav(800));
    auto* later = Resources::Load<engine::AudioClip>("Sound/later");
    h.WriteData("Sound/later.wav", Wav(16000));
    // 16000 bytes give 2 s; had the header been read at load time, the 800 bytes then present
    // would give 0.1 s.
    EXPECT_FLOAT_EQ(later->length(), 2.0f);
    h.WriteData("Sound/gone.wav", Wav(800));
    auto* gone = Resources::Load<engine::AudioClip>("Sound/gone");
    std::filesystem::remove(h.dataDir() / "Sound/gone.wav");
    testsupport::LogCapture log;
    EXPECT_EQ(gone->length(), 0.0f);
    EXPECT_TRUE(log.Contains("cannot read"));
}

TEST_F(ResourcesTest, MissingOrEscapingPathsAreNullAndLoggedOnce) {
    // The file really exists just above the data folder, so the null below comes from refusing the
    // path and not from an absent file.
    h.WriteData("../outside.xml", "secret");
    testsupport::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Resources::Load("Data/nothing"), nullptr);
        EXPECT_EQ(Resources::Load("../outside"), nullptr);
        EXPECT_EQ(Resources::Load("/etc/passwd"), nullptr);
    }
    // Three attempts, one message: a path that failed before is not logged again.
    EXPECT_EQ(log.Count("Data/nothing"), 1u);
    EXPECT_EQ(log.Count("outside"), 1u);
    EXPECT_EQ(engine::Instantiate(nullptr), nullptr);
}

}  // namespace
