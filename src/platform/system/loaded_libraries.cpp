#include "platform/system/loaded_libraries.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>

#include "platform/core/log.h"

namespace bay {

std::vector<std::string> LoadedLibraries::Names() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        // The program itself and the kernel's page have no file to load by name.
        if (info->dlpi_name && info->dlpi_name[0] == '/')
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

int LoadedLibraries::KeepNewOnesUntilExit() const {
  int kept = 0;
  for (const std::string& name : Names()) {
    if (std::find(before.begin(), before.end(), name) != before.end()) continue;
    // Looking a loaded library up again with these flags only marks it; the extra reference is dropped at once.
    void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    if (!handle) {
      Log::Warning("cannot keep {} loaded: {}", name, dlerror());
      continue;
    }
    dlclose(handle);
    ++kept;
  }
  return kept;
}

}  // namespace bay
