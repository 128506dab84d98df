/*
 * Checks that preferences kept in a JSON file survive a killed writer, two writers at once and
 * damaged contents. The fixture gives a test its own folder and collects the warnings logged in
 * its process. Child processes do the concurrent writing, while the parent reopens the file to see
 * what a fresh reader would get.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Preferences.h"
#include "platform/runtime/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace Platform {
namespace {

class Stored : public testing::Test {
 protected:
  /// Runs the work in a process of its own, which ends when the work returns.
  static pid_t InChild(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
      work();
      // `_exit` skips destructors and exit handlers, so the child neither tears down the fixture
      // it shares a folder with nor goes on with the rest of the test.
      _exit(0);
    }
    return child;
  }

  // Waits for the child and returns the raw wait status: 0 after a plain exit with code 0,
  // otherwise to be read with macros such as `WIFSIGNALED`.
  static int Exit(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }

  const Testing::TemporaryFolder folder;
  const std::filesystem::path file = folder.Path() / "preferences.json";
  // A forked child fills its own copy of this list, so the parent sees the warnings of its own
  // reads alone.
  std::vector<std::string> warnings;
  const Subscription logging = Log::Listen([this](const LogEntry& entry) {
    if (entry.Type == LogType::Warning) warnings.push_back(entry.Message);
  });
};

TEST_F(Stored, AKillInMidSaveLeavesEitherTheOldValuesOrTheNew) {
  constexpr std::size_t PageBytes = 64 * 1024;
  // Ties the text to the counter: save 3 writes 65,536 times 'd', so a file that mixes
  // neighbouring saves gives itself away.
  const auto page = [](int number) { return std::string(PageBytes, static_cast<char>('a' + number % 26)); };
  for (int round = 0; round < 5; ++round) {
    const int before = Preferences(file).Integer("saves");
    const pid_t writer = InChild([&] {
      Preferences preferences(file);
      for (int saves = preferences.Integer("saves") + 1;; ++saves) {
        preferences.SetInteger("saves", saves);
        preferences.SetText("page", page(saves));
        preferences.Save();
      }
    });
    // Reads while the other process writes, and stops it after a few saves, wherever it is.
    while (Preferences(file).Integer("saves") < before + 3) ASSERT_EQ(waitpid(writer, nullptr, WNOHANG), 0);
    kill(writer, SIGKILL);
    EXPECT_TRUE(WIFSIGNALED(Exit(writer)));

    const Preferences after(file);
    const int saves = after.Integer("saves");
    EXPECT_GE(saves, before + 3);
    EXPECT_EQ(after.Text("page"), page(saves)) << "The values of one save go together.";
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(Stored, TwoProcessesKeepEachOthersKeys) {
  std::vector<pid_t> writers;
  for (const std::string profile : {"ann", "bob"}) {
    writers.push_back(InChild([&] {
      // Both processes hold their own values for one file, so a save that wrote out just those
      // would wipe the other's keys.
      Preferences preferences(file);
      for (int key = 0; key < 40; ++key) {
        preferences.SetText("mirabo.username." + profile + std::to_string(key), profile);
        preferences.Save();
      }
      // The other process may have read this key by now, and its later saves must not bring it
      // back.
      preferences.Delete("mirabo.username." + profile + "0");
      preferences.Save();
    }));
  }
  for (const pid_t writer : writers) EXPECT_EQ(Exit(writer), 0);

  const Preferences after(file);
  for (const std::string profile : {"ann", "bob"}) {
    EXPECT_FALSE(after.Has("mirabo.username." + profile + "0"));
    for (int key = 1; key < 40; ++key)
      EXPECT_EQ(after.Text("mirabo.username." + profile + std::to_string(key)), profile);
  }
}

TEST_F(Stored, ADamagedFileGivesAWarningAndDefaults) {
  // Cut-off JSON, a root that is no object, a number that is no integer, and bytes that are not
  // UTF-8.
  for (const char* damage : {"{\"mirabo.avatar\": 3,", "[1, 2]", "{\"mirabo.avatar\": 3.5}", "\xFF\xFE"}) {
    SCOPED_TRACE(damage);
    ReplaceFile(file, damage);
    warnings.clear();
    Preferences preferences(file);
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_NE(warnings[0].find("damaged"), std::string::npos);
    EXPECT_FALSE(preferences.Has("mirabo.avatar"));
    EXPECT_EQ(preferences.Integer("mirabo.avatar", 7), 7);

    preferences.SetText("mirabo.username", "ann");
    preferences.Save();
    const Preferences mended(file);
    EXPECT_EQ(mended.Text("mirabo.username"), "ann");
    // Still the one warning of the first load: reading the mended file added none.
    EXPECT_EQ(warnings.size(), 1U);
  }
}

}  // namespace
}  // namespace Platform
