// The player on SDL's dummy, disk and an impossible driver. The disk driver
// writes what would be heard to a file, paced in real time, so those tests
// play short sounds and wait for content, never for a duration.
#include "sound/sdl_sound_player.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound_test_support.h"

namespace tempolaris {
namespace {

using std::chrono::milliseconds;
using testing::ScopedEnv;
using testing::WaitFor;

// Quieter than any built-in sound's loud part, louder than rounding noise.
constexpr int kAudible = 300;

// A sound's instant: now, on the clock the device's instants are given on.
std::int64_t NowMs() {
  return BootTimeNs() / 1'000'000;
}

class DummyPlayer : public ::testing::Test {
 protected:
  ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
};

// An alarm tone, over a second long: on a loaded machine the worker may play
// a tick to its end before this thread asks whether it plays.
TEST_F(DummyPlayer, IsAvailableAndPlaysASoundToItsEnd) {
  SdlSoundPlayer player;
  ASSERT_TRUE(WaitFor([&] { return player.Available(); }));
  EXPECT_TRUE(player.DeviceOpen());
  player.Play("RSOUND1", NowMs(), SoundKind::Occasional);
  EXPECT_TRUE(player.IsPlaying()) << "a Play counts from the call, not from the worker";
  EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }));
}

// Only the tick handed over early enough waits on the long stream, which
// wakes seldom but is out of a withdrawal's reach for up to two buffers. A
// tick handed over later, and every other sound (an acknowledgement must
// reach the next alarm tone until its instant), go to the short stream.
TEST(PlayerStreams, OnlyTheTickHandedOverEarlyGoesToTheLongStream) {
  constexpr std::int64_t kLongLeadNs = 780'000'000;
  struct Case {
    SoundKind kind;
    std::int64_t lead_ns;
    PlayerStream stream;
  };
  const Case cases[] = {
      {SoundKind::EverySecond, 1'000'000'000, PlayerStream::Long},
      {SoundKind::EverySecond, kLongLeadNs, PlayerStream::Long},
      {SoundKind::EverySecond, kLongLeadNs - 1, PlayerStream::Short},
      {SoundKind::EverySecond, 0, PlayerStream::Short},
      {SoundKind::Occasional, 1'800'000'000, PlayerStream::Short},
      {SoundKind::Occasional, 0, PlayerStream::Short},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StreamFor(c.kind, c.lead_ns, kLongLeadNs), c.stream)
        << static_cast<int>(c.kind) << " " << c.lead_ns;
  }
}

TEST_F(DummyPlayer, StopBeforeTheSoundStartsLeavesNothingPlaying) {
  SdlSoundPlayer player;
  ASSERT_TRUE(WaitFor([&] { return player.Available(); }));
  player.Play("GONG2", NowMs(), SoundKind::Occasional);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  // The conversion that was under way must not bring the sound back.
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_FALSE(player.IsPlaying());
  player.Stop();  // a second Stop is harmless
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(DummyPlayer, AnUnknownNameCutsOffAndPlaysNothing) {
  SdlSoundPlayer player;
  ASSERT_TRUE(WaitFor([&] { return player.Available(); }));
  player.Play("RSOUND3", NowMs(), SoundKind::Occasional);
  player.Play("NO_SUCH_SOUND", NowMs(), SoundKind::Occasional);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(DummyPlayer, ClosesTheIdleDeviceAndReopensItForTheNextSound) {
  SdlSoundPlayer::Options options;
  options.timing.idle_close_after = milliseconds(100);
  options.timing.health_check = milliseconds(20);
  SdlSoundPlayer player(options);
  ASSERT_TRUE(WaitFor([&] { return player.Available(); }));
  ASSERT_TRUE(WaitFor([&] { return !player.DeviceOpen(); }));
  EXPECT_TRUE(player.Available()) << "closed for idleness is not unavailable";

  player.Play("RSECTICK", NowMs(), SoundKind::EverySecond);
  EXPECT_TRUE(WaitFor([&] { return player.DeviceOpen(); }));
  EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }));
  EXPECT_TRUE(WaitFor([&] { return !player.DeviceOpen(); }));
  EXPECT_TRUE(player.Available());
}

