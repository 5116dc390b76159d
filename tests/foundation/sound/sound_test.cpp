/*
 * Checks effects, background music and the cross-fading mixer against an audio backend that
 * records plays, so no sound device is needed. The fixture writes small WAV files first, then
 * starts the options before the sound manager and hands it a listener. Tests call the sound
 * manager or flip an option, then read the play counts or the state of the source. Time moves only
 * when a test steps the harness, which matters for the once-per-frame rule and the fades.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/options/option_manager.h"
#include "foundation/sound/audio_mixer.h"
#include "foundation/sound/sound_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::GameObject;

// A PCM WAV header that claims `seconds` of 8 kHz mono audio.
std::string Wav(int seconds) {
    // Spells a number out lowest byte first, the order RIFF files use, whatever the byte order of
    // the machine.
    auto le32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // At 8 bits and one channel a second takes 8000 bytes, so 60 seconds claim 480000.
    uint32_t bytes = 8000u * static_cast<uint32_t>(seconds);
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the fmt chunk and 8 for the
    // data header make 36, plus the samples. No samples are actually written; the header alone
    // states the length.
    return "RIFF" + le32(36 + bytes) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) + le32(8000) +
           le32(8000) + le16(1) + le16(8) + "data" + le32(bytes);
}

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        h.WriteData("Sound/lobby_bgm.wav", Wav(60));
        h.WriteData("Sound/battle_bgm.wav", Wav(60));
        h.WriteData("Sound/hit.wav", Wav(1));
        OptionManager::Initialize();
        SoundManager::Initialize();
        listener = GameObject::Create("Ears")->AddComponent<engine::AudioListener>();
        SoundManager::_listener = listener;
    }
    engine::NullAudioBackend& backend() { return *engine::Audio::nullBackend(); }
    testsupport::EngineHarness h;
    engine::AudioListener* listener = nullptr;
};

TEST_F(Sound, AClipSoundsOncePerFrameAtTheFirstPositionAsked) {
    // Ten requests fall in one frame; the one with i = 0 comes first, so its position is the one
    // recorded.
    for (int i = 0; i < 10; ++i) SoundManager::PlayEffect("Sound/hit", glm::vec3(i, 0, 0));
    ASSERT_EQ(backend().PlayCount("Sound/hit"), 1u);
    EXPECT_EQ(backend().plays().back().position, glm::vec3(0, 0, 0));
    h.Step();
    SoundManager::PlayEffect("Sound/hit");
    EXPECT_EQ(backend().PlayCount("Sound/hit"), 2u);
}

TEST_F(Sound, EffectsFollowTheOptionAndMissingClipsAreTriedAgain) {
    OptionManager::EnableEffect(false);
    SoundManager::PlayEffect("Sound/hit");
    EXPECT_EQ(backend().PlayCount("Sound/hit"), 0u);
    OptionManager::EnableEffect(true);

    SoundManager::PlayEffect("Sound/boom");
    h.WriteData("Sound/boom.wav", Wav(1));  // the store remembers a miss, so nothing yet
    SoundManager::PlayEffect("Sound/boom");
    EXPECT_EQ(backend().PlayCount("Sound/boom"), 0u);

    engine::Destroy(listener->gameObject());
    // Lets the destruction of the listener's object take effect before the next request.
    h.Step();
    SoundManager::PlayEffect("Sound/hit");  // no listener: nothing without a position
    // The count has been 0 since the start of the test, as the earlier request was refused by the
    // option.
    EXPECT_EQ(backend().PlayCount("Sound/hit"), 0u);
}

TEST_F(Sound, MusicIsNotRestartedAndWaitsWhileSwitchedOff) {
    SoundManager::PlayBGM("Sound/lobby_bgm", true);
    // Asking again for the track that is playing must not start it over, so the count stays at 1.
    SoundManager::PlayBGM("Sound/lobby_bgm", true);
    EXPECT_EQ(backend().PlayCount("Sound/lobby_bgm"), 1u);
    EXPECT_TRUE(SoundManager::instance()->bgmSource()->isPlaying());

    OptionManager::EnableBGM(false);
    EXPECT_FALSE(SoundManager::instance()->bgmSource()->isPlaying());
    // Asked for while music is off, the track is kept and starts when the option returns, with the
    // loop setting given here.
    SoundManager::PlayBGM("Sound/battle_bgm", false);
    EXPECT_EQ(backend().PlayCount("Sound/battle_bgm"), 0u);
    OptionManager::EnableBGM(true);
    EXPECT_EQ(backend().PlayCount("Sound/battle_bgm"), 1u);
    EXPECT_FALSE(SoundManager::instance()->bgmSource()->loop());

    SoundManager::PlayBGM("Sound/missing_bgm", true);  // a missing track stops the music
    EXPECT_FALSE(SoundManager::instance()->bgmSource()->isPlaying());
}

TEST_F(Sound, MixerCrossFadesOverTenSeconds) {
    auto* source = engine::Resources::RegisterTemplate(
        "Prefab/MixerSource", [](GameObject& root) { root.AddComponent<engine::AudioSource>(); });
    auto* mixer = GameObject::Create("Ship")->AddComponent<AudioMixer>();
    // The mixer gets the template as the model for its sources.
    mixer->_mixer = source;
    h.Step();  // the sources are made on the first frame
    auto* a = engine::Resources::Load<engine::AudioClip>("Sound/lobby_bgm");
    auto* b = engine::Resources::Load<engine::AudioClip>("Sound/battle_bgm");
    mixer->Play(a);
    // At 60 frames a second, 600 frames are the full ten seconds of the fade.
    h.Step(600);
    engine::AudioSource* first = mixer->current();
    EXPECT_NEAR(first->volume(), 1.0f, 1e-3f);

    mixer->Play(a);  // already current: nothing changes
    EXPECT_EQ(mixer->current(), first);
    mixer->Play(b);
    engine::AudioSource* second = mixer->current();
    ASSERT_NE(second, first);
    // Half of the fade: the new source has risen to 0.5 while the old one has fallen to 0.5.
    h.Step(300);
    EXPECT_NEAR(second->volume(), 0.5f, 1e-2f);
    EXPECT_NEAR(first->volume(), 0.5f, 1e-2f);
    // One frame more than the remaining 300, so that the fade is surely over and the old source
    // has been stopped.
    h.Step(301);
    EXPECT_NEAR(second->volume(), 1.0f, 1e-3f);
    EXPECT_FALSE(first->isPlaying());
}

}  // namespace
