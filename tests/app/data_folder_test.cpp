#include "app/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace bay {
namespace {

namespace fs = std::filesystem;

// A game started from another working folder finds the data folder of its build or installation.
TEST(DataFolder, FoundInTheWorkingFolderOrBesideTheProgram) {
  fs::path root = fs::temp_directory_path() / ("bay-data-folder-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "install/bin/data");       // beside the program
  fs::create_directories(root / "repo/build/bin");           // the build: data two folders up
  fs::create_directories(root / "repo/data");
  fs::create_directories(root / "deep/a/b/c/bin");          // data too far up
  fs::create_directories(root / "deep/data");
  const std::string rel = "data-" + std::to_string(::getpid());  // never in the tests' working folder
  fs::create_directories(root / "install/bin" / rel);

  struct Case {
    std::string configured, program;
    std::optional<fs::path> found;
  } cases[] = {
      {(root / "repo/data").string(), "", root / "repo/data"},  // an existing folder is taken as given
      {rel, (root / "install/bin").string(), root / "install/bin" / rel},
      {"data", (root / "install/bin").string(), std::nullopt},  // the tests' working folder has one: taken first
      {rel, (root / "repo/build/bin").string(), std::nullopt},
      {rel, "", std::nullopt},
      {(root / "missing").string(), (root / "install/bin").string(), std::nullopt},  // absolute: not searched
      {"", (root / "install/bin").string(), std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<std::string> got = DataFolder::Resolve(c.configured, c.program);
    if (c.configured == "data") {
      EXPECT_EQ(got, std::optional<std::string>("data"));
      continue;
    }
    ASSERT_EQ(got.has_value(), c.found.has_value()) << c.configured << " from " << c.program;
    if (got) {
      EXPECT_TRUE(fs::equivalent(*got, *c.found)) << *got;
    }
  }

  // The build's layout, build/bin beside data, and one folder too deep; a relative name that only exists there.
  fs::rename(root / "repo/data", root / "repo" / rel);
  fs::rename(root / "deep/data", root / "deep" / rel);
  auto fromBuild = DataFolder::Resolve(rel, (root / "repo/build/bin").string());
  ASSERT_TRUE(fromBuild);
  EXPECT_TRUE(fs::equivalent(*fromBuild, root / "repo" / rel));
  EXPECT_FALSE(DataFolder::Resolve(rel, (root / "deep/a/b/c/bin").string()));
  fs::remove_all(root);
}

}  // namespace
}  // namespace bay
