/*
 * Exercises sound sources, one-shot sounds, the listener and the choice of audio backend without
 * producing sound. The null backend records starts, stops, volumes and the listener position, and
 * the tests compare those records with what the components report. Time moves only through the
 * harness's Step, 60 steps to a second, so a clip's end can be checked to the frame. Clips either
 * come from a WAV header written to the data folder or are built directly with a stated length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

// The header of an 8 kHz, 8-bit mono PCM WAV file of the given length.
std::string WavHeader(float seconds) {
    // Lowest byte first: 4000, or 0x0FA0, becomes A0 0F 00 00. The string is created at its full
    // size because it holds zero bytes, which must count towards its length.
    auto le32 = [](uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i)
            s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
        return s;
    };
    auto le16 = [](uint16_t v) {
        // The braces make a string of exactly these two characters. With parentheses the
        // constructor taking a count and a fill character would be chosen.
        return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    };
    // One byte per sample at 8000 samples per second: 0.5 s gives 4000 bytes. No samples are
    // written after the header, so the clip length has to come from this size field.
    auto dataBytes = static_cast<uint32_t>(seconds * 8000);
    // The first size field counts everything after itself: 36 more header bytes plus the data, so
    // 4036 for a clip of 0.5 s.
    return "RIFF" + le32(36 + dataBytes) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) +
           le32(8000) + le32(8000) + le16(1) + le16(8) + "data" + le32(dataBytes);
}

// GoogleTest builds a new fixture for each test, so every test starts with its own engine and
// empty backend records.
class AudioTest : public ::testing::Test {
protected:
    // Valid only while the null backend is installed; nullBackend() returns null once another one
    // has been set.
    engine::NullAudioBackend& backend() { return *Audio::nullBackend(); }
    // The file is written with its extension but loaded without it, so clipPath in the records has
    // none either.
    const AudioClip* Clip(const std::string& path, float seconds) {
        h.WriteData(path + ".wav", WavHeader(seconds));
        return engine::Resources::Load<AudioClip>(path);
    }
    testsupport::EngineHarness h;
};

TEST_F(AudioTest, SourcePlaysItsClipUntilTheClipLengthHasPassed) {
    const AudioClip* clip = Clip("Sound/hit", 0.5f);
    ASSERT_NE(clip, nullptr);
    ASSERT_FLOAT_EQ(clip->length(), 0.5f);
    auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
    src->SetClip(clip);
    src->SetVolume(0.8f);
    src->Play();
    ASSERT_EQ(backend().plays().size(), 1u);
    EXPECT_EQ(backend().plays()[0].clipPath, "Sound/hit");
    EXPECT_FLOAT_EQ(backend().plays()[0].volume, 0.8f);
    EXPECT_FALSE(backend().plays()[0].positional);

    // Sounds run on real time: a paused game still lets them end.
    engine::Time::SetTimeScale(0);
    // 29 steps are 0.483 s, just short of the clip's 0.5 s; the thirtieth reaches it.
    h.Step(29);
    EXPECT_TRUE(src->isPlaying());
    h.Step();
    EXPECT_FALSE(src->isPlaying());
    // The source itself stops the voice at the clip's end, so the backend sees exactly one stop,
    // for the voice it started.
    EXPECT_EQ(backend().stops(), std::vector<engine::VoiceId>{backend().plays()[0].voice});

    // Looped, it goes on past its length until stopped; Play restarts it.
    src->SetLoop(true);
    src->Play();
    // 45 steps are 0.75 s, one full pass of 0.5 s plus 0.25 s, which is what time() reports.
    h.Step(45);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.25f, 1e-4f);
    src->Play();
    // Three starts so far: the first run, the looped run and the restart. Only one voice sounds,
    // so the restart has ended the previous voice.
    EXPECT_EQ(backend().plays().size(), 3u);
    EXPECT_EQ(backend().sounding().size(), 1u);
    src->Stop();
    EXPECT_TRUE(backend().sounding().empty());
}

TEST_F(AudioTest, SwitchingOffStopsASourceAndVolumesStayInRange) {
    // At 60 s the clip cannot run out during the test, so each silence below has another cause.
    AudioClip clip("Sound/music", "", 60.0f);
    auto* go = GameObject::Create("Music");
    auto* src = go->AddComponent<AudioSource>();
    // Values are clamped to 0..1. NaN needs a case of its own because every comparison with it is
    // false, so an ordinary clamp would let it through; here it becomes 0.
    for (auto [set, want] :
         {std::pair{-1.0f, 0.0f}, {0.3f, 0.3f}, {2.0f, 1.0f}, {std::nanf(""), 0.0f}}) {
        src->SetVolume(set);
        EXPECT_FLOAT_EQ(src->volume(), want) << set;
    }
    src->SetClip(&clip);
    src->SetVolume(0.5f);
    src->Play();
    src->SetVolume(0.25f);
    engine::VoiceId voice = backend().plays().back().voice;
    // A volume set during playback must reach the voice already sounding, not just the next one
    // started.
    EXPECT_FLOAT_EQ(backend().VolumeOf(voice), 0.25f);

    go->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    src->Play();  // switched off: nothing
    EXPECT_EQ(backend().plays().size(), 1u);
    go->SetActive(true);

    AudioClip other("Sound/other", "", 60.0f);
    src->Play();
    // Changing the clip ends the current sound; the new clip stays silent until Play is called.
    src->SetClip(&other);
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    // Destroy takes effect during the following step, and a source that goes away while playing
    // must take its voice with it.
    engine::Destroy(go);
    h.Step();
    EXPECT_TRUE(backend().sounding().empty());
    // The old source is gone by now, so the pointer is given a new one, which has no clip to play.
    src = GameObject::Create("NoClip")->AddComponent<AudioSource>();
    src->Play();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, OneShotsPlayAtTheirPositionAndEndByThemselves) {
    AudioClip clip("Sound/explosion", "", 0.25f);
    engine::VoiceId voice = Audio::PlayClipAtPoint(&clip, {1, 2, 3}, 0.5f);
    // A null clip starts nothing and returns 0 as its voice id; the single record checked next
    // confirms it.
    EXPECT_EQ(Audio::PlayClipAtPoint(nullptr, {0, 0, 0}), 0u);
    ASSERT_EQ(backend().plays().size(), 1u);
    const auto& rec = backend().plays()[0];
    EXPECT_EQ(rec.voice, voice);
    EXPECT_TRUE(rec.positional && rec.oneShot);
    EXPECT_EQ(rec.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(Audio::oneShotCount(), 1u);
    // 0.25 s is 15 steps: after 14 the one-shot still counts, after the next it is stopped and
    // dropped.
    h.Step(14);
    EXPECT_EQ(Audio::oneShotCount(), 1u);
    h.Step();
    EXPECT_EQ(Audio::oneShotCount(), 0u);
    EXPECT_EQ(backend().stops(), std::vector<engine::VoiceId>{voice});
}

TEST_F(AudioTest, TheListenerEnabledLastIsHeardFrom) {
    auto* a = GameObject::Create("A");
    a->transform()->SetPosition({1, 0, 0});
    a->AddComponent<engine::AudioListener>();
    auto* b = GameObject::Create("B");
    b->transform()->SetPosition({0, 0, 5});
    auto* lb = b->AddComponent<engine::AudioListener>();
    // The backend learns the listener's position during a step, so each change needs one before it
    // is checked.
    h.Step();
    EXPECT_EQ(engine::AudioListener::active(), lb);
    EXPECT_EQ(backend().listenerPosition(), glm::vec3(0, 0, 5));
    b->SetActive(false);
    // With B switched off, A's listener takes over again although it was enabled earlier.
    h.Step();
    EXPECT_EQ(backend().listenerPosition(), glm::vec3(1, 0, 0));
    // B is still inactive when A goes, so no listener remains.
    engine::Destroy(a);
    h.Step();
    EXPECT_EQ(engine::AudioListener::active(), nullptr);
}

// Counts starts in an integer owned by the test, since the backend itself belongs to the audio
// system and is destroyed with it.
class CountingBackend final : public engine::AudioBackend {
public:
    explicit CountingBackend(int* starts) : starts_(starts) {}
    void Start(engine::VoiceId, const engine::VoiceStart&) override { ++*starts_; }
    void Stop(engine::VoiceId) override {}
    void SetVolume(engine::VoiceId, float) override {}
    void SetPosition(engine::VoiceId, const glm::vec3&) override {}
    void SetListener(const glm::vec3&, const glm::quat&) override {}

private:
    // Not owned; it must outlive the backend.
    int* starts_;
};

// Uses TEST without the fixture because it needs two engine lifetimes, one after the other. The
// counter and the clip are declared outside both, as each lifetime uses them.
TEST(AudioBackendTest, AnotherBackendLastsUntilTheEngineShutsDown) {
    int starts = 0;
    AudioClip clip("Sound/x", "", 1.0f);
    {
        testsupport::EngineHarness h;
        Audio::SetBackend(std::make_unique<CountingBackend>(&starts));
        EXPECT_EQ(Audio::nullBackend(), nullptr);
        Audio::PlayClipAtPoint(&clip, {0, 0, 0});
        EXPECT_EQ(starts, 1);
    }
    testsupport::EngineHarness h;
    ASSERT_NE(Audio::nullBackend(), nullptr);
    // The one-shot of the first engine lasted 1 s and was never stepped to its end, yet it must
    // not carry over into this one.
    EXPECT_EQ(Audio::oneShotCount(), 0u);
    Audio::PlayClipAtPoint(&clip, {0, 0, 0});
    // Still 1: the second sound went to the new null backend and not to the replaced one.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Audio::nullBackend()->plays().size(), 1u);
}

}  // namespace
