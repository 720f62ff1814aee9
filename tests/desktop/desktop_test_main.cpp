// Runs the desktop tests inside a private session: a scratch home and a bus of their own
// (see private_desktop.h). The outer run makes both, runs the tests inside them, and
// removes the scratch folder at the end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* inside_marker = "LOOMHAVEN_PRIVATE_DESKTOP";

int run_inside_private_session(int argc, char* argv[]) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "loomhaven-desktop-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const std::filesystem::path home{pattern};
  for (const char* sub : {".config", ".local/share", ".cache", "run"}) {
    std::filesystem::create_directories(home / sub);
  }
  std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv(inside_marker, "1", 1);

  std::vector<std::string> args{"dbus-run-session", "--config-file=" LOOMHAVEN_TEST_SESSION_CONF,
                                "--"};
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
  std::vector<char*> raw;
  for (std::string& a : args) raw.push_back(a.data());
  raw.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    execvp(raw[0], raw.data());
    _exit(127);
  }
  int status = 1;
  if (child > 0) waitpid(child, &status, 0);
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (std::getenv(inside_marker) == nullptr) return run_inside_private_session(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
