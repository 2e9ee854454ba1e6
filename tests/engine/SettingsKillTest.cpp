// The settings file survives the client being killed at any moment while it writes: after a
// SIGKILL it is always whole JSON, the previous version or the new one, never a mix.
//   TAMBLOR_KILL_RUNS=N sets the number of kills (default 12).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

int Runs() {
  const char* n = std::getenv("TAMBLOR_KILL_RUNS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 12;
}

TEST(SettingsKill, TheFileIsWholeAfterEverySigkill) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tamblor-settings-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "settings.json").string();
  std::mt19937 random(std::random_device{}());
  long last = 0, whole = 0, before = 0;
  for (int run = 0; run < Runs(); ++run) {
    SCOPED_TRACE(run);
    const char* argv[] = {TAMBLOR_SETTINGS_WRITER, path.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    // The first run waits for a first file (a loaded machine may start the writer slowly); later
    // kills may land before, during or after any write.
    for (int i = 0; i < 1000 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 150)(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no settings file";
    std::stringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    ASSERT_TRUE(json.is_object()) << "torn file of " << text.str().size() << " bytes";
    // The first generation writes "blob" before there is any "gen": a kill between the two leaves
    // generation 0 with the first blob, whole.
    const long gen = json.contains("gen") ? std::stol(json.at("gen").get<std::string>()) : 0;
    const std::string blob = json.at("blob").get<std::string>();
    // Keys go in together: "gen" is written after "blob", so the blob is of gen or gen + 1.
    const std::string start = blob.substr(0, blob.find(','));
    EXPECT_TRUE(start == std::to_string(gen) || start == std::to_string(gen + 1)) << gen << " vs " << start;
    EXPECT_GE(gen, last) << "an older version came back";
    (gen > last ? whole : before) += 1;
    last = gen;
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().string().find(".bad"), std::string::npos);
  }
  std::printf("[ figures ] %d kills: every file whole JSON; %ld newer versions, %ld kept the previous one\n", Runs(),
              whole, before);
  fs::remove_all(dir);
}

}  // namespace
