// Runs the real client binary headless, as a person or a CI job would.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

// Each test spawns the client as a child process through RunClient and judges it from outside, by
// its exit status, its standard error and the files it leaves. The Cli fixture gives every test a
// scratch directory, which holds the child's captured output and, where a test passes one, its
// data directory. RunClient blocks until the child has ended, so a test can read those files as
// soon as it returns.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// status stays -1 when the spawn fails or a signal ends the child, so neither can pass for an exit
// status a test expects.
struct Result {
  int status = -1;
  std::string err;
};

Result RunClient(std::vector<std::string> args, const fs::path& errFile, const fs::path& outFile = "/dev/null") {
  args.insert(args.begin(), TAMBLOR_BINARY);
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change after this; that is why the
  // binary's path is inserted first.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The files are opened in the child, which leaves the test's own output alone. O_TRUNC drops an
  // earlier run's text, so one test can reuse err.txt for several runs.
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  Result r;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(errFile);
  r.err.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the test name keeps the
    // tests within one process apart.
    m_Dir = fs::temp_directory_path() / ("tamblor-cli-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
  }
  void TearDown() override { fs::remove_all(m_Dir); }
  fs::path m_Dir;
};

// The picture is of the canvas in force: portrait unless the command line or the settings say wide.
TEST_F(Cli, HeadlessScreenshotIsAPngOfTheLayoutsCanvas) {
  const struct {
    const char* name;
    std::vector<std::string> flags;
    const char* settings;  // settings.json, or none
    int width, height;
  } cases[] = {
      {"default", {}, nullptr, 1080, 1920},
      {"flag", {"--layout", "wide"}, nullptr, 1920, 1080},
      {"setting", {}, R"({"layout": "wide"})", 1920, 1080},
      {"flag over setting", {"--layout=tall"}, R"({"layout": "wide"})", 1080, 1920},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = m_Dir / c.name;
    const fs::path png = dir / "intro.png";
    const fs::path data = dir / "data";  // made by the client
    // Settings must be on disk before the client starts. The temporary stream closes at the end of
    // its statement, which flushes them in time.
    if (c.settings) {
      fs::create_directories(data);
      std::ofstream(data / "settings.json") << c.settings;
    }
    std::vector<std::string> args{"--headless", "--frames", "5", "--screenshot", png.string(),
                                  "--data-dir", data.string()};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    // Opening err.txt for the child creates the file but not its directory; without this the spawn
    // would fail with status -1.
    fs::create_directories(dir);
    const Result r = RunClient(args, dir / "err.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(png, std::ios::binary);
    // 24 bytes reach just past the size in a PNG: signature in 0-7, chunk length in 8-11, chunk
    // type in 12-15, width in 16-19, height in 20-23. A missing or shorter file fails the read.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    ASSERT_TRUE(in) << "no PNG written";
    const std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), head.begin()));
    EXPECT_EQ(std::string(head.begin() + 12, head.begin() + 16), "IHDR");
    // PNG stores numbers with the high byte first: 1080 is 00 00 04 38, so 4 << 8 | 0x38 gives
    // 1024 + 56.
    auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    EXPECT_EQ(be32(16), c.width);
    EXPECT_EQ(be32(20), c.height);
    EXPECT_TRUE(fs::exists(data / "tamblor.log"));
  }
}

// Scripts find the same objects in either layout: the listed tree is the same.
TEST_F(Cli, TheListedTreeIsTheSameInBothLayouts) {
  std::string listed[2];
  const char* kinds[] = {"tall", "wide"};
  for (int i = 0; i < 2; ++i) {
    const fs::path out = m_Dir / (std::string(kinds[i]) + ".txt");
    const Result r = RunClient(
        {"--headless", "--list-objects", "--layout", kinds[i], "--data-dir", (m_Dir / kinds[i]).string()},
        m_Dir / "err.txt", out);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(out);
    listed[i].assign(std::istreambuf_iterator<char>(in), {});
  }
  // Two empty listings would also be equal; finding the canvas rules that out.
  EXPECT_NE(listed[0].find("Canvas"), std::string::npos);
  EXPECT_EQ(listed[0], listed[1]);
}

// Status 2 marks a bad command line, apart from the 1 of a run that fails.
TEST_F(Cli, UnknownOptionIsExitStatusTwoWithAClearMessage) {
  const Result r = RunClient({"--fullscreen"}, m_Dir / "err.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("unknown option '--fullscreen'"), std::string::npos) << r.err;
}

// This relies on the client not making missing parent directories for a screenshot.
TEST_F(Cli, UnwritableScreenshotFailsTheRun) {
  const Result r = RunClient({"--headless", "--frames", "1", "--screenshot", (m_Dir / "no/such/dir/x.png").string(),
                              "--data-dir", (m_Dir / "data").string()},
                             m_Dir / "err.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Screenshot failed"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// A second client on a data directory in use touches nothing in it and says which one it is;
// the first client's lock goes with its process, however it ends.
TEST_F(Cli, ASecondClientOnADataDirectoryInUseSaysSoAndLeavesItAlone) {
  const fs::path data = m_Dir / "data";
  fs::create_directories(data);
  // A flock belongs to the open file description, which spawned clients inherit with fd. RunClient
  // has waited for the second client to exit, so the close below drops the last reference and
  // frees the lock.
  const int fd = ::open((data / "tamblor.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // as a running client holds it
  std::ofstream(data / "settings.json") << R"({"LoginID": "bat"})";
  const auto before = fs::last_write_time(data / "settings.json");

  const Result second = RunClient({"--headless", "--frames", "3", "--data-dir", data.string()}, m_Dir / "err.txt");
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("Another Tamblor client is running with the data directory " + data.string()),
            std::string::npos)
      << second.err;
  // No log file means the second client gave up before it opened its log there.
  EXPECT_FALSE(fs::exists(data / "tamblor.log"));
  EXPECT_EQ(fs::last_write_time(data / "settings.json"), before);

  ::close(fd);  // the first client ended
  // The test does not delete the lock file, so this run shows that only a held lock blocks a
  // client, not the file's presence.
  const Result next = RunClient({"--headless", "--frames", "3", "--data-dir", data.string()}, m_Dir / "err.txt");
  EXPECT_EQ(next.status, 0) << next.err;
}

TEST_F(Cli, AnExistingDataDirectoryOfOursIsNarrowedToTheOwner) {
  const fs::path data = m_Dir / "data";
  fs::create_directories(data);
  fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  const Result run = RunClient({"--headless", "--frames", "3", "--data-dir", data.string()}, m_Dir / "err.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  // The mask drops the set-id and sticky bits, leaving the nine access bits to compare: 0755 must
  // have become 0700.
  EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