TEST(UnopenablePlayer, IsUnavailableAndPlayAndStopDoNothing) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  SdlSoundPlayer player;
  EXPECT_FALSE(player.Available());
  EXPECT_FALSE(player.DeviceOpen());
  for (const char* name : {"RSOUND1", "RBtn_OK", "NO_SUCH_SOUND"}) {
    player.Play(name, NowMs(), SoundKind::Occasional);
    EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }, std::chrono::seconds(5))) << name;
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
  }
  EXPECT_FALSE(player.Available());
}

// Where ALSA finds no sound card it would print eight lines of its own at
// every attempt; where one is found it prints nothing anyway.
TEST(AlsaPlayer, AnAttemptToOpenWritesNothingToStandardError) {
  ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
  std::FILE* captured = std::tmpfile();
  ASSERT_NE(captured, nullptr);
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(captured), STDERR_FILENO);
  {
    SdlSoundPlayer player;
    player.Play("RSECTICK", NowMs(), SoundKind::EverySecond);
  }
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::rewind(captured);
  std::string text;
  for (int c = std::fgetc(captured); c != EOF; c = std::fgetc(captured)) {
    text.push_back(static_cast<char>(c));
  }
  std::fclose(captured);
  EXPECT_EQ(text, "");
}

// A device that appears after start (a sound server started late). The
// driver is switched while the worker sleeps between attempts.
class LateDevice : public ::testing::Test {
 protected:
  ScopedEnv driver_{"SDL_AUDIODRIVER", "no_such_driver"};
};

TEST_F(LateDevice, IsFoundWhenASoundAsksForIt) {
  SdlSoundPlayer::Options options;
  options.timing.retry_interval = std::chrono::hours(1);
  options.timing.demand_retry_spacing = milliseconds(0);
  SdlSoundPlayer player(options);
  ASSERT_FALSE(player.Available());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_TRUE(WaitFor([&] { return player.Available(); }));
}

TEST_F(LateDevice, IsFoundByThePeriodicRetryAlone) {
  SdlSoundPlayer::Options options;
  options.timing.retry_interval = milliseconds(200);
  options.timing.demand_retry_spacing = std::chrono::hours(1);
  SdlSoundPlayer player(options);
  ASSERT_FALSE(player.DeviceOpen());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // DeviceOpen does not ask for a device, unlike Available.
  EXPECT_TRUE(WaitFor([&] { return player.DeviceOpen(); }));
}

TEST_F(LateDevice, IsNotTriedAgainBeforeTheSpacingHasPassed) {
  SdlSoundPlayer::Options options;
  options.timing.retry_interval = std::chrono::hours(1);
  options.timing.demand_retry_spacing = std::chrono::hours(1);
  SdlSoundPlayer player(options);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  player.Play("RSECTICK", NowMs(), SoundKind::EverySecond);
  EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }));
  EXPECT_FALSE(player.Available());
}

// What the disk driver wrote, as 16-bit samples.
class DiskPlayer : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove(path_); }
  void TearDown() override { std::filesystem::remove(path_); }

  std::vector<std::int16_t> Captured() const {
    std::ifstream in(path_, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    if (!samples.empty()) {
      std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    }
    return samples;
  }
  std::size_t AudibleSamples() const {
    std::size_t n = 0;
    for (std::int16_t s : Captured()) {
      n += std::abs(s) > kAudible;
    }
    return n;
  }
  void ExpectSixteenBitOutput(const SdlSoundPlayer& player) const {
    const auto format = player.OutputFormat();
    ASSERT_TRUE(format.has_value());
    ASSERT_EQ(format->format, AUDIO_S16SYS);
  }
  std::size_t SamplesPerSecond(const SdlSoundPlayer& player) const {
    return static_cast<std::size_t>(player.OutputFormat()->rate) * player.OutputFormat()->channels;
  }

  const std::filesystem::path path_ =
      std::filesystem::temp_directory_path() / ("sound_test_" + std::to_string(getpid()) + ".raw");
  ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
  ScopedEnv file_{"SDL_DISKAUDIOFILE", path_.string()};
};

