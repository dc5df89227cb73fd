/*
 * Exercises the preference store through what can go wrong with it: odd values, damaged files,
 * killed writers, a full disk, read-only files and a rival process. The store is reached through
 * static calls, so a process has one store state, and the tests move it from stage to stage with
 * Open, Save and Close. Where a stage needs another process, the test forks a child and follows it
 * through pipes. The fixture gives each test its own folder and gathers logged warnings, so that
 * tests can count reports as well as compare values.
 */
#include "platform/storage/preferences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "platform/core/log.h"

namespace bay {
namespace {

namespace fs = std::filesystem;

class PreferencesStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep parallel runs and neighbouring tests apart; the
    // removal below clears leftovers from an earlier process that had the same id.
    folder = fs::temp_directory_path() / ("bay-prefs-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    // The listener captures this fixture, so TearDown has to remove it before the fixture goes.
    // Text is copied into strings because the view need not outlive the call.
    warningsHandle = Log::AddListener([this](LogLevel l, std::string_view m) {
      if (l == LogLevel::Warning) warnings.emplace_back(m);
    });
  }
  void TearDown() override {
    // Close comes first, while the folder and the listener still exist; it also covers tests that
    // end, or stop at a failed ASSERT, with the store open.
    Preferences::Close();
    Log::RemoveListener(warningsHandle);
    fs::remove_all(folder);
  }
  fs::path File() const { return folder / Preferences::kFileName; }
  // Reads raw bytes so damaged files can be compared exactly; a file that cannot be opened gives
  // an empty string.
  static std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  /// Forks a writer that opens the store and, from number `first()` on, stores with `store(i)`, saves and reports i
  /// down a pipe, until it is killed. Gives the child and the pipe's reading end.
  std::pair<pid_t, int> StartWriter(const std::function<int()>& first, const std::function<void(int)>& store) {
    // A failed pipe or fork shows as a negative child, which callers check before they read or
    // kill. Killing pid -1 would signal every process the user may signal.
    int fds[2];
    if (::pipe(fds) != 0) return {-1, -1};
    // Callers have the store closed here, so the child opens it itself instead of inheriting an
    // open one.
    pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      Log::SetEcho(false);
      // _exit leaves without running the exit handlers copied from the test process. Codes 2 and 3
      // make an early failure differ from a death by signal.
      if (!Preferences::Open(folder.string())) ::_exit(2);
      // first() runs after Open, so it may read the store to choose where to resume.
      for (int i = first();; ++i) {
        store(i);
        Preferences::Save();
        // The number goes out only after Save has returned, so each number read stands for a
        // finished save. A write this small is atomic on a pipe, so a kill cannot leave half a
        // number.
        if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(3);
      }
    }
    ::close(fds[1]);
    // With the parent's writing end closed, the child holds the last one, and reads reach end of
    // file once it dies.
    return {child, fds[0]};
  }

  fs::path folder;
  std::vector<std::string> warnings;
  int warningsHandle = 0;
};

