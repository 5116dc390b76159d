/*
 * Checks where sounds are heard and how voices share channels, with no sound hardware. The first
 * test calls MixAt alone; the others drive the mixer and read the result from the fake device's
 * channel table. The tests choose the voice numbers, but the device chooses the channels, lowest
 * free first, so the expected channel depends on the order of starts.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/resources.h"
#include "platform/render/window/mixer_audio_backend.h"
#include "tests/platform/render/fake_device.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::render::MixAt;
using engine::render::MixerAudioBackend;

TEST(PositionalMixTest, FadesWithDistanceAndPansToTheSide) {
    // The glm constructor takes w first, so this is no rotation: the listener faces +z with +x on
    // his right.
    glm::quat facingZ(1, 0, 0, 0);
    glm::quat turnedAround = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    struct Case {
        glm::quat rotation;
        glm::vec3 source;
        float gain, left, right;
    };
    // Gain is full up to 2 units, half at 26 and zero at 80. A source on the listener or straight
    // ahead reaches both sides in full, and one directly to the side silences the far one. Turning
    // the listener round swaps the sides for the same source at -26.
    for (const Case& c : std::vector<Case>{
             {facingZ, {0, 0, 0}, 1.0f, 1.0f, 1.0f},
             {facingZ, {0, 0, 1.5f}, 1.0f, 1.0f, 1.0f},
             {facingZ, {2, 0, 0}, 1.0f, 0.0f, 1.0f},
             {facingZ, {-26, 0, 0}, 0.5f, 1.0f, 0.0f},
             {turnedAround, {-26, 0, 0}, 0.5f, 0.0f, 1.0f},
             {facingZ, {0, 0, 80}, 0.0f, 1.0f, 1.0f},
         }) {
        auto m = MixAt({0, 0, 0}, c.rotation, c.source);
        EXPECT_NEAR(m.gain, c.gain, 1e-4f) << c.source.x << " " << c.source.z;
        EXPECT_NEAR(m.left, c.left, 1e-4f) << c.source.x << " " << c.source.z;
        EXPECT_NEAR(m.right, c.right, 1e-4f) << c.source.x << " " << c.source.z;
    }
}

// The order of members matters: the mixer is built on the device, so it comes later and is
// destroyed first, and the engine outlives both.
class MixerTest : public ::testing::Test {
protected:
    testsupport::EngineHarness harness;
    rendertest::FakeDevice device;
    MixerAudioBackend mixer{device};
    engine::AudioClip shot{"Sound/shot", "/sounds/shot.wav", 0.5f};
    engine::AudioClip music{"Sound/bgm", "/sounds/bgm.ogg", 60.0f};

    engine::VoiceStart OneShot(const engine::AudioClip& clip, glm::vec3 at) {
        engine::VoiceStart s;
        // Only the clip's address is stored, so the clip must outlive the start request.
        s.clip = &clip;
        s.positional = true;
        s.position = at;
        s.oneShot = true;
        return s;
    }
};

TEST_F(MixerTest, OneShotOfAClipSoundsOncePerFrameAndClipsLoadOnce) {
    mixer.Start(1, OneShot(shot, {26, 0, 0}));
    // Same clip, same frame, so this start is dropped. Had it played or retuned the first, the
    // checks would see a second start or a volume of 1.0 in place of the 0.5 heard at 26 units.
    mixer.Start(2, OneShot(shot, {0, 0, 0}));
    EXPECT_EQ(device.starts, 1);
    EXPECT_NEAR(device.channels[0].volume, 0.5f, 1e-4f) << "the first start decides where";
    harness.Step();
    mixer.Start(3, OneShot(shot, {0, 0, 0}));
    EXPECT_EQ(device.starts, 2);
    // Two sounds have started from a single load, so the mixer keeps the clip's number between
    // frames.
    EXPECT_EQ(device.loads.size(), 1u);

    engine::AudioClip broken{"Sound/broken", "/sounds/broken.wav", 1.0f};
    mixer.Start(4, OneShot(broken, {0, 0, 0}));
    mixer.Start(5, OneShot(broken, {0, 0, 0}));
    EXPECT_EQ(device.starts, 2) << "an unreadable clip plays nothing";
}

TEST_F(MixerTest, VolumesFollowTheVoiceAndTheListenerAndReusedChannelsAreNotStopped) {
    engine::VoiceStart bgm;
    bgm.clip = &music;
    bgm.loop = true;
    bgm.volume = 0.0f;  // a cross-fade starts silent and rises
    mixer.Start(1, bgm);
    mixer.SetVolume(1, 0.6f);
    EXPECT_NEAR(device.channels[0].volume, 0.6f, 1e-4f);
    EXPECT_TRUE(device.channels[0].loop);

    mixer.Start(2, OneShot(shot, {2, 0, 0}));
    EXPECT_EQ(device.channels[1].left, 0.0f);
    // The source at x = 2 was on the right of a listener at the origin and is now 2 units to his
    // left. Moving the listener must remix sounds already playing.
    mixer.SetListener({4, 0, 0}, glm::quat(1, 0, 0, 0));  // the listener walks past it
    EXPECT_EQ(device.channels[1].right, 0.0f);
    EXPECT_EQ(device.channels[0].left, 1.0f) << "music is not panned";

    device.channels[1].playing = false;  // the shot ran out; its channel is free
    harness.Step();
    // Music still holds channel 0, so voice 3 gets channel 1, which voice 2 had before.
    mixer.Start(3, OneShot(shot, {4, 0, 0}));
    ASSERT_TRUE(device.channels[1].playing);
    mixer.Stop(2);  // the audio layer ends the old voice late
    EXPECT_TRUE(device.channels[1].playing) << "the newer sound on that channel plays on";
    mixer.Stop(3);
    EXPECT_FALSE(device.channels[1].playing);
    // Voices 2 and 3 have been stopped, which leaves the music.
    EXPECT_EQ(mixer.voiceCount(), 1u);
}

}  // namespace