TEST_F(DiskPlayer, APlayedSoundReachesTheOutput) {
  SdlSoundPlayer player;
  ASSERT_TRUE(WaitFor([&] { return player.Available(); }));
  ASSERT_NO_FATAL_FAILURE(ExpectSixteenBitOutput(player));
  EXPECT_EQ(AudibleSamples(), 0u) << "nothing is heard before a Play";
  player.Play("RSecTick", NowMs(), SoundKind::EverySecond);
  EXPECT_TRUE(WaitFor([&] { return AudibleSamples() > 0; }));
  EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }));
}

// Two ways to end a sound in progress: Stop, and a Play that cuts it off.
struct CutOff {
  const char* name;
  void (*cut)(SdlSoundPlayer&);
  bool silent_at_once;  // the player plays nothing from the call on
};

class DiskPlayerCut : public DiskPlayer, public ::testing::WithParamInterface<CutOff> {};

TEST_P(DiskPlayerCut, EndsTheSoundInProgress) {
  SdlSoundPlayer player;
  ASSERT_TRUE(WaitFor([&] { return player.Available(); }));
  ASSERT_NO_FATAL_FAILURE(ExpectSixteenBitOutput(player));
  // RSOUND2 sounds without a break for about 2.7 s.
  player.Play("RSOUND2", NowMs(), SoundKind::Occasional);
  ASSERT_TRUE(WaitFor([&] { return AudibleSamples() > 0; }));
  GetParam().cut(player);
  if (GetParam().silent_at_once) {
    EXPECT_FALSE(player.IsPlaying());
  }
  ASSERT_TRUE(WaitFor([&] { return !player.IsPlaying(); }));
  // Let the output run on: uncut, the two-tone would keep filling it.
  const std::size_t written = Captured().size();
  ASSERT_TRUE(WaitFor([&] { return Captured().size() > written + SamplesPerSecond(player) / 2; }));
  EXPECT_LT(AudibleSamples(), SamplesPerSecond(player));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DiskPlayerCut,
    ::testing::Values(CutOff{"Stop", [](SdlSoundPlayer& p) { p.Stop(); }, true},
                      CutOff{"PlayOfAnotherSound",
                             [](SdlSoundPlayer& p) {
                               p.Play("RSECTICK", NowMs(), SoundKind::EverySecond);
                             },
                             false}),
    [](const ::testing::TestParamInfo<CutOff>& info) { return std::string(info.param.name); });

TEST_F(DiskPlayer, ASoundRepeatedPlaysInFullEachTime) {
  SdlSoundPlayer player;
  ASSERT_TRUE(WaitFor([&] { return player.Available(); }));
  ASSERT_NO_FATAL_FAILURE(ExpectSixteenBitOutput(player));
  player.Play("RSECTICK", NowMs(), SoundKind::EverySecond);
  ASSERT_TRUE(WaitFor([&] { return AudibleSamples() > 0 && !player.IsPlaying(); }));
  const std::size_t once = AudibleSamples();
  player.Play("rsectick", NowMs(), SoundKind::EverySecond);
  ASSERT_TRUE(WaitFor([&] { return AudibleSamples() > once && !player.IsPlaying(); }));
  EXPECT_NEAR(static_cast<double>(AudibleSamples()), 2.0 * once, 0.1 * once);
}

TEST_F(DiskPlayer, KeepsTheCaptureFileThroughASilence) {
  // Closing for idleness would reopen the file and lose what was heard.
  SdlSoundPlayer::Options options;
  options.timing.idle_close_after = milliseconds(50);
  options.timing.health_check = milliseconds(10);
  SdlSoundPlayer player(options);
  ASSERT_TRUE(WaitFor([&] { return player.Available(); }));
  player.Play("RSECTICK", NowMs(), SoundKind::EverySecond);
  ASSERT_TRUE(WaitFor([&] { return AudibleSamples() > 0 && !player.IsPlaying(); }));
  const std::size_t heard = AudibleSamples();
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_TRUE(player.DeviceOpen());
  EXPECT_EQ(AudibleSamples(), heard);
}

}  // namespace
}  // namespace tempolaris