TEST_F(PreferencesStore, ValuesSurviveReopenWithTheirTypesAndHostileKeys) {
  ASSERT_TRUE(Preferences::Open(folder.string()));
  EXPECT_FALSE(Preferences::WasReset());
  const std::string hostileKey = "x'); DROP TABLE preferences; --";
  // The explicit length of 7 keeps the bytes after the embedded zero; built from the pointer
  // alone, the string would stop after "a".
  const std::string binaryText("a\0b\"c\xD0\xA1", 7);
  // The lowest int is written as a subtraction because 2147483648 does not fit an int.
  Preferences::SetInt("money", -2147483647 - 1);
  Preferences::SetFloat("volume", 0.1f);
  Preferences::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  Preferences::SetFloat("-inf", -std::numeric_limits<float>::infinity());
  Preferences::SetString(hostileKey, binaryText);
  Preferences::SetInt("gone", 5);
  Preferences::Save();
  // The key is already on disk from the Save above, so Close has to write a deletion as well as a
  // new value.
  Preferences::DeleteKey("gone");
  Preferences::SetInt("unsaved-plain", 9);  // Close flushes what no save covered.
  Preferences::Close();

  ASSERT_TRUE(Preferences::Open(folder.string()));
  EXPECT_EQ(Preferences::GetInt("money"), -2147483647 - 1);
  EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
  // NaN equals nothing, itself included, hence isnan. The fallback of 1 makes a lost value fail
  // the check.
  EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan", 1)));
  EXPECT_EQ(Preferences::GetFloat("-inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(Preferences::GetString(hostileKey), binaryText);
  EXPECT_FALSE(Preferences::HasKey("gone"));
  EXPECT_EQ(Preferences::GetInt("unsaved-plain"), 9);
  // A value read as another type gives the fallback, as it would for a missing key, and the first such read of each
  // key is told.
  EXPECT_EQ(Preferences::GetInt("volume", 7), 7);
  EXPECT_EQ(Preferences::GetString("money", "none"), "none");
  EXPECT_EQ(Preferences::GetString("money", "none"), "none");
  // Three mismatched reads touch two keys, so two warnings are due. ASSERT stops here because the
  // next lines index both entries.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("volume"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("money"), std::string::npos) << warnings[1];
  warnings.clear();

  Preferences::DeleteAll();
  // Set after DeleteAll but covered by the same Save, so the order of the two must hold: wiping
  // last would lose this value too.
  Preferences::SetInt("after", 1);
  Preferences::Save();
  Preferences::Close();
  ASSERT_TRUE(Preferences::Open(folder.string()));
  EXPECT_FALSE(Preferences::HasKey("money"));
  EXPECT_FALSE(Preferences::HasKey(hostileKey));
  EXPECT_EQ(Preferences::GetInt("after"), 1);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PreferencesStore, UnreadableFileIsSetAsideNeverOverwrittenAndAFreshStoreWorks) {
  fs::create_directories(folder);
  // The round number at the end makes the two garbage files differ, so the byte comparison would
  // notice if one round's copy stood in for the other's.
  auto garbage = [&](int round) {
    std::ofstream(File(), std::ios::binary) << "not a database but a saved game from elsewhere\x01\x02" << round;
  };
  // Opens the good store the previous round left, adds at least 200,000 bytes of values and closes
  // it before cutting the file in half, so the cut goes through stored data.
  auto truncatedStore = [&](int) {
    ASSERT_TRUE(Preferences::Open(folder.string()));
    for (int i = 0; i < 2000; ++i) Preferences::SetString(fmt::format("key{}", i), std::string(100, 'q'));
    Preferences::Close();
    fs::resize_file(File(), fs::file_size(File()) / 2);
  };
  const std::function<void(int)> damages[] = {garbage, garbage, truncatedStore};
  for (int round = 0; round < 3; ++round) {
    damages[round](round);
    // Taken before Open, which moves the damaged file away.
    std::string damaged = ReadAll(File());
    warnings.clear();
    ASSERT_TRUE(Preferences::Open(folder.string())) << round;
    EXPECT_TRUE(Preferences::WasReset()) << round;
    EXPECT_EQ(warnings.size(), 1u) << "says so";
    EXPECT_FALSE(Preferences::HasKey("key1")) << "starts fresh";
    std::string aside = Preferences::SetAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadAll(aside), damaged) << "set aside as it was";
    Preferences::SetString("name", "fresh");
    Preferences::Close();
  }
  int setAside = 0;
  for (auto& e : fs::directory_iterator(folder)) {
    std::string name = e.path().filename().string();
    // Companion files ending in -wal and -shm are not counted, so each damaged store counts once.
    if (name.find(".unreadable-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
      ++setAside;
  }
  EXPECT_EQ(setAside, 3) << "none overwritten another";

  ASSERT_TRUE(Preferences::Open(folder.string()));
  EXPECT_FALSE(Preferences::WasReset());
  EXPECT_EQ(Preferences::GetString("name"), "fresh");
}

TEST_F(PreferencesStore, KilledWriterLeavesEveryValueWhoseSaveReturned) {
  // Kills at several points; the longest run passes the journal's checkpoint, which must not lose anything either.
  const int killAfter[] = {50, 400, 1200};
  std::vector<int> lastSaved;
  for (int round = 0; round < 3; ++round) {
    // Keys carry the round, so values from earlier rounds stay checkable after later kills. The
    // length of "last" tells which save wrote it: i = 1203 gives 3000 + 203 = 3203.
    auto [child, reports] = StartWriter([] { return 0; }, [round](int i) {
      Preferences::SetInt(fmt::format("r{}k{}", round, i), i);
      Preferences::SetString("last", std::string(3000 + i % 500, 'v'));
    });
    ASSERT_GE(child, 0);
    // Reading stops at the wanted number or when the child ends early; in that case last falls
    // short and the check below fails.
    int last = -1, got = 0;
    while (last < killAfter[round] && ::read(reports, &got, sizeof got) == sizeof got) last = got;
    ::kill(child, SIGKILL);
    // SIGKILL cannot be caught, so the child gets no chance to close or flush. Once it has been
    // waited for, nothing more can enter the pipe.
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child may have run ahead of the reader; what is still in the pipe was reported too.
    while (::read(reports, &got, sizeof got) == sizeof got) last = got;
    ::close(reports);
    // A child that gave up through _exit fails here, so the round counts only if the kill ended
    // it.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(last, killAfter[round]);
    lastSaved.push_back(last);

    ASSERT_TRUE(Preferences::Open(folder.string()));
    EXPECT_FALSE(Preferences::WasReset());
    for (int r = 0; r <= round; ++r)
      for (int i = 0; i <= lastSaved[r]; ++i)
        ASSERT_EQ(Preferences::GetInt(fmt::format("r{}k{}", r, i), -1), i) << r << " " << i;
    // The save after the last one reported may have landed too, but nothing in between.
    size_t size = Preferences::GetString("last").size();
    // Two lengths are allowed, for the last reported save and the one after it. The remainder
    // wraps: with last = 499 they are 3499 and 3000.
    EXPECT_TRUE(size == 3000u + last % 500 || size == 3000u + (last + 1) % 500) << size;
    Preferences::Close();
  }
}

TEST_F(PreferencesStore, KilledAtRandomMomentsTheStoreAlwaysOpensAndKeepsWhatReturned) {
  // Two hundred kills at random moments, opening and checkpoints included: each time the store opens unharmed and
  // holds every value whose save had returned; the counter never goes back.
  std::mt19937 random(20261229);
  // Highest number known to be saved, carried through the rounds; -1 means none yet, as when a
  // child dies before its first report.
  int confirmed = -1;
  for (int round = 0; round < 200; ++round) {
    // Each child resumes one past the stored counter, or at 0 in an empty store. The text goes
    // into one of 64 reused slots and shares a Save with its counter: i = 130 writes 330 letters
    // "a" to k2.
    auto [child, reports] = StartWriter([] { return Preferences::GetInt("counter", -1) + 1; }, [](int i) {
      Preferences::SetInt("counter", i);
      Preferences::SetString(fmt::format("k{}", i % 64), std::string(200 + i % 900, 'a' + i % 26));
    });
    ASSERT_GE(child, 0);
    ::usleep(std::uniform_int_distribution<int>(0, 15000)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    int got = 0;
    while (::read(reports, &got, sizeof got) == sizeof got) confirmed = std::max(confirmed, got);
    ::close(reports);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

    ASSERT_TRUE(Preferences::Open(folder.string())) << "round " << round;
    ASSERT_FALSE(Preferences::WasReset()) << "round " << round;
    const int counter = Preferences::GetInt("counter", -1);
    ASSERT_GE(counter, confirmed) << "round " << round;
    // The child reports each save before starting the next, so at most one landed save can lack
    // its report.
    ASSERT_LE(counter, confirmed + 1) << "round " << round << ": at most the save in flight landed too";
    // Only the latest 64 numbers still own their slots: a counter of 100 checks 37 to 100. A
    // counter of -1 checks nothing.
    for (int i = std::max(0, counter - 63); i <= counter; ++i)
      ASSERT_EQ(Preferences::GetString(fmt::format("k{}", i % 64)), std::string(200 + i % 900, 'a' + i % 26))
          << "round " << round << " value " << i;
    // Takes in a save that landed unreported. With confirmed left at 41 and counter at 42, another
    // unreported save next round would give 43 and break the limit of one.
    confirmed = counter;
    Preferences::Close();
  }
}

TEST_F(PreferencesStore, FullDiskIsReportedOnceAndPlayGoesOnInMemory) {
  ASSERT_TRUE(Preferences::Open(folder.string()));
  Preferences::SetInt("before", 1);
  Preferences::Save();

  // A file-size limit makes every write past it fail as a full disk does.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process; ignored, it lets the oversized write return an error.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit drops, so the process may raise it again without privileges. The 512 KB
  // value below cannot fit under 64 KB.
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string big(512 * 1024, 'b');
  Preferences::SetString("big", big);
  Preferences::Save();
  Preferences::SetInt("during", 2);
  Preferences::Save();
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);

  // Two saves failed but one warning is due, and both values must still read back from memory.
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(Preferences::InMemoryOnly());
  EXPECT_EQ(Preferences::GetString("big"), big);
  EXPECT_EQ(Preferences::GetInt("during"), 2);

  Preferences::Save();  // The disk has room again: the kept changes land.
  EXPECT_FALSE(Preferences::InMemoryOnly());
  Preferences::Close();
  ASSERT_TRUE(Preferences::Open(folder.string()));
  EXPECT_EQ(Preferences::GetString("big"), big);
  EXPECT_EQ(Preferences::GetInt("during"), 2);
  EXPECT_EQ(Preferences::GetInt("before"), 1);
}

/// Makes a file or folder immutable (read-only even for root) while it lives.
class Immutable {
 public:
  // Set runs in the body because ok is declared before path: as an initializer it would use path
  // before it was built. The destructor clears the flag only if setting it worked.
  explicit Immutable(const fs::path& p) : path(p) { ok = Set(true); }
  ~Immutable() {
    if (ok) Set(false);
  }
  bool ok = false;

 private:
  bool Set(bool on) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    // The current flags are read first so that only one bit changes. If that fails, the && skips
    // the write, which would otherwise clear the file's other flags.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }
  fs::path path;
};

TEST_F(PreferencesStore, ReadOnlyProfileIsReadAndReportedOnceAndPlayGoesOn) {
  ASSERT_TRUE(Preferences::Open(folder.string()));
  Preferences::SetInt("coins", 120);
  Preferences::Close();
  {
    // Both flags are cleared at the end of this block, also when the test is skipped, so the
    // folder can be written and removed again.
    Immutable file(File()), dir(folder);
    if (!file.ok || !dir.ok) GTEST_SKIP() << "this file system cannot make files read-only";
    Preferences::Open(folder.string());
    EXPECT_EQ(Preferences::GetInt("coins"), 120) << "the saved values are still read";
    Preferences::SetInt("coins", 90);
    Preferences::Save();
    Preferences::SetInt("coins", 80);
    Preferences::Save();
    EXPECT_EQ(Preferences::GetInt("coins"), 80);
    EXPECT_TRUE(Preferences::InMemoryOnly());
    EXPECT_EQ(warnings.size(), 1u);
    Preferences::Close();
  }
  // Finding 120 rather than 90 or 80 shows that neither the saves nor Close reached the file.
  ASSERT_TRUE(Preferences::Open(folder.string()));
  EXPECT_EQ(Preferences::GetInt("coins"), 120) << "the read-only file was left as it was";
}

// A second game on the same folder reads what the first has saved but never writes over it; once the first has
// gone, whether it quit or was killed, the folder is writable again.
TEST_F(PreferencesStore, ASecondGameOnTheFolderReadsButNeverWritesOverTheFirst) {
  ASSERT_TRUE(Preferences::Open(folder.string()));
  Preferences::SetInt("coins", 100);
  Preferences::Close();

  // The second game opens while the first plays, and saves what it read at its start after the first has earned more.
  int toSecond[2], toFirst[2];
  // One pipe for each direction. The letters are not examined; their arrival sets the order: first
  // opens, second reads, first saves 250, second tries to save.
  ASSERT_EQ(::pipe(toSecond), 0);
  ASSERT_EQ(::pipe(toFirst), 0);
  pid_t second = ::fork();
  if (second == 0) {
    Log::SetEcho(false);
    char c = 0;
    if (::read(toSecond[0], &c, 1) != 1) ::_exit(2);
    const bool writable = Preferences::Open(folder.string());
    const bool sawSaved = Preferences::GetInt("coins") == 100 && Preferences::InMemoryOnly();
    if (::write(toFirst[1], "o", 1) != 1 || ::read(toSecond[0], &c, 1) != 1) ::_exit(2);
    // Writes back the 100 read at the start, which would undo the first game's 250 if it reached
    // the file.
    Preferences::SetInt("coins", Preferences::GetInt("coins"));
    Preferences::SetInt("second", 1);
    Preferences::Save();
    Preferences::Close();
    ::_exit(!writable && sawSaved ? 0 : 3);
  }
  ASSERT_TRUE(Preferences::Open(folder.string()));
  char c = 0;
  ASSERT_EQ(::write(toSecond[1], "g", 1), 1);
  ASSERT_EQ(::read(toFirst[0], &c, 1), 1);
  Preferences::SetInt("coins", 250);
  Preferences::Save();
  ASSERT_EQ(::write(toSecond[1], "s", 1), 1);
  int status = 0;
  ::waitpid(second, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second game opened for writing";
  // Written after the second game has closed, to show that its leaving does not cost the first its
  // hold on the folder.
  Preferences::SetInt("first", 1);
  Preferences::Close();
  for (int* p : {toSecond, toFirst}) ::close(p[0]), ::close(p[1]);

  ASSERT_TRUE(Preferences::Open(folder.string()));
  EXPECT_EQ(Preferences::GetInt("coins"), 250);
  EXPECT_EQ(Preferences::GetInt("first"), 1);
  EXPECT_FALSE(Preferences::HasKey("second"));
  Preferences::Close();

  // A first game killed while it holds the folder leaves it writable for the next.
  auto [child, reports] = StartWriter([] { return 0; }, [](int i) { Preferences::SetInt("killed", i); });
  ASSERT_GE(child, 0);
  int got = 0;
  // One report is enough to know that the child has the store open and has saved when the kill
  // comes.
  ASSERT_EQ(::read(reports, &got, sizeof got), static_cast<ssize_t>(sizeof got));
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  ::close(reports);
  EXPECT_TRUE(Preferences::Open(folder.string()));
  EXPECT_FALSE(Preferences::InMemoryOnly());
}

TEST_F(PreferencesStore, FolderThatCannotExistKeepsValuesInMemory) {
  fs::create_directories(folder);
  { std::ofstream(folder / "file") << "x"; }
  // A plain file stands where a parent folder is needed, so even root cannot create this path.
  EXPECT_FALSE(Preferences::Open((folder / "file" / "profile").string()));
  EXPECT_TRUE(Preferences::InMemoryOnly());
  Preferences::SetInt("k", 3);
  Preferences::Save();
  EXPECT_EQ(Preferences::GetInt("k"), 3);
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace bay
