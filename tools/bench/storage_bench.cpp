/*
 * Times changing and saving one preference in a store that already holds 200 others, using a
 * temporary folder named after the process and removed at the end.
 */
#include <unistd.h>

#include <filesystem>

#include "bench.h"
#include "platform/storage/preferences.h"

namespace bay {
namespace {

/// One preference stored and saved, as a settings slider does on every move.
BenchWorkload storage("storage", {"storage_ms"}, [](BenchReport& report) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / ("bay-bench-prefs-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  Preferences::Open(folder.string());
  for (int i = 0; i < 200; ++i) Preferences::SetString("key" + std::to_string(i), std::string(40, 'x'));
  Preferences::Save();
  int n = 0;
  report.Figure("storage_ms", MedianMs(500, 50, [&] {
                  // The value steps by 0.01 and wraps to 0 at every hundredth call, so each save
                  // follows a real change.
                  Preferences::SetFloat("MusicVolume", static_cast<float>(++n % 100) * 0.01f);
                  Preferences::Save();
                }));
  Preferences::Close();
  fs::remove_all(folder);
});

}  // namespace
}  // namespace bay
